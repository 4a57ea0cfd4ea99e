#pragma once

#include "core/Expected.h"
#include "speech/ModelFileCheck.h"

#include <QString>

#include <functional>

enum class WhisperWeightType { F16, Q8_0, Q5_0, Q5_1, Q4_0 };

struct ConversionError
{
    QString message;
};

// Converts a folder in the hub's layout (config.json, vocab.json, added_tokens.json,
// model.safetensors) to a whisper.cpp ggml file. progress gets 0 to 1; returning false cancels.
Expected<ModelFileInfo, ConversionError> convertHubWhisperModel(const QString &hubFolder, const QString &outFile,
                                                               WhisperWeightType type,
                                                               const std::function<bool(double)> &progress);
