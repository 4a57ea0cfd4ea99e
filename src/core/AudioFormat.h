#pragma once

// The audio every subsystem hands on: mono 32-bit float samples at one rate, and the longest
// recording the program takes.
namespace AudioFormat {

inline constexpr int sampleRate = 16000;
inline constexpr double maximumSeconds = 120.0;

} // namespace AudioFormat
