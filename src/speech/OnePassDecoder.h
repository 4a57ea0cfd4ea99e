#pragma once

#include "core/AudioFormat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct whisper_context;
struct whisper_state;

// One encoder pass per recording of one window (30 s at most): the encoder output that the
// language step reads also serves the transcription, which whisper_full would encode again. The
// decoding replays whisper_full's greedy path for one window without timestamps: the same
// suppressed tokens, temperature fallback with best-of at T > 0, entropy, log-probability and
// no-speech thresholds. The encoder window can be fitted to the recording (audio_ctx).
//
// Fitted windows run on a second whisper_state of their own, in whole blocks of 256 positions:
// with flash attention whisper.cpp reads each layer's cross-attention keys up to the next
// multiple of 256 without a mask, so a state that ran another window size would feed stale
// keys into later passes. The full window stays on the engine's state, which never sees another
// size.
class OnePassDecoder
{
public:
    static constexpr int sampleRate = AudioFormat::sampleRate;
    static constexpr int maximumSamples = 30 * sampleRate;
    static constexpr int fullWindow = 1500; // encoder positions of 30 s, 20 ms each

    // The fitted window: the recording's positions plus a margin, never under the floor, rounded
    // up to a multiple of 256; fullWindow when that reaches it or margin < 0.
    struct Window
    {
        int floor = 0;
        int margin = -1;
    };
    // The measured choice for a loaded model, told apart by its encoder's shape; a model not
    // measured keeps the full window.
    static Window windowFor(whisper_context *ctx);
    static Window windowFor(int mels, int encoderLayers, int encoderState);
    static int fittedAudioCtx(int sampleCount, Window w);

    struct Options
    {
        float temperature = 0.0f;
        float temperatureIncrement = 0.2f;
        int bestOf = 5;
        float entropyThreshold = 2.4f;
        float logProbThreshold = -1.0f;
        float noSpeechThreshold = 0.6f;
        // The candidates of a fallback round decoded side by side over one copy of the prompt
        // (when the whisper.cpp build can), else one after the other.
        bool batchCandidates = true;
    };

    struct Candidate
    {
        std::string text;
        int tokens = 0; // the decoded tokens, end of text included
        double avgLogProb = 0;
        bool failed = false; // never ended, or too repetitive
    };

    struct Text
    {
        std::string text;      // raw, as whisper_full's segment text
        float temperature = 0; // of the decoding that was kept
        double avgLogProb = 0;
        float noSpeechProb = 0;
        bool noSpeech = false; // dropped as silence, text empty
        bool runaway = false;  // every decoding failed; a repeated tail was cut
        // The candidates of the kept decoding, in order, and the one chosen.
        std::vector<Candidate> candidates;
        int chosen = 0;
    };

    // Whether this build can decode candidates side by side.
    static bool canBatchCandidates();

    // aborted: asked between the steps of a pass; true stops it (the pass then fails).
    OnePassDecoder(whisper_context *ctx, whisper_state *state, int threads, std::function<bool()> aborted = {});
    ~OnePassDecoder();
    OnePassDecoder(const OnePassDecoder &) = delete;
    OnePassDecoder &operator=(const OnePassDecoder &) = delete;

    // Mel spectrogram and encoder over the recording's window (sampleCount <= maximumSamples);
    // audioCtx 0 or fullWindow = the model's full window.
    bool encode(const float *samples, int sampleCount, int audioCtx);
    // The engine's state was used by another path: its encoder output is no longer ours.
    void forget();
    // The engine's entry: encodes with the model's window unless these very samples are the ones
    // encoded last, so that the language step and the transcription of a recording share a pass.
    bool encodeOnce(const std::vector<float> &samples);
    bool encoded() const { return m_encoded; }
    int audioCtx() const { return m_audioCtx; }
    // Encoder passes started since construction.
    int passes() const { return m_passes; }

    // The logits of the step after the start-of-transcript token (the language position),
    // computed once per encode.
    std::optional<std::span<const float>> languageLogits();

    // Decodes the text in the language whose token is given, and releases the pass. Empty
    // optional: decoder failure or abort.
    std::optional<Text> transcribe(int languageToken, const Options &options);

    // The most tokens a decoding of sampleCount samples may take before it counts as a loop:
    // far more than anyone says in that time, and never more than the model's own limit (224
    // for 30 s), so that a runaway on a short window costs little.
    static int tokenLimit(int sampleCount, int modelLimit);

    // Whether the tokens end with one phrase three times or more back to back, over 24 tokens
    // or more: "no, no, no" is speech, a sentence said three times over is a decoding loop,
    // stopped as soon as it shows (the other candidates of its round wait for the longest).
    static bool endsInLoop(std::span<const int32_t> tokens);

    // Cuts a tail that repeats one phrase three or more times down to its first occurrence.
    // Returns the new length.
    static size_t collapseRepeatedTail(const std::vector<int32_t> &tokens);

private:
    struct Decoder;
    struct Sampler;
    bool decodeInTurn(std::vector<Decoder> &decoders, int count, Sampler &sampler);
    bool decodeTogether(std::vector<Decoder> &decoders, int count, Sampler &sampler);
    bool setAudioCtx(whisper_state *state, int audioCtx);
    bool aborted() const { return m_aborted && m_aborted(); }

    whisper_context *m_ctx;
    whisper_state *m_state;            // the engine's: full window only
    whisper_state *m_fitted = nullptr; // ours: fitted windows only
    whisper_state *m_active = nullptr;
    int m_threads;
    std::function<bool()> m_aborted;
    bool m_encoded = false;
    int m_audioCtx = 0;
    std::vector<float> m_sotLogits;
    int m_samples = 0; // of the encoded recording
    int m_passes = 0;
    size_t m_encodedSize = 0;
    size_t m_encodedHash = 0;
};
