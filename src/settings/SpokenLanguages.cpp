#include "settings/SpokenLanguages.h"

#include "app/AppLanguage.h"
#include "app/DictationLanguages.h"
#include "app/Settings.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

SpokenLanguages::SpokenLanguages(QObject *parent) : QObject(parent) {}

QStringList SpokenLanguages::read()
{
    return spokenLanguages();
}

void SpokenLanguages::write(const QStringList &codes)
{
    Settings::setValue(SettingsKey::spokenLanguages, codes.join(u','));
}

void SpokenLanguages::setCodes(const QStringList &codes)
{
    const QStringList before = read();
    write(codes);
    if (read() != before)
        Q_EMIT changed();
}

QString SpokenLanguages::languageName(const QString &code)
{
    const QByteArray c = code.toLatin1();
    const QByteArray ui = AppLanguage::localizationToLoad().toLatin1();
    const icu::Locale display(ui.constData());
    icu::UnicodeString name;
    icu::Locale(c.constData()).getDisplayLanguage(display, name);
    // ICU answers with the code itself when it has no name.
    if (code.isEmpty() || name.isBogus() || name.isEmpty() || name == icu::UnicodeString(c.constData(), -1, US_INV))
        return code.toUpper();
    // Capitalise the first letter only ("Chinois", "Portugais", not "Portugais Du Brésil").
    icu::UnicodeString first = name.tempSubString(0, 1);
    first.toUpper(display);
    name.replace(0, 1, first);
    return QString(reinterpret_cast<const QChar *>(name.getBuffer()), name.length());
}

QVariantList SpokenLanguages::chips() const
{
    const QStringList spoken = read();
    QVariantList out;
    for (const QString &code : supportedDictationLanguages)
        out.append(QVariantMap{{QStringLiteral("code"), code},
                               {QStringLiteral("name"), languageName(code)},
                               {QStringLiteral("selected"), spoken.contains(code)}});
    return out;
}

QVariantList SpokenLanguages::rows() const
{
    QVariantList out;
    for (const QString &code : read())
        out.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("name"), languageName(code)}});
    return out;
}

QVariantList SpokenLanguages::addable() const
{
    const QStringList spoken = read();
    QVariantList out;
    for (const QString &code : supportedDictationLanguages)
        if (!spoken.contains(code))
            out.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("name"), languageName(code)}});
    return out;
}

void SpokenLanguages::toggle(const QString &code)
{
    QStringList spoken = read();
    if (spoken.contains(code)) {
        if (spoken.size() <= 1)
            return;
        spoken.removeAll(code);
    } else if (supportedDictationLanguages.contains(code)) {
        spoken.append(code);
    } else {
        return;
    }
    setCodes(spoken);
}

void SpokenLanguages::add(const QString &code)
{
    QStringList spoken = read();
    if (spoken.contains(code) || !supportedDictationLanguages.contains(code))
        return;
    spoken.append(code);
    setCodes(spoken);
}

void SpokenLanguages::remove(const QString &code)
{
    QStringList spoken = read();
    if (!spoken.contains(code))
        return;
    spoken.removeAll(code);
    if (spoken.isEmpty())
        return;
    setCodes(spoken);
}
