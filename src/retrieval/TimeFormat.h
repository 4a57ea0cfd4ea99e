#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Small, locale-aware formats shared by the retrieval panel and the tray window.
namespace TimeFormat {

// "5 min ago", "il y a 2 h": numeric, abbreviated units, the largest unit that is at least 1.
QString relative(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale());

// A length in seconds as m:ss (0:07, 12:30).
QString minutesSeconds(double seconds);

} // namespace TimeFormat
