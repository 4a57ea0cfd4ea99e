#pragma once

#include "core/AudioFormat.h"
#include "speech/EngineKernels.h"
#include "speech/LanguageDetector.h"
#include "speech/LiveSessions.h"
#include "speech/Transcribing.h"

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <optional>
#include <vector>

class EngineWorker;

// Owns the whisper.cpp context on one worker thread. Every call is queued onto that thread and
// runs there one at a time; results come back as futures that resume the caller on its thread.
class WhisperEngine : public QObject
{
    Q_OBJECT

public:
    // The longest recording accepted: the recorder's limit plus a little slack for the buffer in
    // flight when it stops.
    static constexpr double maximumSeconds = AudioFormat::maximumSeconds + 0.5;

    explicit WhisperEngine(int threads = defaultThreadCount(), QObject *parent = nullptr);
    ~WhisperEngine() override;

    static int defaultThreadCount();
    // Bad samples (NaN or infinite values, more than maximumSeconds) as a typed error.
    static std::optional<TranscriptionError> checkSamples(const std::vector<float> &samples);

    // Energy-based voice-activity test: some 100 ms frame louder than -40 dBFS RMS. Audio with
    // none is not decoded at all, which is what keeps silence from turning into "you". Only
    // used when the voice-activity model is missing (VoiceActivity).
    static bool hasVoiceActivity(const std::vector<float> &samples);

    // Checks and loads the model file; installs it only if generation is newer than the
    // installed one. The value says whether it was installed. Automatic runs it on the GPU when
    // there is one, on the CPU when that fails to load; a call that then fails on the GPU is run
    // again on the CPU, which the engine keeps from then on.
    QFuture<Expected<bool, TranscriptionError>> load(QString modelFile, int generation,
                                                     SpeechDevice device = SpeechDevice::Automatic);
    // session: the live session the samples were recorded in (0: none). Its detection, its
    // voice windows and its decoded windows are taken up instead of being made again; the
    // voice windows found for a session serve its next call too.
    QFuture<Expected<LanguageDetection, TranscriptionError>> detectLanguage(std::vector<float> samples,
                                                                            QStringList codes, SessionId session = 0);
    QFuture<Expected<RawTranscript, TranscriptionError>> transcribe(std::vector<float> samples, QString language,
                                                                    SessionId session = 0);

    // A recording transcribed while it is made (with the voice-activity model; otherwise these do
    // nothing): started, fed with its samples as they come, ended. The transcription under the
    // same session then takes what was done; cancelling throws it away.
    void liveStart(SessionId session, LanguageChoice choice);
    void liveFeed(SessionId session, std::vector<float> samples);
    void liveEnd(SessionId session);
    void liveCancel(SessionId session);

    // For tests and the benchmark: the generation of the installed instance (0 before any).
    QFuture<int> installedGeneration();
    // The device the installed model runs on: the GPU's description, empty for the CPU.
    QFuture<QString> device();
    // For tests and the benchmark: the encoder passes run since the engine was made.
    QFuture<int> encoderPasses();

private:
    template<typename T, typename F> QFuture<T> run(F work);
    template<typename F> void post(F work);

    QThread m_thread;
    EngineWorker *m_worker = nullptr;
    std::atomic<bool> m_abort{false};
    std::atomic<int> m_feedsQueued{0}; // live samples posted and not yet taken by the worker
    LiveInterrupts m_interrupts;
};
