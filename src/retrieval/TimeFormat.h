#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <chrono>

// Small, locale-aware formats shared by the retrieval panel and the tray window.
namespace TimeFormat {

// "5 min ago", "il y a 2 h": numeric, abbreviated units, the largest unit that is at least 1.
QString relative(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale());

// How long from a time of day to just after the next minute starts, when relative times are
// re-rendered (a little after, so a timer firing early still lands in the new minute).
std::chrono::milliseconds untilNextMinute(const QTime &now);

// A length in seconds as m:ss (0:07, 12:30).
QString minutesSeconds(double seconds);

} // namespace TimeFormat
