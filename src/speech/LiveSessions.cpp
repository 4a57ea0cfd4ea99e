#include "speech/LiveSessions.h"

#include "core/AudioFormat.h"
#include "core/Logging.h"
#include "core/Trace.h"
#include "speech/EngineModel.h"
#include "speech/EngineVoiceActivity.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <whisper.h>

namespace {
constexpr int sampleRate = AudioFormat::sampleRate;
} // namespace

LiveSessions::LiveSessions(EngineModel &model, EngineVoiceActivity &voice, LanguageDetector &detector,
                           const LiveInterrupts &interrupts, const std::atomic<bool> &abort,
                           std::atomic<int> &feedsQueued)
    : m_model(model)
    , m_voice(voice)
    , m_detector(detector)
    , m_interrupts(interrupts)
    , m_abort(abort)
    , m_feedsQueued(feedsQueued)
{}

void LiveSessions::start(SessionId id, const LanguageChoice &choice)
{
    if (!m_voice.available())
        return;
    while (m_live.size() >= 3) // recordings whose transcription never came
        m_live.pop_front();
    Session session;
    session.id = id;
    session.choice = choice;
    m_live.push_back(std::move(session));
    m_voice.live()->reset();
}

void LiveSessions::feed(SessionId id, const std::vector<float> &more)
{
    --m_feedsQueued;
    Session *s = feeding(id);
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

void LiveSessions::end(SessionId id)
{
    Session *s = feeding(id);
    if (!s)
        return;
    s->ended = true; // what is decoded from here on is left for after the release
    if (s->samples.size() > s->frames * SpeechCutRules::frame)
        hear(*s, s->samples.size() - s->frames * SpeechCutRules::frame);
    const auto decoded = s->guess ? std::optional(s->guess->first) : std::nullopt;
    for (const SampleSpan &w : s->cutter.finish(s->samples.size(), decoded))
        decodeLive(*s, w);
}

void LiveSessions::cancel(SessionId id)
{
    std::erase_if(m_live, [id](const Session &s) { return s.id == id; });
}

void LiveSessions::failAll()
{
    for (Session &s : m_live)
        s.failed = true;
}

const LiveSessions::Session *LiveSessions::ended(SessionId id, const std::vector<float> &samples) const
{
    if (id == 0)
        return nullptr;
    for (const Session &s : m_live)
        if (s.id == id && s.ended && !s.failed && s.samples.size() == samples.size())
            return &s;
    return nullptr;
}

std::optional<RawTranscript> LiveSessions::transcript(SessionId id, const std::vector<float> &samples,
                                                      const QString &language)
{
    const Session *s = ended(id, samples);
    if (!s)
        return std::nullopt;
    std::optional<RawTranscript> result;
    if (s->windows.empty() || s->language == language) {
        QStringList parts = s->texts;
        parts.removeAll(QString());
        EngineVoiceActivity::logWindows(s->windows, s->samples.size(), s->decodedLive);
        result = RawTranscript{parts.join(QLatin1Char(' ')), language};
    }
    cancel(id); // used once; another language is transcribed again
    return result;
}

bool LiveSessions::aborted() const
{
    if (m_decodingFor == 0)
        return false;
    return m_interrupts.cancelled.load() == m_decodingFor || (m_spare && m_interrupts.ended.load() == m_decodingFor);
}

LiveSessions::Session *LiveSessions::feeding(SessionId id)
{
    return !m_live.empty() && m_live.back().id == id && !m_live.back().ended ? &m_live.back() : nullptr;
}

// The probabilities of the next `count` samples (whole frames, or the recording's tail).
void LiveSessions::hear(Session &s, size_t count)
{
    const size_t from = s.frames * SpeechCutRules::frame;
    const auto p = m_voice.live()->moreProbabilities(s.samples.data() + from, count);
    if (!p) {
        s.failed = true;
        return;
    }
    s.frames += p->size();
    for (const SampleSpan &w : s.cutter.add(*p))
        decodeLive(s, w);
}

// Window w of a live session decoded after the windows before it; the session is left as it is.
// Empty optional: the decoder failed or was stopped. spare: the session's end can do without it,
// and stops it.
std::optional<LiveSessions::WindowText> LiveSessions::decodeFor(const Session &s, SampleSpan w, bool spare, bool guess)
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

std::optional<LiveSessions::WindowText> LiveSessions::decodeForSession(const Session &s, SampleSpan w)
{
    WindowText out{s.language, s.detection, {}};
    if (out.language.isEmpty()) {
        if (s.choice.kind == LanguageChoice::Kind::Fixed) {
            out.language = s.choice.code;
        } else {
            auto detected = m_detector.detectWindow(samplesIn(s.samples, w), s.choice.among);
            if (!detected)
                return std::nullopt;
            out.language = detected.value().code;
            out.detection = detected.value();
        }
        if (whisper_lang_id(out.language.toUtf8().constData()) < 0)
            return std::nullopt;
    }
    auto text = m_model.decodeWindow(s.samples, w, out.language);
    if (!text)
        return std::nullopt;
    out.text = std::move(*text);
    return out;
}

void LiveSessions::decodeLive(Session &s, SampleSpan w)
{
    if (s.failed || !m_model.isLoaded()) {
        s.windows.push_back(w);
        return void(s.failed = true);
    }
    const bool guessed = s.guess && s.guess->first == w;
    // A window closed while the user speaks, whose start was guessed: when the recording ends
    // before it is decoded, it ends at that guess's pause, as the last one would.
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

void LiveSessions::keep(Session &s, SampleSpan w, WindowText t, bool decodedLive)
{
    s.windows.push_back(w);
    s.language = t.language;
    s.detection = std::move(t.detection);
    s.texts << t.text;
    if (decodedLive)
        ++s.decodedLive;
}

// At a pause, the open window is decoded as if the recording ended there: when the user releases
// the key without saying more, its text is ready.
void LiveSessions::guessLastWindow(Session &s)
{
    if (s.failed || s.ended || !m_model.isLoaded())
        return;
    const auto w = s.cutter.settled(s.samples.size());
    if (!w || (s.guess && s.guess->first == *w))
        return;
    // The last guess is kept until this one is done: when the recording ends meanwhile, its end
    // may be cut at that guess's pause, and then this one is not waited for.
    if (auto t = decodeFor(s, *w, s.guess && s.cutter.cutsAt(s.guess->first, w->end), true))
        s.guess.emplace(*w, std::move(*t));
}
