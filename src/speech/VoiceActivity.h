#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct whisper_vad_context;

// whisper.cpp's voice-activity detection with the Silero model that ships with the program: a
// speech probability for every frame of 512 samples (32 ms). Used on the speech engine's thread
// only.
class VoiceActivity
{
public:
    static constexpr int frameSamples = 512;
    static constexpr const char *fileName = "ggml-silero-v6.bin";

    // Where the model is: ORVANTA_VAD_MODEL when set (empty: none), else beside the program
    // (../share/orvanta) or in the data folders. Empty when it is nowhere.
    static QString modelPath();

    // Empty when the file cannot be loaded.
    static std::unique_ptr<VoiceActivity> load(const QString &path, int threads);
    ~VoiceActivity();
    VoiceActivity(const VoiceActivity &) = delete;
    VoiceActivity &operator=(const VoiceActivity &) = delete;

    // One probability per frame, the last frame padded with zeros. Empty optional on failure.
    std::optional<std::vector<float>> probabilities(const float *samples, size_t count);
    // The same for the frames that follow the ones given before, the model's state carried on
    // (probabilities of a recording given in pieces of whole frames equal those of the whole).
    std::optional<std::vector<float>> moreProbabilities(const float *samples, size_t count);
    // Forgets the state carried by moreProbabilities.
    void reset();

private:
    explicit VoiceActivity(whisper_vad_context *ctx)
        : m_ctx(ctx)
    {}
    whisper_vad_context *m_ctx;
};
