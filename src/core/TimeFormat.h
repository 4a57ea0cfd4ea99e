#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <chrono>

// Small, locale-aware formats shared by the retrieval panel and the tray window.
namespace TimeFormat {

// "5 min ago", "il y a 2 h": numeric, abbreviated units, the largest unit that is at least 1.
QString relative(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale());

// How long until relative(date, now) may read differently: the rest of the current second while
// it counts seconds, of the current minute while it counts minutes, and so on; at most a minute
// (days and longer units are simply looked at again each minute). A little after the change, so
// a timer firing early still lands past it.
std::chrono::milliseconds untilRelativeChange(const QDateTime &date, const QDateTime &now);
// How long from a time of day to just after the next minute starts, when relative times are
// re-rendered (a little after, so a timer firing early still lands in the new minute).
std::chrono::milliseconds untilNextMinute(const QTime &now);

// The soonest of those among the items a list shows (each with its createdAt), and of the next
// minute's start: a list refreshed after it keeps every "8 sec. ago" and "5 min ago" right.
template<typename Items> std::chrono::milliseconds untilRelativeChange(const Items &items, const QDateTime &now)
{
    // At the start of every minute in any case; sooner when a row's own unit turns over.
    std::chrono::milliseconds soonest = untilNextMinute(now.time());
    for (const auto &item : items)
        soonest = std::min(soonest, untilRelativeChange(item.createdAt, now));
    return soonest;
}

// A length in seconds as m:ss (0:07, 12:30).
QString minutesSeconds(double seconds);

} // namespace TimeFormat
