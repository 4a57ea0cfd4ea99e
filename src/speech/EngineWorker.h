#pragma once

#include "speech/EngineModel.h"
#include "speech/EngineVoiceActivity.h"
#include "speech/LanguageDetector.h"
#include "speech/LiveSessions.h"

#include <QObject>

#include <atomic>

// The speech engine's work on its thread; nothing here is touched from any other. Puts together
// the model, the voice-activity model, detection and the live sessions, and picks how a
// recording is decoded: the texts of its live session, its voice windows one by one, one pass
// of up to 30 s, or whisper.cpp's own 30-second windows.
class EngineWorker : public QObject
{
public:
    EngineWorker(int threads, std::atomic<bool> &abort, std::atomic<int> &feedsQueued,
                 const LiveInterrupts &interrupts);

    Expected<bool, TranscriptionError> load(const QString &path, int generation, SpeechDevice device)
    {
        return m_model.load(path, generation, device);
    }
    QString device() const { return m_model.device(); }
    int installedGeneration() const { return m_model.installedGeneration(); }
    int encoderPasses() const { return m_model.encoderPasses(); }

    Expected<LanguageDetection, TranscriptionError> detect(const std::vector<float> &samples, const QStringList &codes,
                                                           SessionId session);
    Expected<RawTranscript, TranscriptionError> transcribe(const std::vector<float> &samples, const QString &language,
                                                           SessionId session);

    void liveStart(SessionId id, const LanguageChoice &choice) { m_live.start(id, choice); }
    void liveFeed(SessionId id, const std::vector<float> &more) { m_live.feed(id, more); }
    void liveEnd(SessionId id) { m_live.end(id); }
    void liveCancel(SessionId id) { m_live.cancel(id); }

    // A call that failed on the GPU runs again on the CPU, with the same model, for good: the
    // dictation is kept.
    template<typename T, typename F>
    Expected<T, TranscriptionError> withCpuFallback(const std::vector<float> &samples, F call)
    {
        auto result = call();
        if (!result && m_model.fallBackToCpu(result.error(), samples))
            return call();
        return result;
    }

private:
    // Each window decoded on its own, in order; the texts joined with spaces.
    Expected<RawTranscript, TranscriptionError> transcribeWindows(const std::vector<float> &samples,
                                                                  const std::vector<SampleSpan> &windows,
                                                                  const QString &language);

    std::atomic<bool> &m_abort;
    EngineModel m_model;
    EngineVoiceActivity m_voice;
    LanguageDetector m_detector;
    LiveSessions m_live;
};
