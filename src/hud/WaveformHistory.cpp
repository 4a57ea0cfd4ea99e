/*
 * Moves the levels one place towards index 0, overwriting the oldest, and stores the new one last.
 */
#include "hud/WaveformHistory.h"

#include <algorithm>

const WaveformHistory::Values &WaveformHistory::push(float level)
{
    std::move(m_values.begin() + 1, m_values.end(), m_values.begin());
    m_values.back() = level;
    return m_values;
}
