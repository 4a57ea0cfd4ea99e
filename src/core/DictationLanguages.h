#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the languages the user dictates in and of the optional language lock. Codes are
// compared exactly: lower case, no region, no trimming.

// Every language dictation accepts, in the order the pickers show them.
inline const QStringList supportedDictationLanguages = {
    QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("it"),
    QStringLiteral("pt"), QStringLiteral("nl"), QStringLiteral("sv"), QStringLiteral("da"), QStringLiteral("tr"),
    QStringLiteral("ja"), QStringLiteral("ko"), QStringLiteral("zh"), QStringLiteral("vi"),
};

// The interface languages Orvanta ships translations for; "en" is the language of the sources.
inline const QStringList shippedInterfaceLanguages = {
    QStringLiteral("en"),
    QStringLiteral("fr"),
    QStringLiteral("es"),
    QStringLiteral("de"),
};

// The supported codes of a stored "spokenLanguages" string, each once, in stored order; nothing
// when nothing is stored or no supported code is left.
std::optional<QStringList> parseSpokenLanguages(const std::optional<QString> &stored);

// Derived from the interface localisation, the system's languages and the legacy single language.
// Never empty; computed again at each call and never written back.
QStringList defaultSpokenLanguages();

// The language every dictation is decoded in: the lock while it names a spoken language, else
// the single spoken language; nothing when the engine detects among the spoken languages.
std::optional<QString> effectiveDictationLanguage(const QString &lock, const QStringList &spoken);

// The stored lock, when it is set and is one of the spoken languages.
std::optional<QString> dictationLanguageLock();

// The language codes of the user's system languages, most preferred first, as gettext orders
// them: the entries of LANGUAGE, unless the message locale (LC_ALL, else LC_MESSAGES, else LANG)
// is C or POSIX, in which case that locale alone. Entries that name no language are skipped.
// Read from the environment at every call, never cached.
QStringList systemLanguageCodes();

// The interface localisation chosen for the system's languages: the first system language that
// Orvanta ships, else "en". A single entry, like the platform's choice among an application's
// translations. The "interfaceLanguages" override is not part of it: apply() puts its code in
// the spoken languages itself.
QStringList preferredLocalizations();
