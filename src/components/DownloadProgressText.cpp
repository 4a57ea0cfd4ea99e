#include "components/DownloadProgressText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

namespace {

icu::Locale interfaceLocale()
{
    // QLocale's default is the interface language (Translations sets it).
    return icu::Locale(QLocale().name().toUtf8().constData());
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

QString formatUnit(double value, const icu::MeasureUnit &unit, int maxFraction)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString out = icu::number::NumberFormatter::withLocale(interfaceLocale())
                                       .unit(unit)
                                       .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                                       .precision(icu::number::Precision::maxFraction(maxFraction))
                                       .formatDouble(value, status)
                                       .toString(status);
    if (U_FAILURE(status))
        return QLocale().toString(value, 'f', maxFraction);
    return fromIcu(out);
}

icu::MeasureUnit unitNamed(const char *identifier)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureUnit unit = icu::MeasureUnit::forIdentifier(identifier, status);
    return U_FAILURE(status) ? icu::MeasureUnit() : unit;
}

} // namespace

DownloadProgressText::DownloadProgressText(QObject *parent)
    : QObject(parent)
{}

template<typename T> void DownloadProgressText::set(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void DownloadProgressText::setFraction(double fraction)
{
    set(m_fraction, fraction);
}
void DownloadProgressText::setBytesReceived(qint64 bytes)
{
    set(m_received, bytes);
}
void DownloadProgressText::setBytesTotal(qint64 bytes)
{
    set(m_total, bytes);
}
void DownloadProgressText::setBytesPerSecond(double speed)
{
    set(m_speed, speed);
}
void DownloadProgressText::setSecondsLeft(int seconds)
{
    set(m_secondsLeft, seconds);
}

QString DownloadProgressText::percent(double fraction)
{
    if (!std::isfinite(fraction))
        fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString out = icu::number::NumberFormatter::withLocale(interfaceLocale())
                                       .unit(icu::NoUnit::percent())
                                       .scale(icu::number::Scale::powerOfTen(2))
                                       .precision(icu::number::Precision::integer())
                                       .formatDouble(fraction, status)
                                       .toString(status);
    if (U_FAILURE(status))
        return QStringLiteral("%1%").arg(qRound(fraction * 100));
    return fromIcu(out);
}

QString DownloadProgressText::byteCount(qint64 bytes)
{
    const double b = double(std::max<qint64>(bytes, 0));
    if (b >= 1e9)
        return formatUnit(b / 1e9, icu::MeasureUnit::getGigabyte(), 1);
    if (b >= 1e6)
        return formatUnit(std::floor(b / 1e6), icu::MeasureUnit::getMegabyte(), 0);
    return formatUnit(std::floor(b / 1e3), icu::MeasureUnit::getKilobyte(), 0);
}

QString DownloadProgressText::speed(double bytesPerSecond)
{
    const double b = std::max(bytesPerSecond, 0.0);
    if (b >= 1e6)
        return formatUnit(b / 1e6, unitNamed("megabyte-per-second"), b >= 1e7 ? 0 : 1);
    return formatUnit(std::round(b / 1e3), unitNamed("kilobyte-per-second"), 0);
}

QString DownloadProgressText::timeLeft(int seconds)
{
    QString amount;
    if (seconds < 60) {
        amount = formatUnit(std::max(seconds, 1), icu::MeasureUnit::getSecond(), 0);
    } else {
        // Whole minutes, rounded up: "1 min left" is never said with 100 s to go.
        const int minutes = (seconds + 59) / 60;
        if (minutes < 60)
            amount = formatUnit(minutes, icu::MeasureUnit::getMinute(), 0);
        else if (minutes % 60 == 0)
            amount = formatUnit(minutes / 60, icu::MeasureUnit::getHour(), 0);
        else
            amount = tr("%1 %2", "hours then minutes")
                         .arg(formatUnit(minutes / 60, icu::MeasureUnit::getHour(), 0),
                              formatUnit(minutes % 60, icu::MeasureUnit::getMinute(), 0));
    }
    return tr("%1 left", "time left of a download").arg(amount);
}

QString DownloadProgressText::detailText() const
{
    QStringList parts;
    if (m_total > 0)
        parts << tr("%1 of %2", "bytes done of the total")
                     .arg(byteCount(std::min(m_received, m_total)), byteCount(m_total));
    else if (m_received > 0)
        parts << byteCount(m_received);
    if (m_speed > 0)
        parts << speed(m_speed);
    if (m_secondsLeft >= 0)
        parts << timeLeft(m_secondsLeft);
    return parts.join(QStringLiteral(" · "));
}
