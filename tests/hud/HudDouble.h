#pragma once

#include "hud/HudPresenting.h"

#include <QList>
#include <QStringList>

// The one HUD of the tests: keeps every show in order with its hide delay, as the capsule would
// have shown them, the recording row's level function, and the hides.
class HudDouble : public HudPresenting
{
public:
    struct Shown
    {
        HUDContent content;
        std::optional<std::chrono::milliseconds> hideAfter;
    };

    void show(const HUDContent &content, std::optional<std::chrono::milliseconds> hideAfter) override
    {
        shown.append({content, hideAfter});
    }
    void showRecording(const QDateTime &startedAt, std::function<float()> levelSource) override
    {
        shown.append({HUDContent::recording(startedAt), std::nullopt});
        level = std::move(levelSource);
    }
    void hide() override { ++hides; }
    void setRecordingHint(const QString &text) override { hint = text; }

    // Every text shown, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const auto &s : shown)
            out << s.content.text;
        return out;
    }
    // The texts of the messages only.
    QStringList messages() const
    {
        QStringList out;
        for (const auto &s : shown) {
            if (s.content.kind == HUDContent::Kind::Message)
                out << s.content.text;
        }
        return out;
    }
    int recordings() const
    {
        int n = 0;
        for (const auto &s : shown)
            n += s.content.kind == HUDContent::Kind::Recording;
        return n;
    }

    QList<Shown> shown;
    std::function<float()> level;
    int hides = 0;
    QString hint;
};
