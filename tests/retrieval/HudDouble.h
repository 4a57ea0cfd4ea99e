/*
 * Keeps each show request in order and counts hides, so a test can check what the HUD was told
 * without a window.
 */
#pragma once

#include "hud/HudPresenting.h"

#include <QList>

// Records what a caller asked the HUD to show.
struct HudDouble : HudPresenting
{
    QList<HUDContent> shown;
    QList<std::optional<std::chrono::milliseconds>> delays;
    int hides = 0;

    void show(const HUDContent &content, std::optional<std::chrono::milliseconds> hideAfter) override
    {
        shown.append(content);
        delays.append(hideAfter);
    }
    void showRecording(const QDateTime &startedAt, std::function<float()>) override
    {
        // The level callback is dropped; the empty delay keeps both lists the same length.
        shown.append(HUDContent::recording(startedAt));
        delays.append(std::nullopt);
    }
    void hide() override { ++hides; }
};
