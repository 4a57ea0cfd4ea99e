// Orvanta's speech path on the benchmark's clips, model loaded once and kept warm. One JSON line
// per clip and run: the raw text, the language, the milliseconds from samples to text.
//
//   orvanta-bench-latency --model FILE --threads N --mode before|onepass|engine
//                   [--floor F --margin M] [--detect en,fr,de,es] [--runs R] [--fresh-state]
//                   [--in-turn] [--no-flash-attn] WAV[=LANG] ...
//
// before:  what the engine did first: detection on a padded 30 s window, then whisper_full.
// onepass: the one-encoder-pass decoder with the given window floor and margin (margin -1: full).
// engine:  WhisperEngine itself, as the application calls it.
// --in-turn: (onepass) the fallback's candidates decoded one after the other, not side by side.
// --no-flash-attn: (before, onepass) whisper.cpp's attention without its fused kernel.
#include "core/AudioFormat.h"
#include "speech/OnePassDecoder.h"
#include "speech/RestrictedLanguageSampler.h"
#include "speech/WhisperEngine.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sndfile.h>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <whisper.h>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<float> readWav(const char *path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(path, SFM_READ, &info);
    if (!f || info.samplerate != AudioFormat::sampleRate || info.channels != 1) {
        std::fprintf(stderr, "orvanta-bench-latency: %s is not 16 kHz mono\n", path);
        std::exit(2);
    }
    std::vector<float> s(size_t(info.frames));
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    return s;
}

// The earlier point comes first; swapped arguments give a negative figure. Fractions of a
// millisecond are kept.
double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// One result shape for the three modes. A mode fills only what it can observe and the rest keeps
// these defaults, so encode_ms 0 in the output of "before" or "engine" means not measured, not
// instant.
struct Raw
{
    std::string text;
    std::string lang;
    double encodeMs = 0;
    int audioCtx = 0;
    float temperature = 0;
    bool runaway = false;
};

void quietLog(ggml_log_level, const char *, void *)
{}

// Detection exactly as the first engine did it: a 30 s window, SOT step, restricted sampler.
std::string detectBefore(whisper_context *ctx, whisper_state *st, const std::vector<float> &s, const QStringList &codes,
                         int threads)
{
    std::vector<RestrictedLanguageSampler::Candidate> cands;
    for (const QString &c : codes)
        cands.push_back({c, whisper_token_lang(ctx, whisper_lang_id(c.toUtf8().constData()))});
    std::vector<float> window(30 * AudioFormat::sampleRate, 0.0f);
    std::copy_n(s.begin(), std::min(s.size(), window.size()), window.begin());
    whisper_pcm_to_mel_with_state(ctx, st, window.data(), int(window.size()), threads);
    whisper_encode_with_state(ctx, st, 0, threads);
    const whisper_token sot = whisper_token_sot(ctx);
    whisper_decode_with_state(ctx, st, &sot, 1, 0, threads);
    RestrictedLanguageSampler sampler(std::move(cands));
    sampler.update({sot}, std::span<const float>(whisper_get_logits_from_state(st), size_t(whisper_n_vocab(ctx))), {});
    return sampler.chosen()->toStdString();
}

// The parameters keep the lang pointer without copying the text, so the caller's string must
// outlive the whisper_full call. runBefore passes r.lang, which does.
whisper_full_params engineParams(const char *lang, int threads)
{
    whisper_full_params p = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    p.n_threads = threads;
    p.language = lang;
    p.detect_language = false;
    // The state is reused from clip to clip; without this, text decoded earlier could be used as
    // the prompt for the next one.
    p.no_context = true;
    p.no_timestamps = true;
    p.print_progress = p.print_realtime = p.print_timestamps = p.print_special = false;
    p.suppress_blank = false;
    // Decoding starts at temperature 0 and, when a result misses the entropy or log-probability
    // threshold below, is retried at 0.2, 0.4 and so on up to 1.0. best_of matters only in those
    // retries, where tokens are sampled.
    p.temperature = 0.0f;
    p.temperature_inc = 0.2f;
    p.greedy.best_of = 5;
    p.entropy_thold = 2.4f;
    p.logprob_thold = -1.0f;
    p.no_speech_thold = 0.6f;
    p.max_initial_ts = 0.0f;
    return p;
}

// With detection on, the audio goes through the encoder at least twice: once in detectBefore, then
// again inside whisper_full, which computes its own mel. That repeated work is part of the time
// reported for this mode.
Raw runBefore(whisper_context *ctx, whisper_state *st, const std::vector<float> &s, const std::string &lang,
              const QStringList &detect, int threads)
{
    Raw r;
    r.lang = detect.isEmpty() ? lang : detectBefore(ctx, st, s, detect, threads);
    const whisper_full_params p = engineParams(r.lang.c_str(), threads);
    whisper_full_with_state(ctx, st, p, s.data(), int(s.size()));
    for (int i = 0; i < whisper_full_n_segments_from_state(st); ++i)
        r.text += whisper_full_get_segment_text_from_state(st, i);
    // engineParams leaves audio_ctx at its default, so the encoder ran on the full window.
    r.audioCtx = OnePassDecoder::fullWindow;
    return r;
}

Raw runOnePass(OnePassDecoder &dec, whisper_context *ctx, const std::vector<float> &s, const std::string &lang,
               const QStringList &detect, OnePassDecoder::Window w, bool inTurn)
{
    Raw r;
    const auto t0 = Clock::now();
    if (!dec.encode(s.data(), int(s.size()), OnePassDecoder::fittedAudioCtx(int(s.size()), w))) {
        r.text = "<encode failed>";
        return r;
    }
    r.encodeMs = ms(t0, Clock::now());
    r.audioCtx = dec.audioCtx() ? dec.audioCtx() : OnePassDecoder::fullWindow;
    r.lang = lang;
    if (!detect.isEmpty()) {
        std::vector<RestrictedLanguageSampler::Candidate> cands;
        for (const QString &c : detect)
            cands.push_back({c, whisper_token_lang(ctx, whisper_lang_id(c.toUtf8().constData()))});
        RestrictedLanguageSampler sampler(std::move(cands));
        sampler.update({whisper_token_sot(ctx)}, *dec.languageLogits(), {});
        r.lang = sampler.chosen()->toStdString();
    }
    OnePassDecoder::Options options;
    options.batchCandidates = !inTurn;
    const auto text = dec.transcribe(whisper_token_lang(ctx, whisper_lang_id(r.lang.c_str())), options);
    if (!text) {
        r.text = "<decode failed>";
        return r;
    }
    r.text = text->text;
    r.temperature = text->temperature;
    r.runaway = text->runaway;
    return r;
}

// This is a high-water mark that never goes down, in kilobytes on Linux. The reading before the
// load is the baseline; the one at the end covers loading and all the clips.
long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString model, mode = QStringLiteral("onepass");
    int threads = 2, runs = 1;
    OnePassDecoder::Window w{0, -1};
    bool windowGiven = false;
    bool freshState = false; // a new whisper_state per clip: no history between clips
    bool inTurn = false;
    bool flashAttn = true;
    QStringList detect;
    std::vector<std::pair<std::string, std::string>> clips; // path, language
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--model"))
            model = next();
        else if (a == QLatin1String("--threads"))
            threads = next().toInt();
        else if (a == QLatin1String("--mode"))
            mode = next();
        else if (a == QLatin1String("--floor"))
            w.floor = next().toInt(), windowGiven = true;
        else if (a == QLatin1String("--margin"))
            w.margin = next().toInt(), windowGiven = true;
        else if (a == QLatin1String("--detect"))
            detect = next().split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--fresh-state"))
            freshState = true;
        else if (a == QLatin1String("--in-turn"))
            inTurn = true;
        else if (a == QLatin1String("--no-flash-attn"))
            flashAttn = false;
        else if (a == QLatin1String("--runs"))
            runs = std::max(1, next().toInt());
        else {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            clips.emplace_back((eq < 0 ? a : a.left(eq)).toStdString(),
                               eq < 0 ? std::string("en") : a.mid(eq + 1).toStdString());
        }
    }
    if (model.isEmpty() || clips.empty()) {
        std::fprintf(stderr, "usage: orvanta-bench-latency --model FILE --mode before|onepass|engine WAV[=LANG]...\n");
        return 2;
    }
    whisper_log_set(quietLog, nullptr);
    const long rssBefore = peakRssKb();

    const auto tl = Clock::now();
    whisper_context *ctx = nullptr;
    whisper_state *st = nullptr;
    std::unique_ptr<WhisperEngine> engine;
    std::unique_ptr<OnePassDecoder> onePass; // kept: it owns the fitted windows' state
    if (mode == QLatin1String("engine")) {
        engine = std::make_unique<WhisperEngine>(threads);
        auto loaded = engine->load(model, 1);
        loaded.waitForFinished();
        if (!loaded.result()) {
            std::fprintf(stderr, "orvanta-bench-latency: %s\n", qPrintable(loaded.result().error().description()));
            return 1;
        }
    } else {
        whisper_context_params cp = whisper_context_default_params();
        cp.use_gpu = false;
        cp.flash_attn = flashAttn;
        ctx = whisper_init_from_file_with_params_no_state(model.toLocal8Bit().constData(), cp);
        st = ctx ? whisper_init_state(ctx) : nullptr;
        if (!st)
            return 1;
        if (!windowGiven)
            w = OnePassDecoder::windowFor(ctx);
    }
    const double loadMs = ms(tl, Clock::now());

    for (const auto &[path, lang] : clips) {
        const std::vector<float> s = readWav(path.c_str());
        if (freshState && st) {
            onePass.reset();
            whisper_free_state(st);
            st = whisper_init_state(ctx);
        }
        for (int run = 0; run < runs; ++run) {
            Raw r;
            const auto t0 = Clock::now();
            if (engine) {
                std::string code = lang;
                if (!detect.isEmpty()) {
                    auto d = engine->detectLanguage(s, detect);
                    d.waitForFinished();
                    code = d.result() ? d.result()->code.toStdString() : std::string("?");
                }
                auto t = engine->transcribe(s, QString::fromStdString(code));
                t.waitForFinished();
                r.lang = code;
                r.text = t.result() ? t.result()->text.toStdString()
                                    : "<" + t.result().error().description().toStdString() + ">";
            } else if (mode == QLatin1String("before")) {
                r = runBefore(ctx, st, s, lang, detect, threads);
            } else {
                if (!onePass)
                    onePass = std::make_unique<OnePassDecoder>(ctx, st, threads);
                r = runOnePass(*onePass, ctx, s, lang, detect, w, inTurn);
            }
            const double total = ms(t0, Clock::now());
            QJsonObject o{{QStringLiteral("clip"), QString::fromStdString(path)},
                          {QStringLiteral("run"), run},
                          {QStringLiteral("ms"), total},
                          {QStringLiteral("encode_ms"), r.encodeMs},
                          {QStringLiteral("audio_ctx"), r.audioCtx},
                          {QStringLiteral("temperature"), double(r.temperature)},
                          {QStringLiteral("runaway"), r.runaway},
                          {QStringLiteral("lang"), QString::fromStdString(r.lang)},
                          {QStringLiteral("text"), QString::fromStdString(r.text).trimmed()}};
            std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
            std::fflush(stdout);
        }
    }
    QJsonObject end{{QStringLiteral("load_ms"), loadMs},
                    {QStringLiteral("rss_before_load_kb"), double(rssBefore)},
                    {QStringLiteral("peak_rss_kb"), double(peakRssKb())},
                    {QStringLiteral("threads"), threads}};
    std::printf("%s\n", QJsonDocument(end).toJson(QJsonDocument::Compact).constData());
    engine.reset();
    onePass.reset();
    if (st)
        whisper_free_state(st);
    if (ctx)
        whisper_free(ctx);
    return 0;
}
