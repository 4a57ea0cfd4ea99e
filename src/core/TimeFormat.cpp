#include "core/TimeFormat.h"

#include <cmath>
#include <map>
#include <memory>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

namespace {
// One formatter per locale name; building an ICU formatter costs far more than using it.
icu::RelativeDateTimeFormatter *formatterFor(const QLocale &locale)
{
    static std::map<QString, std::unique_ptr<icu::RelativeDateTimeFormatter>> cache;
    const QString name = locale.name();
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    auto f = std::make_unique<icu::RelativeDateTimeFormatter>(icu::Locale(name.toUtf8().constData()), nullptr,
                                                              UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        f.reset();
    return cache.emplace(name, std::move(f)).first->second.get();
}
} // namespace

namespace TimeFormat {

QString relative(const QDateTime &date, const QDateTime &now, const QLocale &locale)
{
    const qint64 secs = date.secsTo(now); // positive in the past
    const qint64 mag = std::llabs(secs);
    const int sign = secs >= 0 ? -1 : 1;
    double value = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    if (mag < 60) {
        value = double(mag);
    } else if (mag < 3600) {
        value = double(mag / 60);
        unit = UDAT_REL_UNIT_MINUTE;
    } else if (mag < 86400) {
        value = double(mag / 3600);
        unit = UDAT_REL_UNIT_HOUR;
    } else if (mag < 7 * 86400) {
        value = double(mag / 86400);
        unit = UDAT_REL_UNIT_DAY;
    } else {
        const QDate a = secs >= 0 ? date.date() : now.date();
        const QDate b = secs >= 0 ? now.date() : date.date();
        int months = (b.year() - a.year()) * 12 + (b.month() - a.month());
        if (b.day() < a.day())
            --months;
        if (months >= 12) {
            value = months / 12;
            unit = UDAT_REL_UNIT_YEAR;
        } else if (months >= 1) {
            value = months;
            unit = UDAT_REL_UNIT_MONTH;
        } else {
            value = double(mag / (7 * 86400));
            unit = UDAT_REL_UNIT_WEEK;
        }
    }
    icu::RelativeDateTimeFormatter *f = formatterFor(locale);
    if (!f)
        return locale.toString(date, QLocale::ShortFormat);
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    f->formatNumeric(sign * value, unit, out, status);
    if (U_FAILURE(status))
        return locale.toString(date, QLocale::ShortFormat);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QString minutesSeconds(double seconds)
{
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

std::chrono::milliseconds untilRelativeChange(const QDateTime &date, const QDateTime &now)
{
    constexpr qint64 margin = 50;
    constexpr qint64 minute = 60000;
    const qint64 ms = date.msecsTo(now);
    if (ms < 0) // in the future (a clock set back): the text moves towards "now" at each second
        return std::chrono::milliseconds(std::min(minute, (-ms) % 1000 + margin));
    const qint64 step = ms < minute ? 1000 : ms < 60 * minute ? minute : 60 * minute;
    return std::chrono::milliseconds(std::min(minute, step - ms % step + margin));
}

std::chrono::milliseconds untilNextMinute(const QTime &now)
{
    return std::chrono::milliseconds(60000 - (now.second() * 1000 + now.msec()) + 50);
}

} // namespace TimeFormat
