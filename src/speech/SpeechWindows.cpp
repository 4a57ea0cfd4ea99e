#include "speech/SpeechWindows.h"

#include <algorithm>

std::vector<SampleSpan> speechWindows(const std::vector<SampleSpan> &speech, size_t total, SpeechWindowRules rules)
{
    std::vector<SampleSpan> windows;
    if (speech.empty() || total == 0 || rules.maximum == 0)
        return windows;
    const size_t last = std::min(total, speech.back().end + rules.pad);
    size_t start = speech.front().begin > rules.pad ? speech.front().begin - rules.pad : 0;
    if (start >= last)
        return windows;

    while (last - start > rules.maximum) {
        const size_t limit = start + rules.maximum;
        // The latest pause that begins inside this window: cut in its middle, or where the
        // window is full when the middle lies beyond.
        size_t cut = limit; // no pause: one stretch of speech longer than a window
        for (size_t k = speech.size() - 1; k-- > 0;) {
            const size_t pauseBegin = speech[k].end;
            const size_t pauseEnd = speech[k + 1].begin;
            if (pauseBegin >= limit || pauseBegin <= start)
                continue;
            cut = std::min(pauseBegin + (pauseEnd - pauseBegin) / 2, limit);
            break;
        }
        windows.push_back({start, cut});
        start = cut;
    }
    windows.push_back({start, last});
    return windows;
}
