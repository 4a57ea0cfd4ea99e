#include "speech/WhisperEngine.h"

#include "core/AudioFormat.h"
#include "core/Logging.h"
#include "core/Trace.h"
#include "speech/EngineKernels.h"
#include "speech/ModelFileCheck.h"
#include "speech/OnePassDecoder.h"
#include "speech/PhysicalCores.h"
#include "speech/RestrictedLanguageSampler.h"
#include "speech/SpeechWindows.h"
#include "speech/VoiceActivity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPromise>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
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
constexpr int detectionWindow = 30 * sampleRate;

std::vector<float> slice(const std::vector<float> &samples, SampleSpan span)
{
    return {samples.begin() + std::ptrdiff_t(span.begin), samples.begin() + std::ptrdiff_t(span.end)};
}

} // namespace

// Lives on the engine thread; nothing here is touched from any other thread.
class EngineWorker : public QObject
{
public:
    EngineWorker(int threads, std::atomic<bool> &abort, std::atomic<int> &feedsQueued, const LiveInterrupts &interrupts)
        : m_threads(threads)
        , m_abort(abort)
        , m_feedsQueued(feedsQueued)
        , m_interrupts(interrupts)
    {}
    ~EngineWorker() override
    {
        m_onePass.reset();
        release(m_ctx, m_state);
    }

    Expected<bool, TranscriptionError> load(const QString &path, int generation, SpeechDevice device)
    {
        const auto checked = checkModelFile(path);
        if (!checked)
            return TranscriptionError::engine(checked.error());
        if (!loadEngineKernels())
            return TranscriptionError::engine(
                QCoreApplication::translate("WhisperEngine", "The speech model could not be loaded"));
        QString gpu = device == SpeechDevice::Automatic ? engineGpuDevice() : QString();
        whisper_context *ctx = nullptr;
        whisper_state *state = nullptr;
        if (!gpu.isEmpty() && !open(path, true, ctx, state)) {
            qCWarning(lcTranscription).noquote()
                << "Processeur graphique inutilisable (" + gpu + "), calcul sur le processeur";
            gpu.clear();
        }
        if (!ctx && !open(path, false, ctx, state))
            return TranscriptionError::engine(
                ctx ? QCoreApplication::translate("WhisperEngine", "Not enough memory to load the speech model")
                    : QCoreApplication::translate("WhisperEngine", "The speech model could not be loaded"));
        if (m_installedGeneration >= generation) {
            // A newer preparation installed its engine meanwhile.
            release(ctx, state);
            return false;
        }
        install(ctx, state, path, gpu);
        m_installedGeneration = generation;
        return true;
    }

    // The device the installed model runs on: the GPU's description, empty for the CPU.
    QString device() const { return m_gpu; }

    // oneWindow: the samples are one window of a recording, heard as they are.
    Expected<LanguageDetection, TranscriptionError> detect(const std::vector<float> &samples, const QStringList &codes,
                                                           bool oneWindow = false)
    {
        if (!m_ctx)
            return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
        if (codes.isEmpty())
            return LanguageDetection{QStringLiteral("en"), {}};

        std::vector<RestrictedLanguageSampler::Candidate> candidates;
        const int firstNonLanguage = whisper_token_translate(m_ctx);
        for (const QString &code : codes) {
            const int id = whisper_lang_id(code.toUtf8().constData());
            if (id < 0)
                continue;
            const int token = whisper_token_lang(m_ctx, id);
            if (token < firstNonLanguage)
                candidates.push_back({code, token});
        }
        if (candidates.empty())
            return LanguageDetection{codes.first(), {}};
        if (candidates.size() == 1 || !whisper_is_multilingual(m_ctx))
            return LanguageDetection{candidates.front().code, {}};
        if (auto bad = WhisperEngine::checkSamples(samples))
            return *bad;
        if (samples.empty())
            return LanguageDetection{candidates.front().code, {}};

        // One window: the same encoder pass serves the transcription that follows.
        const auto detectIn = [&](const std::vector<float> &window) -> Expected<LanguageDetection, TranscriptionError> {
            if (!m_onePass->encodeOnce(window)) {
                qCDebug(lcTranscription) << "Détection impossible sur ce modèle, première langue retenue";
                return LanguageDetection{candidates.front().code, {}};
            }
            const auto logits = m_onePass->languageLogits();
            if (!logits)
                return TranscriptionError::engine(
                    QCoreApplication::translate("WhisperEngine", "Language detection failed"));
            RestrictedLanguageSampler sampler(std::move(candidates));
            sampler.update({whisper_token_sot(m_ctx)}, *logits, {});
            return LanguageDetection{sampler.chosen().value_or(sampler.candidates().front().code),
                                     sampler.probabilities()};
        };
        if (oneWindow)
            return detectIn(samples);
        if (const LiveSession *live = endedLiveSession(samples); live && live->choice == LanguageChoice::detect(codes))
            return live->detection.value_or(LanguageDetection{candidates.front().code, {}});
        if (const auto windows = speechWindowsOf(samples)) {
            // Nothing said: the model is not run, and the transcription finds no speech either.
            if (windows->empty())
                return LanguageDetection{candidates.front().code, {}};
            return detectIn(slice(samples, windows->front()));
        }
        // Without the voice-activity model the energy test stands in for it here too: silence
        // is answered before any encoder pass, as the transcription that follows answers it.
        if (!WhisperEngine::hasVoiceActivity(samples))
            return LanguageDetection{candidates.front().code, {}};
        if (samples.size() <= size_t(OnePassDecoder::maximumSamples))
            return detectIn(samples);
        m_onePass->forget();
        ++m_directPasses;

        // Only the first window is heard: pad or trim to 30 s from sample 0.
        std::vector<float> window(detectionWindow, 0.0f);
        std::copy_n(samples.begin(), std::min<size_t>(samples.size(), window.size()), window.begin());
        if (whisper_pcm_to_mel_with_state(m_ctx, m_state, window.data(), int(window.size()), m_threads) != 0 ||
            whisper_encode_with_state(m_ctx, m_state, 0, m_threads) != 0) {
            qCDebug(lcTranscription) << "Détection impossible sur ce modèle, première langue retenue";
            return LanguageDetection{candidates.front().code, {}};
        }
        const whisper_token sot = whisper_token_sot(m_ctx);
        if (whisper_decode_with_state(m_ctx, m_state, &sot, 1, 0, m_threads) != 0)
            return TranscriptionError::engine(
                QCoreApplication::translate("WhisperEngine", "Language detection failed"));
        const float *logits = whisper_get_logits_from_state(m_state);
        const int nVocab = whisper_n_vocab(m_ctx);

        RestrictedLanguageSampler sampler(std::move(candidates));
        sampler.update({sot}, std::span<const float>(logits, size_t(nVocab)), {});
        return LanguageDetection{sampler.chosen().value_or(sampler.candidates().front().code), sampler.probabilities()};
    }

    Expected<RawTranscript, TranscriptionError> transcribe(const std::vector<float> &samples, const QString &language)
    {
        if (!m_ctx)
            return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
        if (auto bad = WhisperEngine::checkSamples(samples))
            return *bad;
        if (samples.empty())
            return RawTranscript{QString(), language};
        const QByteArray lang = language.toUtf8();
        if (whisper_lang_id(lang.constData()) < 0)
            return TranscriptionError::engine(
                QCoreApplication::translate("WhisperEngine", "Unsupported language: %1").arg(language));
        if (const auto live = liveTranscript(samples, language))
            return *live;
        if (const auto windows = speechWindowsOf(samples))
            return transcribeWindows(samples, *windows, language);
        // Without the voice-activity model: the energy test, then the model's own windows.
        if (!WhisperEngine::hasVoiceActivity(samples))
            return RawTranscript{QString(), language};

        if (samples.size() <= size_t(OnePassDecoder::maximumSamples)) {
            const auto text =
                m_onePass->encodeOnce(samples)
                    ? m_onePass->transcribe(whisper_token_lang(m_ctx, whisper_lang_id(lang.constData())), {})
                    : std::nullopt;
            if (!text)
                return TranscriptionError::engine(
                    QCoreApplication::translate("WhisperEngine", "The transcription failed"));
            return RawTranscript{QString::fromUtf8(text->text).trimmed(), language};
        }
        m_onePass->forget();

        whisper_full_params p = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
        p.n_threads = m_threads;
        p.translate = false;
        p.language = lang.constData();
        p.detect_language = false;
        p.no_context = true;
        p.n_max_text_ctx = 0; // each 30-second window decodes on its own, never primed by the last
        p.no_timestamps = true;
        p.token_timestamps = false;
        p.print_special = false;
        p.print_progress = false;
        p.print_realtime = false;
        p.print_timestamps = false;
        p.suppress_blank = false;
        p.temperature = 0.0f;
        p.temperature_inc = 0.2f; // five fallbacks: 0.2 … 1.0
        p.greedy.best_of = 5;
        p.entropy_thold = 2.4f; // whisper.cpp's stand-in for the compression-ratio threshold
        p.logprob_thold = -1.0f;
        p.no_speech_thold = 0.6f;
        p.max_initial_ts = 0.0f;
        p.initial_prompt = nullptr;
        p.prompt_tokens = nullptr;
        p.prompt_n_tokens = 0;
        p.vad = false; // the energy gate above, then native 30-second windows
        p.abort_callback = [](void *flag) { return static_cast<std::atomic<bool> *>(flag)->load(); };
        p.abort_callback_user_data = &m_abort;

        ++m_directPasses;
        if (whisper_full_with_state(m_ctx, m_state, p, samples.data(), int(samples.size())) != 0)
            return TranscriptionError::engine(QCoreApplication::translate("WhisperEngine", "The transcription failed"));
        QStringList parts;
        const int n = whisper_full_n_segments_from_state(m_state);
        for (int i = 0; i < n; ++i) {
            const QString t = QString::fromUtf8(whisper_full_get_segment_text_from_state(m_state, i)).trimmed();
            if (!t.isEmpty())
                parts << t;
        }
        return RawTranscript{parts.join(QLatin1Char(' ')), language};
    }

    int installedGeneration() const { return m_installedGeneration; }
    int encoderPasses() const { return m_retiredPasses + m_directPasses + (m_onePass ? m_onePass->passes() : 0); }

private:
    // The windows that voice-activity detection gives these samples (none: nothing said), or an
    // empty optional when there is no voice-activity model. Kept for the samples seen last, so
    // that detection and transcription of one recording run it once.
    std::optional<std::vector<SampleSpan>> speechWindowsOf(const std::vector<float> &samples)
    {
        if (!voiceActivity())
            return std::nullopt;
        const size_t hash = std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char *>(samples.data()), samples.size() * sizeof(float)));
        if (m_windowsFor && m_windowsFor->first == samples.size() && m_windowsFor->second == hash)
            return m_windows;
        const auto probabilities = m_vad->probabilities(samples.data(), samples.size());
        if (!probabilities) {
            qCWarning(lcTranscription) << "Détection de la voix en échec, seuil d'énergie retenu";
            return std::nullopt;
        }
        m_windows = SpeechCutter::windows(*probabilities, samples.size());
        m_windowsFor = std::pair(samples.size(), hash);
        return m_windows;
    }

    // ctx and state for the file on the GPU or the CPU; on failure ctx alone may be set (no
    // room for the state), and nothing is kept.
    static bool open(const QString &path, bool gpu, whisper_context *&ctx, whisper_state *&state)
    {
        whisper_context_params cparams = whisper_context_default_params();
        cparams.use_gpu = gpu;
        ctx = whisper_init_from_file_with_params_no_state(path.toLocal8Bit().constData(), cparams);
        state = ctx ? whisper_init_state(ctx) : nullptr;
        if (state)
            return true;
        if (gpu)
            release(ctx, state);
        else if (ctx)
            whisper_free(ctx); // ctx stays non-null to tell the caller memory ran out
        return false;
    }

    void install(whisper_context *ctx, whisper_state *state, const QString &path, const QString &gpu)
    {
        if (m_onePass)
            m_retiredPasses += m_onePass->passes();
        m_onePass.reset();
        release(m_ctx, m_state);
        for (LiveSession &s : m_live)
            s.failed = true; // its windows came from the other model: transcribed again after its end
        m_ctx = ctx;
        m_state = state;
        m_path = path;
        m_gpu = gpu;
        m_onePass.emplace(m_ctx, m_state, m_threads, [this] { return aborted(); });
        if (!gpu.isEmpty())
            qCInfo(lcTranscription).noquote() << "Calcul sur le processeur graphique :" << gpu;
    }

public:
    // A call that failed on the GPU runs again on the CPU, with the same model, for good: the
    // dictation is kept.
    template<typename T, typename F>
    Expected<T, TranscriptionError> withCpuFallback(const std::vector<float> &samples, F call)
    {
        auto result = call();
        if (result || m_gpu.isEmpty() || aborted() || result.error().kind() != TranscriptionError::Kind::Engine ||
            WhisperEngine::checkSamples(samples))
            return result;
        qCWarning(lcTranscription).noquote()
            << "Échec sur le processeur graphique (" + m_gpu + "), calcul sur le processeur désormais";
        whisper_context *ctx = nullptr;
        whisper_state *state = nullptr;
        if (!open(m_path, false, ctx, state))
            return result;
        install(ctx, state, m_path, QString());
        return call();
    }

private:
    // Loaded on first use; null when the model is missing.
    VoiceActivity *voiceActivity()
    {
        if (!m_vadTried) {
            m_vadTried = true;
            const QString path = VoiceActivity::modelPath();
            // One thread: a frame is a graph of tiny steps, and with more threads each step
            // waits at a barrier for a thread the recorder or the desktop may have taken off
            // the CPU (a half-second piece took seconds on two busy cores).
            m_vad = VoiceActivity::load(path, 1);
            if (m_vad)
                m_liveVad = VoiceActivity::load(path, 1);
            if (m_vad && m_liveVad)
                qCDebug(lcTranscription).noquote() << "Détection de la voix :" << path;
            else
                qCInfo(lcTranscription).noquote() << "Détection de la voix indisponible (" +
                                                         (path.isEmpty() ? QStringLiteral("aucun modèle") : path) +
                                                         "), seuil d'énergie retenu";
        }
        return m_vad && m_liveVad ? m_vad.get() : nullptr;
    }

    // One window's raw text; empty optional when the decoder failed or was stopped.
    std::optional<QString> decodeWindow(const std::vector<float> &samples, SampleSpan w, const QString &language)
    {
        const int token = whisper_token_lang(m_ctx, whisper_lang_id(language.toUtf8().constData()));
        const std::vector<float> piece = slice(samples, w);
        const auto text = aborted() || !m_onePass->encodeOnce(piece) ? std::nullopt : m_onePass->transcribe(token, {});
        if (!text)
            return std::nullopt;
        return QString::fromUtf8(text->text).trimmed();
    }

    static void logWindows(const std::vector<SampleSpan> &windows, size_t total, int live)
    {
        size_t kept = 0;
        for (const SampleSpan &w : windows)
            kept += w.size();
        qCInfo(lcTranscription).noquote() << QStringLiteral("Voix : %1 fenêtre(s), %2 s sur %3 s, %4 pendant la dictée")
                                                 .arg(windows.size())
                                                 .arg(double(kept) / sampleRate, 0, 'f', 2)
                                                 .arg(double(total) / sampleRate, 0, 'f', 2)
                                                 .arg(live);
        Trace::event("speech.windows", {{QStringLiteral("windows"), int(windows.size())},
                                        {QStringLiteral("speechSeconds"), double(kept) / sampleRate},
                                        {QStringLiteral("totalSeconds"), double(total) / sampleRate},
                                        {QStringLiteral("decodedLive"), live}});
    }

    // Each window decoded on its own, in order; the texts joined with spaces.
    Expected<RawTranscript, TranscriptionError> transcribeWindows(const std::vector<float> &samples,
                                                                  const std::vector<SampleSpan> &windows,
                                                                  const QString &language)
    {
        QStringList parts;
        for (const SampleSpan &w : windows) {
            const auto text = decodeWindow(samples, w, language);
            if (!text)
                return TranscriptionError::engine(
                    QCoreApplication::translate("WhisperEngine", "The transcription failed"));
            if (!text->isEmpty())
                parts << *text;
        }
        logWindows(windows, samples.size(), 0);
        return RawTranscript{parts.join(QLatin1Char(' ')), language};
    }

public:
    // A recording transcribed while it is made: its windows are cut as the samples arrive, and
    // each one that closes is decoded at once, so that at its end only the last one is left.
    // The windows and texts are those of the finished recording transcribed afterwards.
    void liveStart(int id, const LanguageChoice &choice)
    {
        if (!voiceActivity())
            return;
        while (m_live.size() >= 3) // recordings whose transcription never came
            m_live.pop_front();
        LiveSession session;
        session.id = id;
        session.choice = choice;
        m_live.push_back(std::move(session));
        m_liveVad->reset();
    }

    void liveFeed(int id, const std::vector<float> &more)
    {
        --m_feedsQueued;
        LiveSession *s = feeding(id);
        if (!s)
            return;
        s->samples.insert(s->samples.end(), more.begin(), more.end());
        const size_t frames = s->samples.size() / SpeechCutRules::frame - s->frames;
        if (frames > 0)
            hear(*s, frames * SpeechCutRules::frame);
        // Only when caught up: a guess never holds back samples already waiting.
        if (m_feedsQueued.load() == 0)
            guessLastWindow(*s);
    }

    void liveEnd(int id)
    {
        LiveSession *s = feeding(id);
        if (!s)
            return;
        s->ended = true; // what is decoded from here on is left for after the release
        if (s->samples.size() > s->frames * SpeechCutRules::frame)
            hear(*s, s->samples.size() - s->frames * SpeechCutRules::frame);
        const auto decoded = s->guess ? std::optional(s->guess->first) : std::nullopt;
        for (const SampleSpan &w : s->cutter.finish(s->samples.size(), decoded))
            decodeLive(*s, w);
    }

    void liveCancel(int id)
    {
        std::erase_if(m_live, [id](const LiveSession &s) { return s.id == id; });
    }

private:
    // A window's text, and the language its session settled on.
    struct WindowText
    {
        QString language;
        std::optional<LanguageDetection> detection;
        QString text;
    };

    struct LiveSession
    {
        int id = 0;
        LanguageChoice choice;
        std::vector<float> samples;
        size_t frames = 0; // frames whose probabilities are known
        SpeechCutter cutter;
        std::vector<SampleSpan> windows;
        QStringList texts;
        QString language;                                       // once the first window was decoded
        std::optional<LanguageDetection> detection;             // when it was detected
        std::optional<std::pair<SampleSpan, WindowText>> guess; // the open window, decoded at a pause
        int decodedLive = 0;                                    // windows decoded before the recording ended
        bool ended = false;
        bool failed = false; // the recording is transcribed again after its end
    };

    LiveSession *feeding(int id)
    {
        return !m_live.empty() && m_live.back().id == id && !m_live.back().ended ? &m_live.back() : nullptr;
    }

    // The probabilities of the next `count` samples (whole frames, or the recording's tail).
    void hear(LiveSession &s, size_t count)
    {
        const size_t from = s.frames * SpeechCutRules::frame;
        const auto p = m_liveVad->moreProbabilities(s.samples.data() + from, count);
        if (!p) {
            s.failed = true;
            return;
        }
        s.frames += p->size();
        for (const SampleSpan &w : s.cutter.add(*p))
            decodeLive(s, w);
    }

    // Window w of a live session decoded after the windows before it; the session is left as
    // it is. Empty optional: the decoder failed or was stopped.
    // spare: the session's end can do without it, and stops it.
    std::optional<WindowText> decodeFor(const LiveSession &s, SampleSpan w, bool spare = false, bool guess = false)
    {
        m_decodingFor = s.id;
        m_spare = spare;
        const auto done = qScopeGuard([this] {
            m_decodingFor = 0;
            m_spare = false;
        });
        QElapsedTimer timer;
        timer.start();
        auto out = decodeForSession(s, w);
        if (!out && m_interrupts.cancelled.load() == s.id) {
            qCInfo(lcTranscription) << "Dictée annulée : décodage en cours interrompu";
            Trace::event("speech.decodingCancelled");
        }
        qCDebug(lcTranscription).noquote() << QStringLiteral("Fenêtre %1–%2 s sur %3 s : %4 ms%5%6")
                                                  .arg(double(w.begin) / sampleRate, 0, 'f', 1)
                                                  .arg(double(w.end) / sampleRate, 0, 'f', 1)
                                                  .arg(double(s.samples.size()) / sampleRate, 0, 'f', 1)
                                                  .arg(timer.elapsed())
                                                  .arg(guess ? QStringLiteral(", supposée la dernière") : QString())
                                                  .arg(out ? QString() : QStringLiteral(", interrompue"));
        Trace::event("speech.window", {{QStringLiteral("begin"), double(w.begin) / sampleRate},
                                       {QStringLiteral("end"), double(w.end) / sampleRate},
                                       {QStringLiteral("totalSeconds"), double(s.samples.size()) / sampleRate},
                                       {QStringLiteral("milliseconds"), double(timer.elapsed())},
                                       {QStringLiteral("guessedLast"), guess},
                                       {QStringLiteral("interrupted"), !out}});
        return out;
    }

    std::optional<WindowText> decodeForSession(const LiveSession &s, SampleSpan w)
    {
        WindowText out{s.language, s.detection, {}};
        if (out.language.isEmpty()) {
            if (s.choice.kind == LanguageChoice::Kind::Fixed) {
                out.language = s.choice.code;
            } else {
                auto detected = detect(slice(s.samples, w), s.choice.among, true);
                if (!detected)
                    return std::nullopt;
                out.language = detected.value().code;
                out.detection = detected.value();
            }
            if (whisper_lang_id(out.language.toUtf8().constData()) < 0)
                return std::nullopt;
        }
        auto text = decodeWindow(s.samples, w, out.language);
        if (!text)
            return std::nullopt;
        out.text = std::move(*text);
        return out;
    }

    void decodeLive(LiveSession &s, SampleSpan w)
    {
        if (s.failed || !m_ctx) {
            s.windows.push_back(w);
            return void(s.failed = true);
        }
        const bool guessed = s.guess && s.guess->first == w;
        // A window closed while the user speaks, whose start was guessed: when the recording
        // ends before it is decoded, it ends at that guess's pause, as the last one would.
        const auto split =
            !guessed && !s.ended && s.guess ? s.cutter.cutClosedAt(s.guess->first, w) : std::vector<SampleSpan>{};
        auto t = guessed ? std::move(s.guess->second) : decodeFor(s, w, !split.empty());
        bool decodedLive = guessed || !s.ended;
        if (!t && !split.empty() && m_interrupts.ended.load() == s.id && m_interrupts.cancelled.load() != s.id &&
            !m_abort.load()) {
            keep(s, split[0], std::move(s.guess->second), true);
            s.guess.reset();
            if (split.size() == 1)
                return;
            w = split[1];
            t = decodeFor(s, w);
            decodedLive = false;
        }
        s.guess.reset();
        if (!t) {
            s.windows.push_back(w);
            return void(s.failed = true);
        }
        keep(s, w, std::move(*t), decodedLive);
    }

    void keep(LiveSession &s, SampleSpan w, WindowText t, bool decodedLive)
    {
        s.windows.push_back(w);
        s.language = t.language;
        s.detection = std::move(t.detection);
        s.texts << t.text;
        if (decodedLive)
            ++s.decodedLive;
    }

    // At a pause, the open window is decoded as if the recording ended there: when the user
    // releases the key without saying more, its text is ready.
    void guessLastWindow(LiveSession &s)
    {
        if (s.failed || s.ended || !m_ctx)
            return;
        const auto w = s.cutter.settled(s.samples.size());
        if (!w || (s.guess && s.guess->first == *w))
            return;
        // The last guess is kept until this one is done: when the recording ends meanwhile, its
        // end may be cut at that guess's pause, and then this one is not waited for.
        if (auto t = decodeFor(s, *w, s.guess && s.cutter.cutsAt(s.guess->first, w->end), true))
            s.guess.emplace(*w, std::move(*t));
    }

    const LiveSession *endedLiveSession(const std::vector<float> &samples) const
    {
        for (const LiveSession &s : m_live)
            if (s.ended && !s.failed && s.samples.size() == samples.size() &&
                std::equal(s.samples.begin(), s.samples.end(), samples.begin()))
                return &s;
        return nullptr;
    }

    // The text of a recording transcribed while it was made, in the language asked for.
    std::optional<RawTranscript> liveTranscript(const std::vector<float> &samples, const QString &language)
    {
        const LiveSession *s = endedLiveSession(samples);
        if (!s)
            return std::nullopt;
        std::optional<RawTranscript> result;
        if (s->windows.empty() || s->language == language) {
            QStringList parts = s->texts;
            parts.removeAll(QString());
            logWindows(s->windows, s->samples.size(), s->decodedLive);
            result = RawTranscript{parts.join(QLatin1Char(' ')), language};
        }
        const int id = s->id;
        liveCancel(id); // used once; another language is transcribed again
        return result;
    }

    // Engine shutting down, or the live session being decoded was cancelled (Escape): the
    // decoder stops at its next step instead of finishing work nobody will read.
    bool aborted() const
    {
        if (m_abort.load())
            return true;
        if (m_decodingFor == 0)
            return false;
        return m_interrupts.cancelled.load() == m_decodingFor ||
               (m_spare && m_interrupts.ended.load() == m_decodingFor);
    }

    static void release(whisper_context *&ctx, whisper_state *&state)
    {
        if (state)
            whisper_free_state(state);
        if (ctx)
            whisper_free(ctx);
        state = nullptr;
        ctx = nullptr;
    }

    int m_threads;
    std::atomic<bool> &m_abort;
    std::atomic<int> &m_feedsQueued;
    const LiveInterrupts &m_interrupts;
    int m_decodingFor = 0; // the live session whose window is being decoded
    bool m_spare = false;  // that decoding is one the session's end can do without
    whisper_context *m_ctx = nullptr;
    whisper_state *m_state = nullptr;
    std::optional<OnePassDecoder> m_onePass; // bound to m_ctx and m_state
    std::unique_ptr<VoiceActivity> m_vad;
    std::unique_ptr<VoiceActivity> m_liveVad; // its state carries over between the pieces of one recording
    bool m_vadTried = false;
    std::deque<LiveSession> m_live;                        // the last one may still be fed
    std::optional<std::pair<size_t, size_t>> m_windowsFor; // size and hash of the samples
    std::vector<SampleSpan> m_windows;
    int m_installedGeneration = 0;
    QString m_path;          // of the installed model
    QString m_gpu;           // the device it runs on, empty for the CPU
    int m_directPasses = 0;  // outside the one-pass decoder (whisper_full, long detection)
    int m_retiredPasses = 0; // of the decoders of models replaced since
};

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

QFuture<Expected<LanguageDetection, TranscriptionError>> WhisperEngine::detectLanguage(std::vector<float> samples,
                                                                                       QStringList codes)
{
    return run<Expected<LanguageDetection, TranscriptionError>>([w = m_worker, samples = std::move(samples), codes] {
        return w->withCpuFallback<LanguageDetection>(samples, [&] { return w->detect(samples, codes); });
    });
}

QFuture<Expected<RawTranscript, TranscriptionError>> WhisperEngine::transcribe(std::vector<float> samples,
                                                                               QString language)
{
    return run<Expected<RawTranscript, TranscriptionError>>([w = m_worker, samples = std::move(samples), language] {
        return w->withCpuFallback<RawTranscript>(samples, [&] { return w->transcribe(samples, language); });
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

void WhisperEngine::liveStart(int session, LanguageChoice choice)
{
    post([w = m_worker, session, choice = std::move(choice)] { w->liveStart(session, choice); });
}

void WhisperEngine::liveFeed(int session, std::vector<float> samples)
{
    ++m_feedsQueued;
    post([w = m_worker, session, samples = std::move(samples)] { w->liveFeed(session, samples); });
}

void WhisperEngine::liveEnd(int session)
{
    m_interrupts.ended = session;
    post([w = m_worker, session] { w->liveEnd(session); });
}

void WhisperEngine::liveCancel(int session)
{
    m_interrupts.cancelled = session; // before it is queued: a decoding of it under way stops now
    post([w = m_worker, session] { w->liveCancel(session); });
}
