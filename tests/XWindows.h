#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>

// The visible X windows whose title is exactly `title`, with their geometry, as xdotool sees them
// (the tests' X server, or a Wayland session's XWayland).
inline QList<QRect> visibleXWindows(const QString &title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QStringLiteral("^%1$").arg(title), QStringLiteral("getwindowgeometry"), QStringLiteral("%@")});
    search.waitForFinished(10000);
    QList<QRect> windows;
    static const QRegularExpression geometry(QStringLiteral("Position: (\\d+),(\\d+).*\\n.*Geometry: (\\d+)x(\\d+)"));
    auto it = geometry.globalMatch(QString::fromUtf8(search.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        windows << QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    return windows;
}
