/*
 * Asks ICU for a language's name in the given locale. Both public functions share one lookup, so
 * name() falls back to the capitalised code exactly when hasName() is false.
 */
#include "core/LanguageNames.h"

#include <optional>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {
std::optional<QString> icuName(const QString &code, const QLocale &locale)
{
    if (code.isEmpty())
        return std::nullopt;
    const icu::Locale display(locale.name().toUtf8().constData());
    const icu::Locale lang(code.toLower().toUtf8().constData());
    icu::UnicodeString out;
    lang.getDisplayLanguage(display, out);
    const QString s(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
    // ICU echoes the code back when it has no name for it, so an echo counts as no name.
    if (s.isEmpty() || s.compare(code, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // Done after the echo check; in French, "français" becomes "Français".
    out.toTitle(nullptr, display);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}
} // namespace

namespace LanguageNames {

QString name(const QString &code, const QLocale &locale)
{
    return icuName(code, locale).value_or(code.toUpper());
}

bool hasName(const QString &code, const QLocale &locale)
{
    return icuName(code, locale).has_value();
}

} // namespace LanguageNames
