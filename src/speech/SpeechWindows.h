#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// Where a recording is decoded: windows of samples cut from the speech probabilities of
// voice-activity detection, one per frame of 512 samples.
struct SampleSpan
{
    size_t begin = 0;
    size_t end = 0; // one past the last sample
    size_t size() const { return end - begin; }
    bool operator==(const SampleSpan &) const = default;
};

// The samples of one window.
inline std::vector<float> samplesIn(const std::vector<float> &samples, SampleSpan span)
{
    return {samples.begin() + std::ptrdiff_t(span.begin), samples.begin() + std::ptrdiff_t(span.end)};
}

struct SpeechCutRules
{
    static constexpr size_t frame = 512; // samples per probability
    float speech = 0.5f;                 // a frame at or above is speech
    float silence = 0.35f;               // a frame below is silence
    int pauseFrames = 10;                // a pause: 320 ms of silence
    int cutIntoPause = 10;               // a window ends 320 ms into its pause (after its pad)
    int minimumSpeechFrames = 8;         // 256 ms of speech make a window worth decoding
    // A window ends at the first pause after 25 s: shorter windows cost whisper words at their
    // edges and the language detected on the first one, and a recording of up to 30 s often
    // stays one window.
    int minimumFrames = 781;
    int maximumFrames = 937;       // a window never outgrows the model's 30 s
    int hardCutSearchFrames = 156; // without a pause: the quietest frame of its last 5 s
    size_t pad = 4000;             // samples kept around the speech of a window (0.25 s)
    // At the end, a last window longer than 10 s whose start up to a pause was already decoded
    // ends at that pause: the user waits only for what was said after it.
    int splitAtEndFrames = 313;
};

// Cuts a recording into windows as its probabilities arrive. A window closes at the first pause
// after it reached the minimum length, or at its quietest frame when it reaches the maximum, so a
// closed window depends only on the audio up to its end: cutting while the user speaks and
// cutting the whole recording after release give the same windows. Each window is trimmed to its
// speech and a pad; a window with too little speech is dropped (nothing is decoded for a cough,
// a click or a fan).
class SpeechCutter
{
public:
    explicit SpeechCutter(SpeechCutRules rules = {})
        : m_rules(rules)
    {}

    // The probabilities of the next frames; returns the windows they closed.
    std::vector<SampleSpan> add(std::span<const float> probabilities);
    // The recording ended after `total` samples: its last window, when it holds speech.
    std::optional<SampleSpan> finish(size_t total);
    // The same, knowing that `decoded`, a window settled() gave earlier, has its text: the last
    // window, or that one and the window of the speech after it (see splitAtEndFrames).
    std::vector<SampleSpan> finish(size_t total, std::optional<SampleSpan> decoded);
    // Whether finish(total, decoded) would end the last window at decoded's pause.
    bool cutsAt(SampleSpan decoded, size_t total) const;
    // The same rule for the window add() closed last, when the recording ends while it is
    // being decoded: decoded and the window of the speech after it, or nothing when that
    // window cannot be cut at decoded's pause.
    std::vector<SampleSpan> cutClosedAt(SampleSpan decoded, SampleSpan closed) const;
    // The window finish() would give now, when the open window's speech ended long enough ago
    // that more silence cannot change it (its pad is heard): what a pause may leave as the last.
    std::optional<SampleSpan> settled(size_t total) const;

    // Every window of a whole recording.
    static std::vector<SampleSpan> windows(std::span<const float> probabilities, size_t total,
                                           SpeechCutRules rules = {});

private:
    std::optional<SampleSpan> close(size_t endFrame, size_t endSample) const;
    std::optional<SampleSpan> close(size_t startFrame, size_t endFrame, size_t endSample) const;
    // The window of frames [startFrame, endFrame) ended at decoded's pause: decoded, and the
    // window of the speech after it when there is some; nothing when it may not end there.
    std::vector<SampleSpan> splitAt(SampleSpan decoded, size_t startFrame, size_t endFrame, size_t endSample) const;

    SpeechCutRules m_rules;
    std::vector<float> m_probabilities;
    size_t m_start = 0; // first frame of the open window
    struct Closed
    {
        SampleSpan window;
        size_t startFrame = 0;
        size_t endFrame = 0;
    };
    std::optional<Closed> m_closed; // the window add() closed last
    int m_silentRun = 0;
};
