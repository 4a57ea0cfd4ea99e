#pragma once

#include "speech/SpeechWindows.h"
#include "speech/Transcribing.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class EngineModel;

struct LanguageDetection
{
    QString code;
    QMap<QString, float> probabilities; // empty when no detection pass ran
};

// Which of the spoken languages a recording is in: the model's language tokens, restricted to
// those codes, after one encoder pass. No pass is run when the answer is known without one (no
// codes, one usable code, an English-only model, silence).
class LanguageDetector
{
public:
    // What the engine already knows of a whole recording.
    struct Known
    {
        // Set when a live session with the same choice heard it all: what it detected (none
        // when it heard no speech).
        std::optional<std::optional<LanguageDetection>> heardLive;
        // Its voice windows (EngineVoiceActivity::windowsOf), asked only when needed; empty
        // optional without the voice-activity model.
        std::function<std::optional<std::vector<SampleSpan>>()> windows;
    };

    explicit LanguageDetector(EngineModel &model)
        : m_model(model)
    {}

    // A whole recording, heard in its first voice window; without the voice-activity model,
    // the energy test, then its first 30 s.
    Expected<LanguageDetection, TranscriptionError> detect(const std::vector<float> &samples, const QStringList &codes,
                                                           const Known &known);
    // One window of a recording, heard as it is: its encoder pass serves the decoding that follows.
    Expected<LanguageDetection, TranscriptionError> detectWindow(const std::vector<float> &window,
                                                                 const QStringList &codes);

private:
    Expected<LanguageDetection, TranscriptionError> detectIn(const std::vector<float> &samples,
                                                             const QStringList &codes, const Known *known);

    EngineModel &m_model;
};
