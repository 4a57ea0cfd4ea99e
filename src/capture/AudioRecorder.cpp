#include "capture/AudioRecorder.h"

#include "capture/AudioDevices.h"
#include "capture/PulseConnection.h"
#include "core/Logging.h"
#include "core/Trace.h"

#include <QMetaObject>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <functional>

namespace {
// Shared with the server loop's callbacks; only touched under the loop's lock.
struct StreamContext
{
    AudioRecorder *recorder = nullptr;
    quint64 generation = 0;
    pa_threaded_mainloop *loop = nullptr;
    std::shared_ptr<SampleSink> sink;
    // Sized by start() for one full buffer before the stream opens. It must not be empty, or
    // append() would copy nothing and loop forever.
    std::vector<std::uint8_t> staging;
    std::size_t filled = 0;
    // Set by shutdown(), so that closing on purpose is not reported as an interruption.
    bool closing = false;
    bool connecting = false; // failures while opening are the caller's, not an interruption
    // Losing the server can fail both the stream and the context; only the first report goes out.
    bool reported = false;
    std::function<void(const QString &)> report;

    void append(const std::uint8_t *data, std::size_t bytes)
    {
        // Buffers of exactly 4096 frames, whatever size the server's chunks have.
        while (bytes) {
            // With 16-bit stereo a buffer is 4096 × 4 = 16384 bytes. A chunk of 20000 bytes fills
            // one, which goes to the sink, and leaves 3616 bytes; the next chunk then starts with
            // at most 12768.
            const std::size_t n = std::min(bytes, staging.size() - filled);
            std::memcpy(staging.data() + filled, data, n);
            filled += n;
            data += n;
            bytes -= n;
            if (filled == staging.size()) {
                sink->process(staging.data(), AudioRecorder::tapFrames);
                filled = 0;
            }
        }
    }
};

void onRead(pa_stream *stream, std::size_t, void *userdata)
{
    auto *c = static_cast<StreamContext *>(userdata);
    while (pa_stream_readable_size(stream) > 0) {
        const void *data = nullptr;
        std::size_t bytes = 0;
        // Zero bytes means nothing was there to read, and then pa_stream_drop() must not be
        // called.
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        if (data) // a hole (no data) is skipped
            c->append(static_cast<const std::uint8_t *>(data), bytes);
        // Dropping releases the fragment, so it comes after the copy. A hole has a length too and
        // must be dropped, or the loop would meet it again.
        pa_stream_drop(stream);
    }
}

void onStreamState(pa_stream *stream, void *userdata)
{
    auto *c = static_cast<StreamContext *>(userdata);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && !c->closing && !c->connecting) {
        pa_context *ctx = pa_stream_get_context(stream);
        c->report(QString::fromUtf8(pa_strerror(pa_context_errno(ctx))));
    }
    // Wakes a thread waiting on the loop, as open() does until the stream is ready or has failed.
    pa_threaded_mainloop_signal(c->loop, 0);
}

// Covers the loss of the whole connection, through the same report as a failing stream.
void onContextState(pa_context *context, void *userdata)
{
    auto *c = static_cast<StreamContext *>(userdata);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && !c->closing && !c->connecting)
        c->report(QString::fromUtf8(pa_strerror(pa_context_errno(context))));
    pa_threaded_mainloop_signal(c->loop, 0);
}

// Chooses the sink's format and the matching request to the server; the request is left untouched
// when the result is none. A 16-bit source at 48000 Hz is requested as it is, while a packed
// 24-bit one is requested as 32-bit float at the same rate and channel count.
std::optional<CaptureFormat> captureFormat(const pa_sample_spec &spec, pa_sample_spec *request)
{
    if (spec.rate == 0 || spec.channels == 0)
        return std::nullopt;
    CaptureFormat f;
    f.sampleRate = spec.rate;
    f.channels = spec.channels;
    *request = spec;
    switch (spec.format) {
    case PA_SAMPLE_S16LE:
        f.sample = CaptureFormat::Sample::s16le;
        break;
    case PA_SAMPLE_S32LE:
        f.sample = CaptureFormat::Sample::s32le;
        break;
    case PA_SAMPLE_FLOAT32LE:
        f.sample = CaptureFormat::Sample::float32le;
        break;
    default:
        // Other sample types are converted by the server; rate and channels stay the source's.
        f.sample = CaptureFormat::Sample::float32le;
        request->format = PA_SAMPLE_FLOAT32LE;
        break;
    }
    return f;
}
} // namespace

struct AudioRecorder::Private
{
    std::unique_ptr<PulseConnection> connection;
    std::unique_ptr<StreamContext> context;
    pa_stream *stream = nullptr;
    std::shared_ptr<SampleSink> sink;
    std::chrono::steady_clock::time_point startedAt;
    quint64 generation = 0;

    // Disconnects the stream and, when asked, takes the samples before anything else can arrive.
    std::vector<float> shutdown(bool keepSamples)
    {
        std::vector<float> samples;
        // Without a connection there is nothing to close, so calling this twice in a row does no
        // harm and leaves the generation as it was.
        if (!connection)
            return samples;
        pa_threaded_mainloop *loop = connection->mainloop();
        pa_threaded_mainloop_lock(loop);
        if (context)
            context->closing = true;
        if (stream) {
            // Callbacks go first, so that disconnecting cannot call back into a context that is
            // about to be freed.
            pa_stream_set_read_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            stream = nullptr;
        }
        if (keepSamples && sink)
            samples = sink->takeSamples();
        pa_threaded_mainloop_unlock(loop);
        // The context's state callback still points at the StreamContext, so the connection closes
        // before that is freed.
        connection->close();
        connection.reset();
        context.reset();
        sink.reset();
        // Any interruption still queued for the main thread now carries an old number and is
        // ignored.
        ++generation;
        return samples;
    }

    // Opens a record stream on the source (empty: the server's default); returns the error text.
    std::optional<QString> open(const PulseConnection::Source &source, const pa_sample_spec &spec, bool named)
    {
        pa_threaded_mainloop *loop = connection->mainloop();
        pa_threaded_mainloop_lock(loop);
        context->connecting = true;
        stream = pa_stream_new(connection->context(), "Dictation", &spec, nullptr);
        if (!stream) {
            const QString error = connection->lastError();
            context->connecting = false;
            pa_threaded_mainloop_unlock(loop);
            return error;
        }
        pa_stream_set_state_callback(stream, onStreamState, context.get());
        pa_stream_set_read_callback(stream, onRead, context.get());
        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(-1);
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        // Asks for fragments of one buffer, such as 16384 bytes for 16-bit stereo; the fields set
        // to -1 leave the choice to the server.
        attr.fragsize = std::uint32_t(tapFrames * pa_frame_size(&spec));
        const QByteArray name = source.name.toUtf8();
        std::optional<QString> error;
        // Not moved when the source goes away: the server would pick a monitor of the speakers.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        // A null name lets the server choose its default source.
        if (pa_stream_connect_record(stream, named ? name.constData() : nullptr, &attr, flags) < 0) {
            error = connection->lastError();
        } else {
            const bool settled = connection->waitLocked(
                [this] {
                    const pa_stream_state_t state = pa_stream_get_state(stream);
                    // A failed or terminated stream ends the wait too, so an error does not have
                    // to run into the timeout.
                    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
                },
                PulseConnection::answerTimeoutMs);
            if (!settled)
                error = QString::fromUtf8(pa_strerror(PA_ERR_TIMEOUT));
            else if (pa_stream_get_state(stream) != PA_STREAM_READY)
                error = connection->lastError();
        }
        // Puts the stream back to null, so that the next candidate starts afresh and isRecording()
        // stays false.
        if (error) {
            pa_stream_set_read_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            stream = nullptr;
        }
        // Cleared under the lock: from here on a failure counts as an interruption.
        context->connecting = false;
        pa_threaded_mainloop_unlock(loop);
        return error;
    }
};

AudioRecorder::AudioRecorder(QObject *parent)
    : AudioRecording(parent)
    , d(std::make_unique<Private>())
{}

AudioRecorder::~AudioRecorder()
{
    teardown();
}

std::optional<RecorderError> AudioRecorder::start(double maxDuration)
{
    // Ends any earlier recording and discards its samples.
    teardown();
    // The upper bound keeps the conversion to a 64-bit sample count below from overflowing.
    assert(std::isfinite(maxDuration) && maxDuration >= 0 && maxDuration * SampleSink::outputRate < 9.0e18);

    d->connection = std::make_unique<PulseConnection>();
    if (auto error = d->connection->connect()) {
        d->shutdown(false);
        return RecorderError::engine(*error);
    }
    d->context = std::make_unique<StreamContext>();
    d->context->recorder = this;
    d->context->generation = d->generation;
    d->context->loop = d->connection->mainloop();
    const quint64 generation = d->generation;
    // Called on the server's thread: the news travels to the main thread.
    StreamContext *shared = d->context.get();
    shared->report = [this, generation, shared](const QString &reason) {
        if (shared->reported)
            return;
        shared->reported = true;
        // The check runs on delivery. A report made in generation 0 and delivered after stop() has
        // raised it to 1 is dropped, so no one hears of a recording that is already over.
        QMetaObject::invokeMethod(
            this,
            [this, generation, reason] {
                if (d->generation == generation && isRecording())
                    Q_EMIT interrupted(reason);
            },
            Qt::QueuedConnection);
    };
    // The loop thread is already running, so the callback can only be changed under its lock.
    pa_threaded_mainloop_lock(d->connection->mainloop());
    pa_context_set_state_callback(d->connection->context(), onContextState, d->context.get());
    pa_threaded_mainloop_unlock(d->connection->mainloop());

    // The chosen microphone first (it decides the format), then the server's default.
    const auto chosen = AudioDevices::applySelectedMicrophone(*d->connection);
    std::vector<QString> candidates;
    if (chosen)
        candidates.push_back(chosen->uid);
    // The empty name stands for the server's default and always comes last, so there is at least
    // one candidate.
    candidates.push_back(QString());

    const std::int64_t maxSamples = std::int64_t(maxDuration * SampleSink::outputRate);
    std::optional<RecorderError> failure;
    for (const QString &candidate : candidates) {
        const bool named = !candidate.isEmpty();
        // The default's real name is looked up only to learn its format; the stream itself is
        // still opened without a name.
        const QString sourceName = named ? candidate : d->connection->defaultSourceName();
        const auto source = sourceName.isEmpty() ? std::nullopt : d->connection->source(sourceName);
        pa_sample_spec request{};
        const auto format = source && !source->isMonitor ? captureFormat(source->spec, &request) : std::nullopt;
        if (!format) {
            failure = RecorderError::noInputDevice();
            continue;
        }
        auto sink = SampleSink::create(*format, maxSamples);
        if (!sink) {
            failure = RecorderError::converterUnavailable();
            continue;
        }
        // Set before opening, because audio can arrive before open() returns.
        d->context->sink = sink;
        d->context->staging.assign(std::size_t(tapFrames) * std::size_t(format->bytesPerFrame()), 0);
        d->context->filled = 0;
        if (auto error = d->open(*source, request, named)) {
            if (named) {
                qCWarning(lcAudio).noquote()
                    << QStringLiteral("Impossible de choisir le micro %1 (%2)").arg(chosen->name, *error);
            }
            // A later candidate overwrites the reason, so the caller gets the last failure.
            failure = RecorderError::engine(*error);
            continue;
        }
        if (named)
            qCDebug(lcAudio).noquote() << QStringLiteral("Micro : %1").arg(chosen->name);
        // Set only once the stream runs; the level, the samples and stop() all depend on this
        // pointer.
        d->sink = sink;
        d->startedAt = std::chrono::steady_clock::now();
        qCDebug(lcAudio).noquote() << QString::asprintf("Enregistrement démarré (%f Hz, %u canal/canaux)",
                                                        format->sampleRate, unsigned(format->channels));
        return std::nullopt;
    }
    // Reached only when each candidate has failed, so failure holds a value here.
    d->shutdown(false);
    return failure;
}

RecordedAudio AudioRecorder::stop()
{
    if (!d->sink)
        return {};
    if (const auto first = d->sink->firstBufferAt()) {
        // A source with audio at hand can deliver before the start has returned: that is no delay.
        const auto delay = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(*first - d->startedAt),
                                    std::chrono::milliseconds(0));
        qCInfo(lcAudio).noquote() << QStringLiteral("Délai d'ouverture du micro : %1 ms").arg(delay.count());
        Trace::event("audio.openDelay", {{QStringLiteral("milliseconds"), qint64(delay.count())}});
    }
    return RecordedAudio{d->shutdown(true)};
}

void AudioRecorder::teardown()
{
    d->shutdown(false);
}

bool AudioRecorder::isRecording() const
{
    // An interruption does not clear the stream, so this stays true, and the samples stay
    // available, until stop() or teardown().
    return d->stream != nullptr;
}

float AudioRecorder::currentLevel() const
{
    return d->sink ? d->sink->level() : 0.0f;
}

void AudioRecorder::discardSamples()
{
    // Only the samples go; the stream keeps running.
    if (d->sink)
        d->sink->discardSamples();
}

std::vector<float> AudioRecorder::samplesSince(std::size_t from) const
{
    return d->sink ? d->sink->copySamples(from) : std::vector<float>{};
}

// The caller shares ownership, so the sink it gets can outlive the recording, though a later
// start() uses a new one.
std::shared_ptr<SampleSink> AudioRecorder::sink() const
{
    return d->sink;
}

std::chrono::steady_clock::time_point AudioRecorder::startedAt() const
{
    // Kept after stop(); before the first successful start it is the clock's epoch.
    return d->startedAt;
}
