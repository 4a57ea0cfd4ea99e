#include "speech/OnePassDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string_view>
#include <whisper.h>

namespace {

constexpr float minusInfinity = -std::numeric_limits<float>::infinity();

// log_softmax as whisper.cpp computes it (float sums, so the thresholds see the same values).
void logSoftmax(const std::vector<float> &logits, std::vector<float> &logprobs)
{
    const float logitMax = *std::max_element(logits.begin(), logits.end());
    float sum = 0.0f;
    for (float l : logits)
        if (l > minusInfinity)
            sum += expf(l - logitMax);
    const float lse = logf(sum) + logitMax;
    logprobs.resize(logits.size());
    for (size_t i = 0; i < logits.size(); ++i)
        logprobs[i] = logits[i] > minusInfinity ? logits[i] - lse : minusInfinity;
}

} // namespace

struct OnePassDecoder::Decoder
{
    struct Token
    {
        int32_t id;
        float plog;
    };
    std::vector<Token> tokens;
    std::vector<int32_t> ids; // of tokens
    int resultLength = 0;
    bool completed = false;
    bool failed = false;
    double avgLogProb = -INFINITY;
    double score = -INFINITY;
    double entropy = 0;
    std::mt19937 rng;

    void reset()
    {
        tokens.clear();
        ids.clear();
        resultLength = 0;
        completed = failed = false;
        avgLogProb = score = -INFINITY;
        entropy = 0;
    }
};

// One decoding step of one candidate, the same however the candidates are scheduled.
struct OnePassDecoder::Sampler
{
    std::vector<whisper_token> prompt;
    std::vector<float> suppressed;
    int nVocab = 0;
    int nMax = 0;
    whisper_token eot = 0;
    float temperature = 0;
    std::vector<float> logits, logprobs, probs;

    // Picks the next token from the decoder's logits row. True when the candidate has ended
    // (end of text, or the length limit: a repetition loop).
    bool step(Decoder &d, const float *row, int i)
    {
        const float t = temperature;
        for (int k = 0; k < nVocab; ++k) {
            float l = row[k];
            if (t > 0.0f)
                l /= t;
            logits[size_t(k)] = suppressed[size_t(k)] < 0 ? minusInfinity : l;
        }
        logSoftmax(logits, logprobs);
        for (int k = 0; k < nVocab; ++k)
            probs[size_t(k)] = logits[size_t(k)] == minusInfinity ? 0.0f : expf(logprobs[size_t(k)]);

        int id = 0;
        if (t < 1e-6f) {
            float p = 0;
            for (int k = 0; k < nVocab; ++k)
                if (p < probs[size_t(k)]) {
                    p = probs[size_t(k)];
                    id = k;
                }
        } else {
            std::discrete_distribution<> dist(probs.begin(), probs.end());
            id = dist(d.rng);
        }
        d.tokens.push_back({id, logprobs[size_t(id)]});
        d.ids.push_back(id);

        if (id == eot) {
            d.resultLength = i + 1;
            d.completed = true;
            return true;
        }
        // A loop is stopped as soon as it shows rather than at the length limit: the other
        // candidates of its round wait for the longest one.
        if (i == nMax - 1 || endsInLoop(d.ids)) {
            d.failed = true;
            return true;
        }
        return false;
    }
};

OnePassDecoder::OnePassDecoder(whisper_context *ctx, whisper_state *state, int threads, std::function<bool()> aborted)
    : m_ctx(ctx)
    , m_state(state)
    , m_active(state)
    , m_threads(std::max(1, threads))
    , m_aborted(std::move(aborted))
{}

OnePassDecoder::~OnePassDecoder()
{
    if (m_fitted)
        whisper_free_state(m_fitted);
}

OnePassDecoder::Window OnePassDecoder::windowFor(whisper_context *ctx)
{
    return windowFor(whisper_model_n_mels(ctx), whisper_model_n_audio_layer(ctx), whisper_model_n_audio_state(ctx));
}

OnePassDecoder::Window OnePassDecoder::windowFor(int mels, int encoderLayers, int encoderState)
{
    // Chosen per model on bench/latency/window-sweep's accuracy set (espeak-ng in four languages,
    // Piper's voices, a recorded speaker; detection among en, fr, de, es) by word error rate and
    // detection against the full window, then by time.
    struct Measured
    {
        int mels, layers, state;
        Window window;
    };
    static constexpr Measured measured[] = {
        // base: a floor of 768 positions (15.4 s) and a margin of 2 s keep the word error rate
        // within 0.3 points of the full window and every detection; 512 or 256 cost 1.6 points.
        {80, 6, 512, {768, 100}},
        // small: 512 positions (10.2 s) and 2 s of margin, no worse than the full window.
        {80, 12, 768, {512, 100}},
        // large-v3-turbo (its encoder is large-v3's): 512 positions and 2 s, a third of the full
        // window's time for 5 s; every detection kept, the recorded and neural voices a little
        // better, espeak-ng's robotic ones 1.4 points worse (a few words on its shortest clips),
        // the same with any floor up to 1024.
        {128, 32, 1280, {512, 100}},
    };
    for (const Measured &m : measured)
        if (m.mels == mels && m.layers == encoderLayers && m.state == encoderState)
            return m.window;
    return {};
}

int OnePassDecoder::fittedAudioCtx(int sampleCount, Window w)
{
    if (w.margin < 0)
        return fullWindow;
    // 320 samples (20 ms) per encoder position.
    const int positions = (sampleCount + 319) / 320;
    const int blocks = (std::max({positions + w.margin, w.floor, 1}) + 255) / 256;
    return std::min(blocks * 256, fullWindow);
}

bool OnePassDecoder::setAudioCtx(whisper_state *state, int audioCtx)
{
    // The public API sets the encoder window only through whisper_full; run it on the mel
    // already in the state and stop it before its first encode.
    whisper_full_params p = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    p.n_threads = m_threads;
    p.language = "en";
    p.detect_language = false;
    p.no_context = true;
    p.no_timestamps = true;
    p.greedy.best_of = 1;
    p.print_progress = false;
    p.print_realtime = false;
    p.print_timestamps = false;
    p.audio_ctx = audioCtx >= fullWindow ? 0 : audioCtx;
    p.encoder_begin_callback = [](whisper_context *, whisper_state *, void *) { return false; };
    return whisper_full_with_state(m_ctx, state, p, nullptr, 0) == 0;
}

void OnePassDecoder::forget()
{
    if (m_active == m_state)
        m_encoded = false;
}

bool OnePassDecoder::encode(const float *samples, int sampleCount, int audioCtx)
{
    m_encoded = false;
    m_sotLogits.clear();
    if (sampleCount <= 0 || sampleCount > maximumSamples)
        return false;
    m_samples = sampleCount;
    // whisper_full ignores less than 100 ms; pad so the window trick and the encoder see 100 ms.
    std::vector<float> padded;
    if (sampleCount < sampleRate / 5) {
        padded.assign(samples, samples + sampleCount);
        padded.resize(sampleRate / 5, 0.0f);
        samples = padded.data();
        sampleCount = int(padded.size());
    }
    const bool full = audioCtx <= 0 || audioCtx >= fullWindow;
    if (!full && !m_fitted && !(m_fitted = whisper_init_state(m_ctx)))
        return false;
    m_active = full ? m_state : m_fitted;
    if (whisper_pcm_to_mel_with_state(m_ctx, m_active, samples, sampleCount, m_threads) != 0)
        return false;
    if (!full && !setAudioCtx(m_active, audioCtx))
        return false;
    if (aborted())
        return false;
    ++m_passes;
#ifdef ORVANTA_WHISPER_ABORTABLE_ENCODER
    const auto stop = [](void *self) { return static_cast<const OnePassDecoder *>(self)->aborted(); };
    if (whisper_encode_with_state_abortable(m_ctx, m_active, 0, m_threads, stop, this) != 0)
        return false;
#else
    if (whisper_encode_with_state(m_ctx, m_active, 0, m_threads) != 0)
        return false;
#endif
    m_audioCtx = full ? 0 : audioCtx;
    m_encoded = true;
    return true;
}

bool OnePassDecoder::encodeOnce(const std::vector<float> &samples)
{
    const size_t hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char *>(samples.data()), samples.size() * sizeof(float)));
    if (m_encoded && m_encodedSize == samples.size() && m_encodedHash == hash)
        return true;
    if (!encode(samples.data(), int(samples.size()), fittedAudioCtx(int(samples.size()), windowFor(m_ctx))))
        return false;
    m_encodedSize = samples.size();
    m_encodedHash = hash;
    return true;
}

std::optional<std::span<const float>> OnePassDecoder::languageLogits()
{
    if (!m_encoded)
        return std::nullopt;
    if (m_sotLogits.empty()) {
        const whisper_token sot = whisper_token_sot(m_ctx);
        if (whisper_decode_with_state(m_ctx, m_active, &sot, 1, 0, m_threads) != 0)
            return std::nullopt;
        const float *logits = whisper_get_logits_from_state(m_active);
        m_sotLogits.assign(logits, logits + whisper_n_vocab(m_ctx));
    }
    return std::span<const float>(m_sotLogits);
}

namespace {
// How many times the last `period` tokens repeat back to back at the end (1: once, no repeat).
size_t tailRepeats(std::span<const int32_t> tokens, size_t period)
{
    const size_t n = tokens.size();
    const auto last = tokens.subspan(n - period);
    size_t repeats = 1;
    while ((repeats + 1) * period <= n && std::ranges::equal(tokens.subspan(n - (repeats + 1) * period, period), last))
        ++repeats;
    return repeats;
}
} // namespace

bool OnePassDecoder::endsInLoop(std::span<const int32_t> tokens)
{
    for (size_t period = 1; period <= tokens.size() / 3; ++period)
        if (const size_t repeats = tailRepeats(tokens, period); repeats >= 3 && repeats * period >= 24)
            return true;
    return false;
}

int OnePassDecoder::tokenLimit(int sampleCount, int modelLimit)
{
    // Ten tokens a second and a few more: fast speech in a language that takes many tokens a
    // word stays under six.
    return std::clamp(16 + int(10LL * sampleCount / sampleRate), 1, modelLimit);
}

size_t OnePassDecoder::collapseRepeatedTail(const std::vector<int32_t> &tokens)
{
    const size_t n = tokens.size();
    for (size_t period = 1; period <= n / 3; ++period)
        if (const size_t repeats = tailRepeats(tokens, period); repeats >= 3)
            return n - (repeats - 1) * period;
    return n;
}

std::optional<OnePassDecoder::Text> OnePassDecoder::transcribe(int languageToken, const Options &o)
{
    auto sotLogits = languageLogits();
    if (!sotLogits)
        return std::nullopt;

    const int nVocab = whisper_n_vocab(m_ctx);
    const whisper_token eot = whisper_token_eot(m_ctx);
    const whisper_token beg = whisper_token_beg(m_ctx);

    // Probability of "no speech" at the start-of-transcript step, before any filter.
    float noSpeechProb;
    {
        std::vector<float> logprobs;
        logSoftmax(m_sotLogits, logprobs);
        noSpeechProb = expf(logprobs[size_t(whisper_token_nosp(m_ctx))]);
    }

    Sampler sampler;
    sampler.nVocab = nVocab;
    sampler.eot = eot;
    sampler.suppressed.assign(static_cast<size_t>(nVocab), 0.0f);
    std::vector<float> &suppressed = sampler.suppressed;
    for (whisper_token t :
         {whisper_token_not(m_ctx), whisper_token_sot(m_ctx), whisper_token_nosp(m_ctx), whisper_token_solm(m_ctx),
          whisper_token_translate(m_ctx), whisper_token_transcribe(m_ctx), whisper_token_prev(m_ctx)})
        suppressed[size_t(t)] = minusInfinity;
    for (int i = 0; i <= whisper_lang_max_id(); ++i)
        suppressed[size_t(whisper_token_lang(m_ctx, i))] = minusInfinity;
    for (int i = beg; i < nVocab; ++i) // no timestamps
        suppressed[size_t(i)] = minusInfinity;

    sampler.prompt = {whisper_token_sot(m_ctx), languageToken, whisper_token_transcribe(m_ctx),
                      whisper_token_not(m_ctx)};
    sampler.nMax = tokenLimit(m_samples, whisper_n_text_ctx(m_ctx) / 2 - 4);

    std::vector<float> temperatures;
    if (o.temperatureIncrement > 0.0f)
        for (float t = o.temperature; t < 1.0f + 1e-6f; t += o.temperatureIncrement)
            temperatures.push_back(t);
    else
        temperatures.push_back(o.temperature);

    const int nDecoders = std::max(1, o.bestOf);
    std::vector<Decoder> decoders(static_cast<size_t>(nDecoders));
    for (int j = 0; j < nDecoders; ++j)
        decoders[size_t(j)].rng = std::mt19937(unsigned(j));

    const auto vocabSize = static_cast<size_t>(nVocab);
    sampler.logits.resize(vocabSize);
    sampler.logprobs.resize(vocabSize);
    sampler.probs.resize(vocabSize);
    int best = 0;
    float keptTemperature = 0;
    int keptCount = 1;

    for (size_t it = 0; it < temperatures.size(); ++it) {
        const float t = temperatures[it];
        const int nCur = t > 0.0f ? nDecoders : 1;
        keptTemperature = t;
        keptCount = nCur;
        sampler.temperature = t;
        for (int j = 0; j < nCur; ++j)
            decoders[size_t(j)].reset();

        const bool together = nCur > 1 && o.batchCandidates && canBatchCandidates();
        if (!(together ? decodeTogether(decoders, nCur, sampler) : decodeInTurn(decoders, nCur, sampler)))
            return std::nullopt;

        double bestScore = -INFINITY;
        for (int j = 0; j < nCur; ++j) {
            Decoder &d = decoders[size_t(j)];
            if (d.failed)
                continue;
            d.tokens.resize(size_t(d.resultLength));
            double sum = 0;
            for (const auto &tok : d.tokens)
                sum += tok.plog;
            d.avgLogProb = d.resultLength > 0 ? sum / d.resultLength : -INFINITY;
            d.score = d.avgLogProb; // length penalty off: the sum over the length
            std::map<int32_t, int> counts;
            int cnt = 0;
            for (int i = std::max(0, d.resultLength - 32); i < d.resultLength; ++i) {
                ++counts[d.tokens[size_t(i)].id];
                ++cnt;
            }
            double entropy = 0;
            for (const auto &kv : counts) {
                const double p = kv.second / double(cnt);
                entropy -= p * std::log(p);
            }
            d.entropy = entropy;
            if (d.resultLength > 32 && d.entropy < o.entropyThreshold) {
                d.failed = true;
                continue;
            }
            if (bestScore < d.score) {
                bestScore = d.score;
                best = j;
            }
        }

        if (it + 1 != temperatures.size()) {
            const Decoder &d = decoders[size_t(best)];
            if (d.failed || (d.avgLogProb < o.logProbThreshold && noSpeechProb < o.noSpeechThreshold))
                continue;
        }
        break;
    }

    // The pass served its recording; the next dictation encodes afresh even if its samples
    // are the same.
    m_encoded = false;

    const Decoder &d = decoders[size_t(best)];
    auto textOf = [&](const Decoder &dec) {
        std::string text;
        for (const auto &tok : dec.tokens)
            if (tok.id < eot)
                text += whisper_token_to_str(m_ctx, tok.id);
        return text;
    };
    Text out;
    for (int j = 0; j < keptCount; ++j) {
        const Decoder &c = decoders[size_t(j)];
        out.candidates.push_back({textOf(c), int(c.tokens.size()), c.avgLogProb, c.failed});
    }
    out.chosen = best;
    out.temperature = keptTemperature;
    out.avgLogProb = d.avgLogProb;
    out.noSpeechProb = noSpeechProb;
    out.noSpeech = noSpeechProb > o.noSpeechThreshold && d.avgLogProb < o.logProbThreshold;
    if (out.noSpeech)
        return out;

    std::vector<int32_t> ids;
    ids.reserve(d.tokens.size());
    for (const auto &tok : d.tokens)
        if (tok.id < eot)
            ids.push_back(tok.id);
    if (d.failed) {
        // whisper_full would hand back the whole loop; keep its first round only.
        const size_t keep = collapseRepeatedTail(ids);
        out.runaway = keep < ids.size();
        ids.resize(keep);
    }
    for (int32_t id : ids)
        out.text += whisper_token_to_str(m_ctx, id);
    return out;
}

bool OnePassDecoder::canBatchCandidates()
{
#ifdef ORVANTA_WHISPER_SEQUENCES
    return true;
#else
    return false;
#endif
}

bool OnePassDecoder::decodeInTurn(std::vector<Decoder> &decoders, int count, Sampler &sampler)
{
    const auto &prompt = sampler.prompt;
    const size_t nVocab = size_t(sampler.nVocab);
    for (int j = 0; j < count; ++j) {
        Decoder &d = decoders[size_t(j)];
        if (aborted() ||
            whisper_decode_with_state(m_ctx, m_active, prompt.data(), int(prompt.size()), 0, m_threads) != 0)
            return false;
        const float *row = whisper_get_logits_from_state(m_active) + (prompt.size() - 1) * nVocab;
        for (int i = 0; !sampler.step(d, row, i); ++i) {
            const whisper_token id = d.tokens.back().id;
            if (aborted() || whisper_decode_with_state(m_ctx, m_active, &id, 1, int(prompt.size()) + i, m_threads) != 0)
                return false;
            row = whisper_get_logits_from_state(m_active);
        }
    }
    return true;
}

bool OnePassDecoder::decodeTogether(std::vector<Decoder> &decoders, int count, Sampler &sampler)
{
#ifdef ORVANTA_WHISPER_SEQUENCES
    const auto &prompt = sampler.prompt;
    const int promptSize = int(prompt.size());
    const size_t nVocab = size_t(sampler.nVocab);
    // Room for the prompt once and every candidate's tokens: candidate j is sequence j and
    // shares the prompt's cells of sequence 0.
    if (whisper_kv_self_reserve(m_ctx, m_active, promptSize + count * sampler.nMax) != 0)
        return false;
    // The next single-sequence decode (a later pass) must find only its own cells.
    struct Clear
    {
        whisper_state *state;
        ~Clear() { whisper_kv_self_seq_rm(state, -1, -1, -1); }
    } clear{m_active};
    whisper_kv_self_seq_rm(m_active, -1, -1, -1);

    if (aborted() || whisper_decode_with_state(m_ctx, m_active, prompt.data(), promptSize, 0, m_threads) != 0)
        return false;
    for (int j = 1; j < count; ++j)
        whisper_kv_self_seq_cp(m_active, 0, j, 0, promptSize);

    std::vector<whisper_token> tokens;
    std::vector<int32_t> positions, sequences;
    std::vector<int> rowOf(size_t(count), promptSize - 1); // each candidate's row in the logits
    const float *logits = whisper_get_logits_from_state(m_active);
    for (int i = 0;; ++i) {
        tokens.clear();
        positions.clear();
        sequences.clear();
        for (int j = 0; j < count; ++j) {
            Decoder &d = decoders[size_t(j)];
            if (d.completed || d.failed)
                continue;
            if (sampler.step(d, logits + size_t(rowOf[size_t(j)]) * nVocab, i))
                continue;
            rowOf[size_t(j)] = int(tokens.size());
            tokens.push_back(d.tokens.back().id);
            positions.push_back(promptSize + i);
            sequences.push_back(j);
        }
        if (tokens.empty())
            return true;
        if (aborted() || whisper_decode_seqs_with_state(m_ctx, m_active, tokens.data(), positions.data(),
                                                        sequences.data(), int(tokens.size()), m_threads) != 0)
            return false;
        logits = whisper_get_logits_from_state(m_active);
    }
#else
    (void)decoders;
    (void)count;
    (void)sampler;
    return false;
#endif
}
