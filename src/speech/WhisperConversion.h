#pragma once

#include "core/Expected.h"
#include "speech/ModelFileCheck.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// The weight type of a converted model's matrices. Norms, biases, positional embeddings and the
// convolution kernels keep the types whisper.cpp expects whatever the choice (f32 and f16), as
// its own quantiser leaves them.
enum class WhisperWeightType { F16, Q8_0, Q5_0, Q5_1, Q4_0 };

// "f16", "q8_0", "q5_0", "q5_1", "q4_0".
QString whisperWeightTypeName(WhisperWeightType type);
std::optional<WhisperWeightType> whisperWeightTypeFromName(QStringView name);

struct ConversionError
{
    QString message; // user-facing, translated
};

// True when the folder holds a Whisper model in the model hub's layout: config.json and
// model.safetensors (vocab.json and added_tokens.json are checked when converting).
bool isHubWhisperFolder(const QString &folder);

// Converts a Whisper model in the model hub's layout (config.json, vocab.json, added_tokens.json,
// model.safetensors) into the ggml file whisper.cpp loads, with the matrices in the given type
// (quantised by ggml's own quantiser). Synchronous: call it off the main thread. progress gets the
// fraction done and returns false to stop, which ends in a ConversionError. Writes
// outFile + ".partial", loads it once with whisper.cpp (CPU only) as a check, then renames it to
// outFile; on any error nothing is left behind and an existing outFile is untouched.
Expected<ModelFileInfo, ConversionError> convertHubWhisperModel(const QString &hubFolder, const QString &outFile,
                                                                WhisperWeightType type,
                                                                const std::function<bool(double)> &progress);
