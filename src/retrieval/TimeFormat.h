#pragma once

#include "retrieval/RetrievalNote.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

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
// The soonest of those among the notes a list shows, and of the next minute's start: a list
// refreshed after it keeps every "8 sec. ago" and "5 min ago" right.
std::chrono::milliseconds untilRelativeChange(const QList<RetrievalNote> &notes, const QDateTime &now);

// How long from a time of day to just after the next minute starts, when relative times are
// re-rendered (a little after, so a timer firing early still lands in the new minute).
std::chrono::milliseconds untilNextMinute(const QTime &now);

// A length in seconds as m:ss (0:07, 12:30).
QString minutesSeconds(double seconds);

} // namespace TimeFormat
