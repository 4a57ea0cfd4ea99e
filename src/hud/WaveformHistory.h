#pragma once

#include <array>

// The rolling level history the recording row draws: always 30 values, index 0 the oldest.
class WaveformHistory
{
public:
    static constexpr int length = 30;
    using Values = std::array<float, length>;

    const Values &values() const { return m_values; }
    // Drops the oldest value, appends the new one, returns the 30 values.
    const Values &push(float level);
    void reset() { m_values.fill(0.0f); }

private:
    Values m_values{};
};
