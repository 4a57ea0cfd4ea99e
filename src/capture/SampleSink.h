#pragma once

#include "core/AudioFormat.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct soxr;

// The capture format as the sound server delivers it (interleaved frames).
struct CaptureFormat
{
    enum class Sample { s16le, s32le, float32le };
    double sampleRate = 0;
    int channels = 0;
    Sample sample = Sample::float32le;
    int bytesPerFrame() const { return channels * (sample == Sample::s16le ? 2 : 4); }
};

// Turns captured buffers into 16 kHz mono float samples on the audio thread: all channels mixed
// to one, then a streaming resampler whose state carries over between buffers. The state the main
// thread reads sits behind one lock, held only for copies and appends.
class SampleSink
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double outputRate = AudioFormat::sampleRate;
    static constexpr std::uint32_t headroomFrames = 64;

    struct State
    {
        std::vector<float> samples;
        float level = 0.0f;
        std::optional<Clock::time_point> firstBufferAt;
    };

    // None when the resampler cannot be built for this format.
    static std::shared_ptr<SampleSink> create(const CaptureFormat &input, std::int64_t maxSamples);
    ~SampleSink();
    SampleSink(const SampleSink &) = delete;
    SampleSink &operator=(const SampleSink &) = delete;

    // Audio thread: one captured buffer of `frames` interleaved frames in the input format.
    void process(const void *data, std::uint32_t frames);

    // Room for the output of one input buffer: ratio × frames, truncated, plus the headroom.
    static std::uint32_t outputCapacity(double ratio, std::uint32_t frames);
    // 0 at -50 dBFS and below, 1 at 0 dBFS, linear in decibels between.
    static float measureLevel(const float *samples, std::size_t count);

    double ratio() const { return m_ratio; }
    std::int64_t maxSamples() const { return m_maxSamples; }

    // Main thread, each under the lock.
    float level() const;
    std::optional<Clock::time_point> firstBufferAt() const;
    std::vector<float> takeSamples();
    // A copy of the samples from index `from` on (none when there are no more).
    std::vector<float> copySamples(std::size_t from) const;
    void discardSamples();
    std::size_t reservedCapacity() const;
    std::size_t sampleCount() const;

private:
    SampleSink() = default;

    soxr *m_resampler = nullptr;
    CaptureFormat m_input;
    double m_ratio = 0;
    std::int64_t m_maxSamples = 0;
    // Audio thread only.
    std::vector<float> m_mono;
    std::vector<float> m_output;

    mutable std::mutex m_mutex;
    State m_state;
};
