#pragma once

#include <vector>

// A finished recording: mono 32-bit float samples at 16 kHz.
struct RecordedAudio
{
    static constexpr double sampleRate = 16000.0;
    std::vector<float> samples;
    double duration() const { return double(samples.size()) / sampleRate; }
};
