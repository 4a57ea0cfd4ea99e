#include "cli/AudioFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mpg123.h>
#include <optional>
#include <sndfile.h>
#include <soxr.h>
#include <unistd.h>

namespace {

// The device as libsndfile sees it: nothing past `end`, the end of the file's real content.
struct Source
{
    QIODevice *device;
    qint64 end;
};

sf_count_t deviceLength(void *user)
{
    const auto *source = static_cast<Source *>(user);
    return std::min(source->device->size(), source->end);
}

sf_count_t deviceSeek(sf_count_t offset, int whence, void *user)
{
    auto *d = static_cast<Source *>(user)->device;
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += d->pos();
    else if (whence == SEEK_END)
        target += deviceLength(user);
    if (target < 0 || !d->seek(target))
        return -1;
    return d->pos();
}

sf_count_t deviceRead(void *ptr, sf_count_t count, void *user)
{
    auto *source = static_cast<Source *>(user);
    const qint64 room = std::max<qint64>(0, deviceLength(user) - source->device->pos());
    const qint64 n = source->device->read(static_cast<char *>(ptr), std::min<qint64>(count, room));
    return n < 0 ? 0 : n;
}

sf_count_t deviceWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t deviceTell(void *user)
{
    return static_cast<Source *>(user)->device->pos();
}

// Where the data of a file ends: its size, or the first hole of a sparse file. A header that
// promises hours over a hole of zeros is not hours of audio to decode.
qint64 contentEnd(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return size;
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    ::close(fd);
    return hole > 0 && hole < size ? qint64(hole) : size;
}

struct SndfileCloser
{
    void operator()(SNDFILE *f) const { sf_close(f); }
};
struct SoxrDeleter
{
    void operator()(soxr *s) const { soxr_delete(s); }
};

} // namespace

Expected<DecodedAudio, AudioFileError> AudioFile::read(const QString &path, double maxSeconds)
{
    const QFileInfo info(path);
    if (!info.exists())
        return AudioFileError{AudioFileError::Kind::Missing, tr("No such file: %1").arg(path)};
    if (!info.isFile())
        return AudioFileError{AudioFileError::Kind::Unreadable, tr("Not a file: %1").arg(path)};
    if (info.size() == 0)
        return AudioFileError{AudioFileError::Kind::Empty, tr("The file is empty: %1").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return AudioFileError{AudioFileError::Kind::Unreadable, tr("Cannot read %1: %2").arg(path, file.errorString())};
    return guardedDecode(&file, contentEnd(path, file.size()), maxSeconds);
}

Expected<DecodedAudio, AudioFileError> AudioFile::read(QIODevice *device, double maxSeconds)
{
    return guardedDecode(device, device->size(), maxSeconds);
}

// Decoding runs on worker threads, where an exception would end the whole process: whatever a
// file makes the libraries or the allocator throw becomes this file's error.
Expected<DecodedAudio, AudioFileError> AudioFile::guardedDecode(QIODevice *device, qint64 end, double maxSeconds)
{
    try {
        return decode(device, end, maxSeconds);
    } catch (const std::exception &e) {
        return AudioFileError{AudioFileError::Kind::Decode,
                              tr("Cannot decode the audio: %1").arg(QString::fromLocal8Bit(e.what()))};
    } catch (...) {
        return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot decode the audio.")};
    }
}

// A decoder's stream: its format and its interleaved float frames, read on demand.
struct AudioFile::Stream
{
    int rate = 0;
    int channels = 0;
    std::optional<qint64> frames;                // none when the header does not say
    std::function<qint64(float *, qint64)> read; // up to n frames; 0 at the end or on an error
    std::function<QString()> error;              // why the first read gave nothing
};

namespace {

// MP3 goes to libmpg123 itself, which can be told to keep its diagnostics off stderr (through
// libsndfile it prints them); an ID3 tag or a frame sync of layer I to III starts one.
bool looksLikeMpeg(QIODevice *device)
{
    const QByteArray head = device->peek(3);
    if (head.startsWith("ID3"))
        return true;
    return head.size() >= 2 && quint8(head[0]) == 0xff && (quint8(head[1]) & 0xe0) == 0xe0 &&
           (quint8(head[1]) & 0x06) != 0;
}

mpg123_ssize_t mpegRead(void *user, void *buffer, size_t count)
{
    return mpg123_ssize_t(deviceRead(buffer, sf_count_t(count), user));
}

off_t mpegSeek(void *user, off_t offset, int whence)
{
    return off_t(deviceSeek(offset, whence, user));
}

struct MpegDeleter
{
    void operator()(mpg123_handle *h) const
    {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

} // namespace

Expected<AudioFile::Stream, AudioFileError> AudioFile::openSndfile(QIODevice *device, qint64 end)
{
    auto source = std::make_shared<Source>(Source{device, end});
    SF_VIRTUAL_IO io{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell};
    SF_INFO info{};
    std::shared_ptr<SNDFILE> sf(sf_open_virtual(&io, SFM_READ, &info, source.get()), SndfileCloser());
    if (!sf)
        return AudioFileError{AudioFileError::Kind::NotAudio,
                              tr("Not an audio file Orvanta can read (WAV, FLAC, Ogg or MP3): %1")
                                  .arg(QString::fromUtf8(sf_strerror(nullptr)))};
    Stream stream;
    stream.rate = info.samplerate;
    stream.channels = info.channels;
    // SF_COUNT_MAX is libsndfile's mark for a stream whose header gives no length (a cut Ogg
    // file, a FLAC whose total is 0).
    if (info.frames != SF_COUNT_MAX)
        stream.frames = info.frames;
    stream.read = [sf, source](float *frames, qint64 n) { return qint64(sf_readf_float(sf.get(), frames, n)); };
    stream.error = [sf] { return QString::fromUtf8(sf_strerror(sf.get())); };
    return stream;
}

Expected<AudioFile::Stream, AudioFileError> AudioFile::openMpeg(QIODevice *device, qint64 end)
{
    const auto notAudio = [](const QString &why) {
        return AudioFileError{AudioFileError::Kind::NotAudio,
                              tr("Not an audio file Orvanta can read (WAV, FLAC, Ogg or MP3): %1").arg(why)};
    };
    auto source = std::make_shared<Source>(Source{device, end});
    int err = MPG123_OK;
    std::shared_ptr<mpg123_handle> mh(mpg123_new(nullptr, &err), MpegDeleter());
    if (!mh)
        return notAudio(QString::fromUtf8(mpg123_plain_strerror(err)));
    // Its own resampling stays on: without it, a frame of another rate is reported on stderr
    // whatever the quiet flag says.
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_replace_reader_handle(mh.get(), mpegRead, mpegSeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh.get(), source.get()) != MPG123_OK ||
        mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK)
        return notAudio(QString::fromUtf8(mpg123_strerror(mh.get())));
    // One format for the whole file: a stream that changes it midway ends there.
    mpg123_format_none(mh.get());
    if (mpg123_format(mh.get(), rate, channels, MPG123_ENC_FLOAT_32) != MPG123_OK)
        return notAudio(QString::fromUtf8(mpg123_strerror(mh.get())));

    Stream stream;
    stream.rate = int(std::clamp<long>(rate, 0, std::numeric_limits<int>::max()));
    stream.channels = channels;
    // An estimate from the first frame or the Xing header; a wrong one only changes the report.
    if (const off_t length = mpg123_length(mh.get()); length > 0)
        stream.frames = qint64(length);
    stream.read = [mh, source, channels](float *frames, qint64 n) -> qint64 {
        size_t done = 0;
        const size_t bytes = size_t(n) * size_t(channels) * sizeof(float);
        const int rc = mpg123_read(mh.get(), reinterpret_cast<unsigned char *>(frames), bytes, &done);
        if (rc != MPG123_OK && rc != MPG123_DONE && done == 0)
            return 0;
        return qint64(done / (size_t(channels) * sizeof(float)));
    };
    stream.error = [mh] { return QString::fromUtf8(mpg123_strerror(mh.get())); };
    return stream;
}

Expected<DecodedAudio, AudioFileError> AudioFile::decode(QIODevice *device, qint64 end, double maxSeconds)
{
    auto opened = looksLikeMpeg(device) ? openMpeg(device, end) : openSndfile(device, end);
    if (!opened)
        return opened.error();
    return convert(std::move(opened).value(), maxSeconds);
}

Expected<DecodedAudio, AudioFileError> AudioFile::convert(Stream stream, double maxSeconds)
{
    if (stream.channels < 1 || stream.rate < 1 || (stream.frames && *stream.frames <= 0))
        return AudioFileError{AudioFileError::Kind::NoAudio, tr("The file holds no audio.")};
    // What no microphone records; such headers only make the decoding endless or huge.
    if (stream.rate < minSampleRate || stream.rate > maxSampleRate || stream.channels > maxChannels) {
        QString said = stream.channels == 1 ? tr("Orvanta reads audio recorded at %1 to %2 Hz with at most %3 "
                                                 "channels; this file says %4 Hz and 1 channel.")
                                            : tr("Orvanta reads audio recorded at %1 to %2 Hz with at most %3 "
                                                 "channels; this file says %4 Hz and %5 channels.");
        said = said.arg(minSampleRate).arg(maxSampleRate).arg(maxChannels).arg(stream.rate);
        if (stream.channels != 1)
            said = said.arg(stream.channels);
        return AudioFileError{AudioFileError::Kind::Unsupported, said};
    }

    const double inRate = stream.rate;
    const int channels = stream.channels;
    const auto maxOut = qint64(std::llround(maxSeconds * RecordedAudio::sampleRate));
    const auto maxIn = qint64(std::ceil(maxSeconds * inRate));

    DecodedAudio decoded;
    std::vector<float> &out = decoded.audio.samples;
    // In double: a header's frame count times the rate can be far past any integer. Without a
    // length, the length is what decodes.
    const double expectedOut =
        stream.frames ? std::ceil(double(*stream.frames) / inRate * RecordedAudio::sampleRate) + 16 : double(maxOut);
    out.reserve(size_t(std::min(double(maxOut), expectedOut)));

    std::unique_ptr<soxr, SoxrDeleter> resampler;
    if (stream.rate != int(RecordedAudio::sampleRate)) {
        soxr_error_t err = nullptr;
        const soxr_io_spec_t spec = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        resampler.reset(soxr_create(inRate, RecordedAudio::sampleRate, 1, &err, &spec, &quality, nullptr));
        if (!resampler || err)
            return AudioFileError{AudioFileError::Kind::Decode,
                                  tr("Cannot resample the audio: %1").arg(QString::fromUtf8(err ? err : "soxr"))};
    }

    constexpr qint64 block = 4096;
    std::vector<float> frames(size_t(block * channels));
    std::vector<float> mono(static_cast<size_t>(block));
    std::vector<float> converted;
    const auto append = [&](const float *data, size_t n) {
        const size_t room = size_t(maxOut) - std::min(out.size(), size_t(maxOut));
        std::transform(data, data + std::min(n, room), std::back_inserter(out), AudioFormat::saneSample);
    };
    // A fixed output buffer, drained as often as needed: memory does not grow with the ratio.
    converted.resize(size_t(block));
    const auto resample = [&](const float *in, size_t n) -> bool {
        const bool flushing = in == nullptr;
        while (true) {
            size_t used = 0;
            size_t done = 0;
            if (soxr_process(resampler.get(), in, n, &used, converted.data(), converted.size(), &done))
                return false;
            append(converted.data(), done);
            if (in) {
                in += used;
                n -= used;
            }
            // Input consumed and the buffer not filled: nothing more comes out for now.
            if ((flushing || n == 0) && done < converted.size())
                return true;
        }
    };

    qint64 consumed = 0;
    qint64 finite = 0;
    while (consumed < maxIn) {
        const qint64 want = std::min<qint64>(block, maxIn - consumed);
        const qint64 got = std::min(stream.read(frames.data(), want), want);
        if (got <= 0)
            break;
        for (qint64 i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                const float sample = frames[size_t(i * channels + c)];
                finite += std::isfinite(sample) ? 1 : 0;
                sum += AudioFormat::saneSample(sample);
            }
            mono[size_t(i)] = sum / float(channels);
        }
        if (resampler) {
            if (!resample(mono.data(), size_t(got)))
                return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot resample the audio.")};
        } else {
            append(mono.data(), size_t(got));
        }
        consumed += got;
    }
    if (consumed == 0)
        return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot decode the audio: %1").arg(stream.error())};
    // Only NaN or infinity: not a recording of anything, and no note should come of it. A few
    // wild samples among real ones were made safe above.
    if (finite == 0)
        return AudioFileError{AudioFileError::Kind::Decode,
                              tr("The file holds samples that are not numbers (NaN or infinite).")};
    if (stream.frames) {
        decoded.sourceSeconds = double(*stream.frames) / inRate;
        decoded.truncated = *stream.frames > maxIn;
    } else {
        // Whether anything is left past the limit decides the cut; one frame more is enough.
        decoded.truncated = consumed >= maxIn && stream.read(frames.data(), 1) > 0;
        decoded.sourceSeconds = double(consumed + (decoded.truncated ? 1 : 0)) / inRate;
    }
    // Drain what the resampler still holds.
    if (resampler && !resample(nullptr, 0))
        return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot resample the audio.")};
    return decoded;
}
