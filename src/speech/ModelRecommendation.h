#pragma once

#include "speech/WhisperModel.h"

#include <QString>

// The catalogue's model that this machine runs push-to-talk with, a 5 s dictation in about
// 1.5 s, and why. With a GPU that is Large v3 Turbo. Without one, a short measurement of the
// engine's matrix kernels on this CPU estimates each model's time for such a dictation (work
// measured once with the engine on a reference machine, divided by this machine's speed): Turbo
// when the CPU runs it in that time, else Small. The stored default is left alone: this only
// labels a choice.
struct ModelRecommendation
{
    WhisperModel model;
    QString reason;

    // gpu: the GPU the engine would use (engineGpuDevice), empty for none. cpuGflops: the CPU's
    // measured matrix speed (measureCpuGflops), used when there is no GPU.
    static ModelRecommendation forMachine(const QString &gpu, double cpuGflops);
    // For this machine: the GPU's presence, else the measurement (about a fifth of a second).
    static ModelRecommendation here();

    // The engine's time for a 5 s dictation with language detection on a CPU of that speed (ms).
    static double estimatedMs(WhisperModel model, double cpuGflops);
    // Billions of operations per second of the engine's CPU kernels on a layer-sized product of
    // q5_0 weights, with the engine's thread count; 0 when it could not run.
    static double measureCpuGflops(int threads);
};
