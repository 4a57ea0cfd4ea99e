#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The capsule's four rows; the view picks its row by these names (HUDModel registers them for QML).
namespace HudRow {
Q_NAMESPACE
enum class Kind { Recording, Progress, Saved, Message };
Q_ENUM_NS(Kind)
} // namespace HudRow

// What the heads-up capsule shows: one of four rows.
struct HUDContent
{
    using Kind = HudRow::Kind;
    Kind kind = Kind::Progress;
    QDateTime startedAt; // Recording
    QString text;        // Progress text, Saved title, Message text
    QString symbol;      // Message
    bool cutAtLimit = false; // Saved: the recording reached the longest one taken and was cut there

    static HUDContent recording(QDateTime startedAt) { return {Kind::Recording, std::move(startedAt), {}, {}}; }
    static HUDContent progress(QString text) { return {Kind::Progress, {}, std::move(text), {}}; }
    static HUDContent saved(QString title, bool cutAtLimit = false)
    {
        return {Kind::Saved, {}, std::move(title), {}, cutAtLimit};
    }
    static HUDContent message(QString symbol, QString text) { return {Kind::Message, {}, std::move(text), std::move(symbol)}; }
    bool operator==(const HUDContent &) const = default;
};
