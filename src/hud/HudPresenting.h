#pragma once

#include "hud/HUDContent.h"

#include <chrono>
#include <functional>
#include <optional>

// The heads-up display as its callers (dictation, pipeline, retrieval) see it.
class HudPresenting
{
public:
    virtual ~HudPresenting() = default;
    // Shows the content now; with a duration, hides the HUD after it.
    virtual void show(const HUDContent &content, std::optional<std::chrono::milliseconds> hideAfter = std::nullopt) = 0;
    // The recording row with a fresh waveform, no auto-hide. The level function must guard its owner.
    virtual void showRecording(const QDateTime &startedAt, std::function<float()> level) = 0;
    virtual void hide() = 0;
    // What the next recording row says instead of "esc to cancel" (empty: that default), such as
    // how to stop a recording started by a command rather than a held key.
    virtual void setRecordingHint(const QString &hint) { Q_UNUSED(hint) }
};
