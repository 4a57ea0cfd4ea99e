#include "core/AppLanguage.h"

#include "core/DictationLanguages.h"
#include "core/Settings.h"

#include <QVariantMap>

#include <unicode/locid.h>
#include <unicode/unistr.h>

const std::array<AppLanguage, 5> AppLanguage::allCases = {
    AppLanguage::system, AppLanguage::english, AppLanguage::french, AppLanguage::spanish, AppLanguage::german,
};

// The system case has an empty code, so fromRawValue turns an empty string into system and not
// into nullopt.
QString AppLanguage::rawValue() const
{
    switch (m_value) {
    case system:
        return {};
    case english:
        return QStringLiteral("en");
    case french:
        return QStringLiteral("fr");
    case spanish:
        return QStringLiteral("es");
    case german:
        return QStringLiteral("de");
    }
    return {};
}

std::optional<AppLanguage> AppLanguage::fromRawValue(const QString &rawValue)
{
    for (const AppLanguage language : allCases) {
        if (language.rawValue() == rawValue)
            return language;
    }
    return std::nullopt;
}

std::optional<QString> AppLanguage::nativeName() const
{
    if (m_value == system)
        return std::nullopt;
    const QByteArray code = rawValue().toLatin1();
    const icu::Locale locale(code.constData());
    icu::UnicodeString name;
    // The locale is passed as the display language too, so each name comes in its own language:
    // "de" gives "Deutsch".
    locale.getDisplayLanguage(locale, name);
    // ICU answers with the code itself when its data has no name.
    if (name.isBogus() || name.isEmpty() || name == icu::UnicodeString(code.constData(), -1, US_INV))
        return std::nullopt;
    // Some languages write their names in lower case; "français" becomes "Français".
    name.toTitle(nullptr, locale);
    return QString(reinterpret_cast<const QChar *>(name.getBuffer()), name.length());
}

AppLanguage AppLanguage::current()
{
    const QStringList stored = Settings::interfaceLanguages();
    if (stored.isEmpty())
        return system;
    return fromRawValue(stored.first().left(2)).value_or(system);
}

bool AppLanguage::apply(AppLanguage language)
{
    if (language == system) {
        Settings::setInterfaceLanguages({});
        return false;
    }
    const QString code = language.rawValue();
    Settings::setInterfaceLanguages({code});
    QStringList spoken = Settings::spokenLanguages();
    if (spoken.contains(code))
        return false;
    spoken.append(code);
    // Through the store, so that the windows showing the spoken languages see the new one.
    Settings::setSpokenLanguages(spoken);
    return true;
}

QString AppLanguage::localizationToLoad()
{
    const AppLanguage language = current();
    // The system's list must hold at least one entry, as first() does not check.
    return language == system ? preferredLocalizations().first() : language.rawValue();
}

AppLanguageSetting::AppLanguageSetting(QObject *parent)
    : QObject(parent)
{}

QVariantList AppLanguageSetting::options() const
{
    QVariantList options;
    for (const AppLanguage language : AppLanguage::allCases) {
        options.append(QVariantMap{
            {QStringLiteral("rawValue"), language.rawValue()},
            {QStringLiteral("nativeName"), language.nativeName().value_or(QString())},
        });
    }
    return options;
}

QString AppLanguageSetting::current() const
{
    return AppLanguage::current().rawValue();
}

bool AppLanguageSetting::apply(const QString &rawValue)
{
    const std::optional<AppLanguage> language = AppLanguage::fromRawValue(rawValue);
    if (!language)
        return false;
    // The signal depends on the stored choice before and after, the return value on the spoken
    // languages, so one can occur without the other. An unknown code changes nothing.
    const QString before = current();
    const bool added = AppLanguage::apply(*language);
    if (current() != before)
        Q_EMIT currentChanged();
    return added;
}
