#pragma once

#include <QDateTime>
#include <QString>

// What the heads-up capsule shows: one of four rows.
struct HUDContent
{
    enum class Kind { Recording, Progress, Saved, Message };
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
