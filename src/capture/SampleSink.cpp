#include "capture/SampleSink.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <soxr.h>

std::shared_ptr<SampleSink> SampleSink::create(const CaptureFormat &input, std::int64_t maxSamples)
{
    // Written as a negation so that a NaN rate is refused too, since every comparison with NaN is
    // false.
    if (!(input.sampleRate > 0) || input.channels < 1 || maxSamples < 0)
        return nullptr;
    std::shared_ptr<SampleSink> sink(new SampleSink);
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // One channel, because process() mixes the input down before resampling.
    sink->m_resampler = soxr_create(input.sampleRate, outputRate, 1, &error, &io, &quality, nullptr);
    if (error || !sink->m_resampler)
        return nullptr;
    sink->m_input = input;
    sink->m_ratio = outputRate / input.sampleRate;
    sink->m_maxSamples = maxSamples;
    std::lock_guard lock(sink->m_mutex);
    // Reserving the full limit up front keeps the appends in process() from reallocating while
    // they hold the lock.
    sink->m_state.samples.reserve(std::size_t(maxSamples));
    return sink;
}

SampleSink::~SampleSink()
{
    if (m_resampler)
        soxr_delete(m_resampler);
}

std::uint32_t SampleSink::outputCapacity(double ratio, std::uint32_t frames)
{
    const double product = ratio * double(frames);
    assert(std::isfinite(product) && product >= 0 &&
           product + headroomFrames <= double(std::numeric_limits<std::uint32_t>::max()));
    // For 48 kHz input the ratio is 1/3, so 1024 frames give 341 + 64 = 405. The headroom also
    // takes samples the resampler held back from earlier buffers.
    return std::uint32_t(product) + headroomFrames;
}

float SampleSink::measureLevel(const float *samples, std::size_t count)
{
    if (count == 0)
        return 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        sum += samples[i] * samples[i];
    // The floor keeps log10 away from zero on pure silence. An RMS of 0.1 is -20 dBFS, which maps
    // to (-20 + 50) / 50 = 0.6.
    const float rms = std::max(std::sqrt(sum / float(count)), 1e-7f);
    const float dbfs = 20.0f * std::log10(rms);
    return std::clamp((dbfs + 50.0f) / 50.0f, 0.0f, 1.0f);
}

void SampleSink::process(const void *data, std::uint32_t frames)
{
    if (!frames)
        return;
    const int channels = m_input.channels;
    m_mono.resize(frames);
    const float scale = 1.0f / float(channels);
    switch (m_input.sample) {
    case CaptureFormat::Sample::s16le: {
        const auto *in = static_cast<const std::int16_t *>(data);
        for (std::uint32_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += float(in[std::size_t(f) * channels + c]) * (1.0f / 32768.0f);
            m_mono[f] = sum * scale;
        }
        break;
    }
    case CaptureFormat::Sample::s32le: {
        const auto *in = static_cast<const std::int32_t *>(data);
        for (std::uint32_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += float(double(in[std::size_t(f) * channels + c]) * (1.0 / 2147483648.0));
            m_mono[f] = sum * scale;
        }
        break;
    }
    case CaptureFormat::Sample::float32le: {
        const auto *in = static_cast<const float *>(data);
        for (std::uint32_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += AudioFormat::saneSample(in[std::size_t(f) * channels + c]);
            m_mono[f] = sum * scale;
        }
        break;
    }
    }

    const std::uint32_t capacity = outputCapacity(m_ratio, frames);
    m_output.resize(capacity);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    // The resampler keeps what it cannot output yet for the next buffer.
    if (soxr_process(m_resampler, m_mono.data(), frames, &consumed, m_output.data(), capacity, &produced))
        return;
    for (std::size_t i = 0; i < produced; ++i)
        m_output[i] = AudioFormat::saneSample(m_output[i]);

    const float level = measureLevel(m_output.data(), produced);
    const auto now = Clock::now();

    std::lock_guard lock(m_mutex);
    if (!m_state.firstBufferAt)
        m_state.firstBufferAt = now;
    const std::int64_t room = m_maxSamples - std::int64_t(m_state.samples.size());
    if (room > 0) {
        const std::size_t n = std::min<std::size_t>(std::size_t(room), produced);
        m_state.samples.insert(m_state.samples.end(), m_output.begin(), m_output.begin() + std::ptrdiff_t(n));
    }
    m_state.level = level > m_state.level ? level : 0.2f * level + 0.8f * m_state.level;
}

float SampleSink::level() const
{
    std::lock_guard lock(m_mutex);
    return m_state.level;
}

std::optional<SampleSink::Clock::time_point> SampleSink::firstBufferAt() const
{
    std::lock_guard lock(m_mutex);
    return m_state.firstBufferAt;
}

std::vector<float> SampleSink::takeSamples()
{
    std::vector<float> taken;
    std::lock_guard lock(m_mutex);
    // The swap keeps the locked time short, but the reserved buffer leaves with the samples, so
    // later appends allocate anew.
    taken.swap(m_state.samples);
    return taken;
}

std::vector<float> SampleSink::copySamples(std::size_t from) const
{
    std::lock_guard lock(m_mutex);
    if (from >= m_state.samples.size())
        return {};
    return {m_state.samples.begin() + std::ptrdiff_t(from), m_state.samples.end()};
}

void SampleSink::discardSamples()
{
    std::lock_guard lock(m_mutex);
    // Unlike takeSamples(), clearing keeps the reserved capacity for further appends.
    m_state.samples.clear();
}

std::size_t SampleSink::reservedCapacity() const
{
    std::lock_guard lock(m_mutex);
    return m_state.samples.capacity();
}

std::size_t SampleSink::sampleCount() const
{
    std::lock_guard lock(m_mutex);
    return m_state.samples.size();
}
