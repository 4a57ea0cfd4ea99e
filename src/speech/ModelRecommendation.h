#pragma once

#include "speech/WhisperModel.h"

#include <QString>

// The catalogue's model that this machine runs push-to-talk with, a 5 s dictation in about
// 1.5 s, and why. Large v3 Turbo needs a GPU for that (on two CPU cores it takes 10 to 15 s);
// Small, with the encoder window fitted to the dictation, stays near 1 s on the CPU. The stored
// default is left alone: this only labels a choice.
struct ModelRecommendation
{
    WhisperModel model;
    QString reason;

    // gpu: the GPU the engine would use (engineGpuDevice), empty for none.
    static ModelRecommendation forMachine(const QString &gpu);
    // For this machine.
    static ModelRecommendation here();
};
