#include "speech/WhisperEngine.h"

#include "core/AudioFormat.h"
#include "core/Logging.h"
#include "speech/EngineWorker.h"
#include "speech/PhysicalCores.h"

#include <QCoreApplication>
#include <QPromise>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <whisper.h>

namespace {

void routeWhisperLog(ggml_log_level, const char *text, void *)
{
    // whisper.cpp logs line by line, often in pieces; only whole, non-empty lines are kept.
    const QByteArray line = QByteArray(text).trimmed();
    if (!line.isEmpty())
        qCDebug(lcTranscription).noquote() << "whisper:" << QString::fromUtf8(line);
}

constexpr int sampleRate = AudioFormat::sampleRate;

} // namespace

WhisperEngine::WhisperEngine(int threads, QObject *parent)
    : QObject(parent)
{
    static std::once_flag logOnce;
    std::call_once(logOnce, [] { whisper_log_set(routeWhisperLog, nullptr); });
    m_worker = new EngineWorker(std::max(1, threads), m_abort, m_feedsQueued, m_interrupts);
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("WhisperEngine"));
    m_thread.start();
}

WhisperEngine::~WhisperEngine()
{
    m_abort = true; // stops a running inference at its next step
    // Queued behind any pending call, so that every future handed out gets its result.
    QMetaObject::invokeMethod(
        m_worker, [thread = &m_thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    delete m_worker;
}

int WhisperEngine::defaultThreadCount()
{
    // Whisper's matrix work gains nothing from a core's second hardware thread.
    return std::clamp(physicalCoreCount(), 1, 8);
}

std::optional<TranscriptionError> WhisperEngine::checkSamples(const std::vector<float> &samples)
{
    if (double(samples.size()) / sampleRate > maximumSeconds)
        return TranscriptionError::engine(
            QCoreApplication::translate("WhisperEngine", "The recording is longer than 120 seconds"));
    if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }))
        return TranscriptionError::engine(
            QCoreApplication::translate("WhisperEngine", "The recording holds invalid samples"));
    return std::nullopt;
}

bool WhisperEngine::hasVoiceActivity(const std::vector<float> &samples)
{
    constexpr size_t frame = sampleRate / 10;
    constexpr double threshold = 0.01; // RMS, about -40 dBFS
    for (size_t start = 0; start < samples.size(); start += frame) {
        const size_t end = std::min(samples.size(), start + frame);
        double sum = 0;
        for (size_t i = start; i < end; ++i)
            sum += double(samples[i]) * double(samples[i]);
        if (std::sqrt(sum / double(end - start)) > threshold)
            return true;
    }
    return false;
}

template<typename T, typename F> QFuture<T> WhisperEngine::run(F work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_worker,
        [promise, work = std::move(work)]() mutable {
            promise->addResult(work());
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

QFuture<Expected<bool, TranscriptionError>> WhisperEngine::load(QString modelFile, int generation, SpeechDevice device)
{
    return run<Expected<bool, TranscriptionError>>(
        [w = m_worker, modelFile, generation, device] { return w->load(modelFile, generation, device); });
}

QFuture<Expected<LanguageDetection, TranscriptionError>>
WhisperEngine::detectLanguage(std::vector<float> samples, QStringList codes, SessionId session)
{
    return run<Expected<LanguageDetection, TranscriptionError>>(
        [w = m_worker, samples = std::move(samples), codes, session] {
            return w->withCpuFallback<LanguageDetection>(samples, [&] { return w->detect(samples, codes, session); });
        });
}

QFuture<Expected<RawTranscript, TranscriptionError>> WhisperEngine::transcribe(std::vector<float> samples,
                                                                               QString language, SessionId session)
{
    return run<Expected<RawTranscript, TranscriptionError>>([w = m_worker, samples = std::move(samples), language,
                                                             session] {
        return w->withCpuFallback<RawTranscript>(samples, [&] { return w->transcribe(samples, language, session); });
    });
}

QFuture<int> WhisperEngine::installedGeneration()
{
    return run<int>([w = m_worker] { return w->installedGeneration(); });
}

QFuture<QString> WhisperEngine::device()
{
    return run<QString>([w = m_worker] { return w->device(); });
}

QFuture<int> WhisperEngine::encoderPasses()
{
    return run<int>([w = m_worker] { return w->encoderPasses(); });
}

template<typename F> void WhisperEngine::post(F work)
{
    QMetaObject::invokeMethod(m_worker, std::move(work), Qt::QueuedConnection);
}

void WhisperEngine::liveStart(SessionId session, LanguageChoice choice)
{
    post([w = m_worker, session, choice = std::move(choice)] { w->liveStart(session, choice); });
}

void WhisperEngine::liveFeed(SessionId session, std::vector<float> samples)
{
    ++m_feedsQueued;
    post([w = m_worker, session, samples = std::move(samples)] { w->liveFeed(session, samples); });
}

void WhisperEngine::liveEnd(SessionId session)
{
    m_interrupts.ended = session;
    post([w = m_worker, session] { w->liveEnd(session); });
}

void WhisperEngine::liveCancel(SessionId session)
{
    m_interrupts.cancelled = session; // before it is queued: a decoding of it under way stops now
    post([w = m_worker, session] { w->liveCancel(session); });
}
