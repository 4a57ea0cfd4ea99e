#pragma once

#include "speech/EngineKernels.h"
#include "speech/OnePassDecoder.h"
#include "speech/SpeechWindows.h"
#include "speech/Transcribing.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct whisper_context;
struct whisper_state;

// The model the speech engine runs, on its thread only: checked and loaded from its file on the
// GPU or the CPU, replaced only by a newer generation, moved to the CPU for good when a call
// fails on the GPU. Holds the one-pass decoder bound to it and counts the encoder passes.
class EngineModel
{
public:
    // aborted: asked between the steps of every decoding.
    EngineModel(int threads, std::function<bool()> aborted);
    ~EngineModel();
    EngineModel(const EngineModel &) = delete;
    EngineModel &operator=(const EngineModel &) = delete;

    // Installs the file unless a newer generation is installed already; the value says whether
    // it was installed. Automatic tries the GPU first, then the CPU.
    Expected<bool, TranscriptionError> load(const QString &path, int generation, SpeechDevice device);

    bool isLoaded() const { return m_ctx != nullptr; }
    whisper_context *context() const { return m_ctx; }
    whisper_state *state() const { return m_state; }
    // Bound to the installed instance; only while isLoaded().
    OnePassDecoder &onePass() { return *m_onePass; }
    int threads() const { return m_threads; }
    bool aborted() const { return m_aborted(); }

    // The GPU's description, empty for the CPU.
    QString device() const { return m_gpu; }
    int installedGeneration() const { return m_installedGeneration; }
    int encoderPasses() const;
    // An encoder pass run outside the one-pass decoder (whisper_full, long detection).
    void countDirectPass() { ++m_directPasses; }

    // Called each time an instance replaces the one before.
    std::function<void()> replaced;

    // One window's raw text in that language; empty when the decoder failed or was stopped.
    std::optional<QString> decodeWindow(const std::vector<float> &samples, SampleSpan window, const QString &language);

    // After a call failed with this error: true when it ran on the GPU and the model now runs
    // on the CPU, where the call is worth running again (never for bad samples or a stop).
    bool fallBackToCpu(const TranscriptionError &error, const std::vector<float> &samples);

private:
    void install(whisper_context *ctx, whisper_state *state, const QString &path, const QString &gpu);

    int m_threads;
    std::function<bool()> m_aborted;
    whisper_context *m_ctx = nullptr;
    whisper_state *m_state = nullptr;
    std::optional<OnePassDecoder> m_onePass; // bound to m_ctx and m_state
    int m_installedGeneration = 0;
    QString m_path;          // of the installed model
    QString m_gpu;           // the device it runs on, empty for the CPU
    int m_directPasses = 0;  // outside the one-pass decoder
    int m_retiredPasses = 0; // of the decoders of models replaced since
};
