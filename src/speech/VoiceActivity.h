#pragma once

#include "speech/SpeechWindows.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct whisper_vad_context;

// whisper.cpp's voice-activity detection with the Silero model that ships with the program: a
// speech probability for every frame of 512 samples (32 ms), and the stretches of speech.
// Used on the speech engine's thread only.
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
    // Sorted stretches of speech, with whisper.cpp's rules (threshold 0.5, at least 250 ms of
    // speech, pauses from 100 ms, 30 ms of padding). Empty optional on failure.
    std::optional<std::vector<SampleSpan>> speech(const float *samples, size_t count);

private:
    explicit VoiceActivity(whisper_vad_context *ctx)
        : m_ctx(ctx)
    {}
    whisper_vad_context *m_ctx;
};
