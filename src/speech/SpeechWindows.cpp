/*
 * Cuts a stream of per-frame speech probabilities into sample ranges. add() appends to a history
 * kept for the whole recording, so frame numbers are absolute, and moves the start of the open
 * window to each cut; finish() closes what remains. The ranges are computed by close(), which
 * trims frames to their speech. settled() previews the last window without changing state, and its
 * result can later be handed to finish(), cutsAt() or cutClosedAt(), which test through splitAt()
 * whether the window may end there.
 */
#include "speech/SpeechWindows.h"

#include <algorithm>

std::vector<SampleSpan> SpeechCutter::add(std::span<const float> probabilities)
{
    std::vector<SampleSpan> closed;
    for (const float p : probabilities) {
        m_probabilities.push_back(p);
        const size_t i = m_probabilities.size() - 1;
        // A value between the two thresholds is neither speech nor silence, yet it ends a silent
        // run.
        m_silentRun = p < m_rules.silence ? m_silentRun + 1 : 0;
        const size_t length = i + 1 - m_start;
        size_t cut = 0;
        if (m_silentRun >= m_rules.pauseFrames && length >= size_t(m_rules.minimumFrames)) {
            // Silence may have begun well before the minimum length was reached: if it starts at
            // frame 760 of a window from 0, the run is 21 at i = 780 and the cut is 781 - 11 =
            // 770.
            cut = std::max(i + 1 - size_t(m_silentRun - m_rules.cutIntoPause), m_start + 1);
        } else if (length == size_t(m_rules.maximumFrames)) {
            const size_t from = i + 1 - size_t(m_rules.hardCutSearchFrames);
            cut = size_t(std::min_element(m_probabilities.begin() + std::ptrdiff_t(from), m_probabilities.end()) -
                         m_probabilities.begin());
            cut = std::max(cut, m_start + 1);
        }
        if (cut == 0)
            continue;
        // A window with too little speech is not reported, but the start still moves past it and
        // m_closed keeps the earlier one.
        if (auto w = close(cut, cut * SpeechCutRules::frame)) {
            closed.push_back(*w);
            m_closed = {*w, m_start, cut};
        }
        m_start = cut;
        // Frames after the cut that were already seen belong to the next window.
        m_silentRun = 0;
        for (size_t k = cut; k < m_probabilities.size(); ++k)
            m_silentRun = m_probabilities[k] < m_rules.silence ? m_silentRun + 1 : 0;
    }
    return closed;
}

std::optional<SampleSpan> SpeechCutter::finish(size_t total)
{
    auto last = close(m_probabilities.size(), total);
    m_start = m_probabilities.size();
    m_silentRun = 0;
    return last;
}

std::vector<SampleSpan> SpeechCutter::finish(size_t total, std::optional<SampleSpan> decoded)
{
    // When decoded cannot end the window, the state is untouched and the plain finish below
    // applies.
    if (decoded) {
        auto last = splitAt(*decoded, m_start, m_probabilities.size(), total);
        if (!last.empty()) {
            m_start = m_probabilities.size();
            m_silentRun = 0;
            return last;
        }
    }
    const auto last = finish(total);
    return last ? std::vector{*last} : std::vector<SampleSpan>{};
}

bool SpeechCutter::cutsAt(SampleSpan decoded, size_t total) const
{
    return !splitAt(decoded, m_start, m_probabilities.size(), total).empty();
}

std::vector<SampleSpan> SpeechCutter::cutClosedAt(SampleSpan decoded, SampleSpan closed) const
{
    if (!m_closed || m_closed->window != closed)
        return {};
    return splitAt(decoded, m_closed->startFrame, m_closed->endFrame, m_closed->endFrame * SpeechCutRules::frame);
}

std::vector<SampleSpan> SpeechCutter::splitAt(SampleSpan decoded, size_t startFrame, size_t endFrame,
                                              size_t endSample) const
{
    // The frame where decoded's pad ends: the same window comes back when the window is cut
    // there, since the probabilities of frames already heard never change.
    const size_t cut = (decoded.end + SpeechCutRules::frame - 1) / SpeechCutRules::frame;
    // With speech last heard in frame 99, decoded ends at 100 * 512 + 4000 = 55200 and the cut is
    // frame 108. It must lie inside the window, which must be longer than splitAtEndFrames.
    if (cut <= startFrame || cut >= endFrame ||
        endSample <= (startFrame + size_t(m_rules.splitAtEndFrames)) * SpeechCutRules::frame)
        return {};
    // Speech too short for a window of its own stays in the window rather than being dropped.
    const auto after =
        std::count_if(m_probabilities.begin() + std::ptrdiff_t(cut), m_probabilities.begin() + std::ptrdiff_t(endFrame),
                      [this](float p) { return p >= m_rules.speech; });
    // Recomputing the window up to the cut checks that decoded has this window's start and that
    // its end still follows the last speech before the cut.
    if ((after != 0 && after < m_rules.minimumSpeechFrames) ||
        close(startFrame, cut, cut * SpeechCutRules::frame) != decoded)
        return {};
    std::vector<SampleSpan> windows{decoded};
    if (const auto tail = close(cut, endFrame, endSample))
        windows.push_back(*tail);
    return windows;
}

std::optional<SampleSpan> SpeechCutter::settled(size_t total) const
{
    const auto w = close(m_probabilities.size(), total);
    // Its end is the pad after its last speech, not the recording's end.
    if (!w || w->end + SpeechCutRules::frame > total || m_silentRun == 0)
        return std::nullopt;
    return w;
}

std::optional<SampleSpan> SpeechCutter::close(size_t endFrame, size_t endSample) const
{
    return close(m_start, endFrame, endSample);
}

std::optional<SampleSpan> SpeechCutter::close(size_t startFrame, size_t endFrame, size_t endSample) const
{
    const size_t frame = SpeechCutRules::frame;
    int speech = 0;
    size_t first = 0;
    size_t last = 0;
    for (size_t k = startFrame; k < endFrame; ++k)
        if (m_probabilities[k] >= m_rules.speech) {
            if (speech++ == 0)
                first = k;
            last = k;
        }
    if (speech < m_rules.minimumSpeechFrames)
        return std::nullopt;
    const size_t windowBegin = startFrame * frame;
    // The comparison keeps the unsigned subtraction from wrapping when speech starts within the
    // first 4000 samples; clamping to the window's own frames keeps neighbours from overlapping.
    const size_t begin = std::max(windowBegin, first * frame > m_rules.pad ? first * frame - m_rules.pad : 0);
    const size_t end = std::min(endSample, (last + 1) * frame + m_rules.pad);
    if (end <= begin)
        return std::nullopt;
    return SampleSpan{begin, end};
}

std::vector<SampleSpan> SpeechCutter::windows(std::span<const float> probabilities, size_t total, SpeechCutRules rules)
{
    SpeechCutter cutter(rules);
    std::vector<SampleSpan> all = cutter.add(probabilities);
    if (auto last = cutter.finish(total))
        all.push_back(*last);
    return all;
}
