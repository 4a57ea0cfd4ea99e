#pragma once

#include <cstddef>
#include <vector>

// Where a recording is decoded: the stretches of speech that voice-activity detection found, in
// samples, grouped into windows that the model decodes one at a time.
struct SampleSpan
{
    size_t begin = 0;
    size_t end = 0; // one past the last sample
    size_t size() const { return end - begin; }
    bool operator==(const SampleSpan &) const = default;
};

struct SpeechWindowRules
{
    size_t pad = 4000;           // kept before the first and after the last speech (0.25 s)
    size_t maximum = 30 * 16000; // the model's window
};

// Windows over the speech, in order: silence before the first and after the last speech is cut
// away (keeping `pad` of it), and a longer recording is cut in the middle of a pause into windows
// of at most `maximum` samples. A window ends in a pause, never inside speech, unless one stretch
// of speech is longer than a whole window (then it is cut where that window is full).
// speech: sorted, non-overlapping spans of [0, total). No speech gives no window.
std::vector<SampleSpan> speechWindows(const std::vector<SampleSpan> &speech, size_t total,
                                      SpeechWindowRules rules = {});
