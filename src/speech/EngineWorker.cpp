#include "speech/EngineWorker.h"

#include "speech/DecodingParameters.h"
#include "speech/WhisperEngine.h"

#include <QCoreApplication>

#include <whisper.h>

EngineWorker::EngineWorker(int threads, std::atomic<bool> &abort, std::atomic<int> &feedsQueued,
                           const LiveInterrupts &interrupts)
    : m_abort(abort)
    // Engine shutting down, or the live session being decoded was cancelled (Escape): the
    // decoder stops at its next step instead of finishing work nobody will read.
    , m_model(threads, [this] { return m_abort.load() || m_live.aborted(); })
    , m_detector(m_model)
    , m_live(m_model, m_voice, m_detector, interrupts, abort, feedsQueued)
{
    // Windows heard with the model replaced are void: transcribed again after their end.
    m_model.replaced = [this] { m_live.failAll(); };
}

Expected<LanguageDetection, TranscriptionError> EngineWorker::detect(const std::vector<float> &samples,
                                                                     const QStringList &codes, SessionId session)
{
    LanguageDetector::Known known;
    if (const LiveSessions::Session *live = m_live.ended(session, samples);
        live && live->choice == LanguageChoice::detect(codes))
        known.heardLive = live->detection;
    known.windows = [this, &samples, session] { return m_voice.windowsOf(samples, session); };
    return m_detector.detect(samples, codes, known);
}

Expected<RawTranscript, TranscriptionError> EngineWorker::transcribe(const std::vector<float> &samples,
                                                                     const QString &language, SessionId session)
{
    if (!m_model.isLoaded())
        return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
    if (auto bad = WhisperEngine::checkSamples(samples))
        return *bad;
    if (samples.empty())
        return RawTranscript{QString(), language};
    const QByteArray lang = language.toUtf8();
    if (whisper_lang_id(lang.constData()) < 0)
        return TranscriptionError::engine(
            QCoreApplication::translate("WhisperEngine", "Unsupported language: %1").arg(language));
    if (const auto live = m_live.transcript(session, samples, language))
        return *live;
    if (const auto windows = m_voice.windowsOf(samples, session))
        return transcribeWindows(samples, *windows, language);
    // Without the voice-activity model: the energy test, then the model's own windows.
    if (!WhisperEngine::hasVoiceActivity(samples))
        return RawTranscript{QString(), language};

    whisper_context *ctx = m_model.context();
    OnePassDecoder &onePass = m_model.onePass();
    if (samples.size() <= size_t(OnePassDecoder::maximumSamples)) {
        const auto text = onePass.encodeOnce(samples)
                              ? onePass.transcribe(whisper_token_lang(ctx, whisper_lang_id(lang.constData())), {})
                              : std::nullopt;
        if (!text)
            return TranscriptionError::engine(QCoreApplication::translate("WhisperEngine", "The transcription failed"));
        return RawTranscript{QString::fromUtf8(text->text).trimmed(), language};
    }
    onePass.forget();

    const whisper_full_params p = wholeRecordingParameters(m_model.threads(), lang.constData(), &m_abort);
    m_model.countDirectPass();
    whisper_state *state = m_model.state();
    if (whisper_full_with_state(ctx, state, p, samples.data(), int(samples.size())) != 0)
        return TranscriptionError::engine(QCoreApplication::translate("WhisperEngine", "The transcription failed"));
    QStringList parts;
    const int n = whisper_full_n_segments_from_state(state);
    for (int i = 0; i < n; ++i) {
        const QString t = QString::fromUtf8(whisper_full_get_segment_text_from_state(state, i)).trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    return RawTranscript{parts.join(QLatin1Char(' ')), language};
}

Expected<RawTranscript, TranscriptionError> EngineWorker::transcribeWindows(const std::vector<float> &samples,
                                                                            const std::vector<SampleSpan> &windows,
                                                                            const QString &language)
{
    QStringList parts;
    for (const SampleSpan &w : windows) {
        const auto text = m_model.decodeWindow(samples, w, language);
        if (!text)
            return TranscriptionError::engine(QCoreApplication::translate("WhisperEngine", "The transcription failed"));
        if (!text->isEmpty())
            parts << *text;
    }
    EngineVoiceActivity::logWindows(windows, samples.size(), 0);
    return RawTranscript{parts.join(QLatin1Char(' ')), language};
}
