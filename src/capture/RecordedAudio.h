#pragma once

#include "core/AudioFormat.h"

#include <vector>

// A finished recording: mono 32-bit float samples at 16 kHz.
struct RecordedAudio
{
    static constexpr double sampleRate = AudioFormat::sampleRate;
    std::vector<float> samples;
    double duration() const { return double(samples.size()) / sampleRate; }
};
