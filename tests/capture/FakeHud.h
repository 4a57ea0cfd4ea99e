/*
 * Stands in for a HudPresenting in tests: show and showRecording append to one ordered list, which
 * messages and recordings then filter by kind, while the hide count, hint and level source are
 * kept separately.
 */
#pragma once

#include "hud/HudPresenting.h"

#include <QStringList>

#include <vector>

// Records what the HUD was asked to show.
class FakeHud : public HudPresenting
{
public:
    struct Shown
    {
        HUDContent content;
        std::optional<std::chrono::milliseconds> hideAfter;
    };

    void show(const HUDContent &content, std::optional<std::chrono::milliseconds> hideAfter) override
    {
        shown.push_back({content, hideAfter});
    }
    void showRecording(const QDateTime &startedAt, std::function<float()> levelSource) override
    {
        shown.push_back({HUDContent::recording(startedAt), std::nullopt});
        // Kept but not called here, so a test can poll the level itself.
        level = std::move(levelSource);
    }
    // Entries in shown stay, so messages() still reports a text after it was hidden.
    void hide() override { ++hides; }
    void setRecordingHint(const QString &text) override { hint = text; }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto &s : shown) {
            if (s.content.kind == HUDContent::Kind::Message)
                texts << s.content.text;
        }
        return texts;
    }
    int recordings() const
    {
        int n = 0;
        for (const auto &s : shown)
            n += s.content.kind == HUDContent::Kind::Recording;
        return n;
    }

    std::vector<Shown> shown;
    std::function<float()> level;
    int hides = 0;
    QString hint;
};
