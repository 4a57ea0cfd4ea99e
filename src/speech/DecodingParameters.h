#pragma once

#include <atomic>
#include <whisper.h>

// whisper.cpp's parameters for a recording decoded by whisper_full in its own 30-second windows
// (no voice-activity model, longer than one window): greedy with five temperature fallbacks,
// each window on its own, never primed by the one before, in the given language, no timestamps.
// abort: whisper.cpp stops at its next step once it is set.
whisper_full_params wholeRecordingParameters(int threads, const char *language, std::atomic<bool> *abort);
