#include "core/DictationLanguages.h"

#include "core/Settings.h"

#include <QLocale>
#include <QStringTokenizer>

#include <algorithm>

namespace {
QString messageLocaleName()
{
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = qEnvironmentVariable(var);
        // An empty variable counts as unset, so LC_ALL="" lets LC_MESSAGES decide.
        if (!value.isEmpty())
            return value;
    }
    return {};
}

bool isCLocale(const QString &name)
{
    // The "C." prefix catches names whose codeset is still attached, such as "C.UTF-8", which
    // systemLanguageCodes() passes in uncut.
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX") ||
           name.startsWith(QLatin1String("C."));
}

// "de_DE.UTF-8@euro" → "de": QLocale knows nothing of codesets and modifiers.
QString languageCode(QString name)
{
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype cut = name.indexOf(separator);
        if (cut >= 0)
            name.truncate(cut);
    }
    if (isCLocale(name))
        return {};
    const QLocale::Language language = QLocale(name).language();
    // QLocale falls back to the C locale for a name it does not recognise, so such an entry yields
    // no code.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(language);
}
} // namespace

QStringList systemLanguageCodes()
{
    const QString locale = messageLocaleName();
    QStringList names;
    // With no locale variable set the name is empty and counts as C, so LANGUAGE is ignored and
    // the result is an empty list.
    if (isCLocale(locale))
        names.append(locale);
    else
        names = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (names.isEmpty())
        names.append(locale);

    QStringList codes;
    for (const QString &name : std::as_const(names)) {
        const QString code = languageCode(name);
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes;
}

QStringList preferredLocalizations()
{
    for (const QString &code : systemLanguageCodes()) {
        if (shippedInterfaceLanguages.contains(code))
            return {code};
    }
    return {shippedInterfaceLanguages.first()};
}

std::optional<QStringList> parseSpokenLanguages(const std::optional<QString> &stored)
{
    if (!stored)
        return std::nullopt;
    // Each code once, the first occurrence wins: a hand-edited or damaged setting can repeat codes
    // without end, and every transcription lists them. Once every code is seen, the rest can add
    // nothing, so a huge value is not even read to its end.
    QStringList kept;
    for (const QStringView piece : QStringTokenizer(*stored, u',', Qt::SkipEmptyParts)) {
        if (kept.size() == supportedDictationLanguages.size())
            break;
        const auto supported =
            std::find(supportedDictationLanguages.cbegin(), supportedDictationLanguages.cend(), piece);
        if (supported != supportedDictationLanguages.cend() && !kept.contains(*supported))
            kept.append(*supported);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

QStringList defaultSpokenLanguages()
{
    QStringList candidates;
    for (const QString &localization : preferredLocalizations())
        candidates.append(localization.left(2));
    candidates.append(systemLanguageCodes());
    if (const std::optional<QString> legacy = Settings::legacyTranscriptionLanguage())
        candidates.append(*legacy);

    QStringList result;
    for (const QString &code : std::as_const(candidates)) {
        if (supportedDictationLanguages.contains(code) && !result.contains(code))
            result.append(code);
    }
    if (result.isEmpty())
        result.append(QStringLiteral("en"));
    return result;
}

std::optional<QString> effectiveDictationLanguage(const QString &lock, const QStringList &spoken)
{
    if (!lock.isEmpty() && spoken.contains(lock))
        return lock;
    if (spoken.size() == 1)
        return spoken.first();
    return std::nullopt;
}

std::optional<QString> dictationLanguageLock()
{
    const QString lock = Settings::dictationLanguageLock();
    if (lock.isEmpty() || !Settings::spokenLanguages().contains(lock))
        return std::nullopt;
    return lock;
}
