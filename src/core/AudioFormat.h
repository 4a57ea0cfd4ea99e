#pragma once

#include <algorithm>
#include <cmath>

// The audio every subsystem hands on: mono 32-bit float samples at one rate, and the longest
// recording the program takes.
namespace AudioFormat {

inline constexpr int sampleRate = 16000;
inline constexpr double maximumSeconds = 120.0;

// The one rule for a sample where audio enters the program (microphone, files): a number in
// [-1, 1]. NaN becomes silence and anything louder is clipped, so that one wild value cannot
// flatten the whole spectrogram of a dictation (or overflow the model's activations).
// Applied before a resampler, which would smear a NaN or a huge value over its whole filter, and
// after it, whose ringing can take clipped samples past full scale.
inline float saneSample(float sample)
{
    return std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

} // namespace AudioFormat
