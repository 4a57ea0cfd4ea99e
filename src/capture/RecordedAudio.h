#pragma once

#include "core/AudioFormat.h"

#include <vector>

// A finished recording: mono 32-bit float samples at 16 kHz.
struct RecordedAudio
{
    static constexpr double sampleRate = AudioFormat::sampleRate;
    std::vector<float> samples;
    // Ended by the longest recording taken rather than by the user: what was said after is lost.
    bool cutAtLimit = false;
    double duration() const { return double(samples.size()) / sampleRate; }
};
