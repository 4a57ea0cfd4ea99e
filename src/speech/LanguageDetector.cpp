#include "speech/LanguageDetector.h"

#include "core/Logging.h"
#include "speech/EngineModel.h"
#include "speech/OnePassDecoder.h"
#include "speech/RestrictedLanguageSampler.h"
#include "speech/WhisperEngine.h"

#include <QCoreApplication>

#include <algorithm>
#include <whisper.h>

namespace {
constexpr int detectionWindow = 30 * AudioFormat::sampleRate;
} // namespace

Expected<LanguageDetection, TranscriptionError> LanguageDetector::detect(const std::vector<float> &samples,
                                                                         const QStringList &codes, const Known &known)
{
    return detectIn(samples, codes, &known);
}

Expected<LanguageDetection, TranscriptionError> LanguageDetector::detectWindow(const std::vector<float> &window,
                                                                               const QStringList &codes)
{
    return detectIn(window, codes, nullptr);
}

// known: null for one window, heard as it is.
Expected<LanguageDetection, TranscriptionError> LanguageDetector::detectIn(const std::vector<float> &samples,
                                                                           const QStringList &codes, const Known *known)
{
    whisper_context *ctx = m_model.context();
    if (!ctx)
        return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
    if (codes.isEmpty())
        return LanguageDetection{QStringLiteral("en"), {}};

    std::vector<RestrictedLanguageSampler::Candidate> candidates;
    const int firstNonLanguage = whisper_token_translate(ctx);
    for (const QString &code : codes) {
        const int id = whisper_lang_id(code.toUtf8().constData());
        if (id < 0)
            continue;
        const int token = whisper_token_lang(ctx, id);
        if (token < firstNonLanguage)
            candidates.push_back({code, token});
    }
    if (candidates.empty())
        return LanguageDetection{codes.first(), {}};
    const LanguageDetection first{candidates.front().code, {}};
    if (candidates.size() == 1 || !whisper_is_multilingual(ctx))
        return first;
    if (auto bad = WhisperEngine::checkSamples(samples))
        return *bad;
    if (samples.empty())
        return first;

    OnePassDecoder &onePass = m_model.onePass();
    // One window: the same encoder pass serves the transcription that follows.
    const auto heardIn = [&](const std::vector<float> &window) -> Expected<LanguageDetection, TranscriptionError> {
        if (!onePass.encodeOnce(window)) {
            qCDebug(lcTranscription) << "Détection impossible sur ce modèle, première langue retenue";
            return first;
        }
        const auto logits = onePass.languageLogits();
        if (!logits)
            return TranscriptionError::engine(
                QCoreApplication::translate("WhisperEngine", "Language detection failed"));
        RestrictedLanguageSampler sampler(std::move(candidates));
        sampler.update({whisper_token_sot(ctx)}, *logits, {});
        return LanguageDetection{sampler.chosen().value_or(sampler.candidates().front().code), sampler.probabilities()};
    };
    if (!known)
        return heardIn(samples);
    if (known->heardLive)
        return known->heardLive->value_or(first);
    if (const auto windows = known->windows ? known->windows() : std::nullopt) {
        // Nothing said: the model is not run, and the transcription finds no speech either.
        if (windows->empty())
            return first;
        return heardIn(samplesIn(samples, windows->front()));
    }
    // Without the voice-activity model the energy test stands in for it here too: silence is
    // answered before any encoder pass, as the transcription that follows answers it.
    if (!WhisperEngine::hasVoiceActivity(samples))
        return first;
    if (samples.size() <= size_t(OnePassDecoder::maximumSamples))
        return heardIn(samples);
    onePass.forget();
    m_model.countDirectPass();

    // Only the first window is heard: pad or trim to 30 s from sample 0.
    whisper_state *state = m_model.state();
    const int threads = m_model.threads();
    std::vector<float> window(detectionWindow, 0.0f);
    std::copy_n(samples.begin(), std::min<size_t>(samples.size(), window.size()), window.begin());
    if (whisper_pcm_to_mel_with_state(ctx, state, window.data(), int(window.size()), threads) != 0 ||
        whisper_encode_with_state(ctx, state, 0, threads) != 0) {
        qCDebug(lcTranscription) << "Détection impossible sur ce modèle, première langue retenue";
        return first;
    }
    const whisper_token sot = whisper_token_sot(ctx);
    if (whisper_decode_with_state(ctx, state, &sot, 1, 0, threads) != 0)
        return TranscriptionError::engine(QCoreApplication::translate("WhisperEngine", "Language detection failed"));
    const float *logits = whisper_get_logits_from_state(state);
    const int nVocab = whisper_n_vocab(ctx);

    RestrictedLanguageSampler sampler(std::move(candidates));
    sampler.update({sot}, std::span<const float>(logits, size_t(nVocab)), {});
    return LanguageDetection{sampler.chosen().value_or(sampler.candidates().front().code), sampler.probabilities()};
}
