#include "settings/SpokenLanguages.h"

#include "core/DictationLanguages.h"
#include "core/LanguageNames.h"
#include "core/Settings.h"

SpokenLanguages::SpokenLanguages(QObject *parent)
    : QObject(parent)
{
    connect(Settings::instance(), &Settings::spokenLanguagesChanged, this, &SpokenLanguages::changed);
}

QStringList SpokenLanguages::codes() const
{
    return Settings::spokenLanguages();
}

void SpokenLanguages::setCodes(const QStringList &codes)
{
    Settings::setSpokenLanguages(codes); // Settings says when this changed them
}

QVariantList SpokenLanguages::chips() const
{
    const QStringList spoken = codes();
    QVariantList out;
    for (const QString &code : supportedDictationLanguages)
        out.append(QVariantMap{{QStringLiteral("code"), code},
                               {QStringLiteral("name"), LanguageNames::name(code)},
                               {QStringLiteral("selected"), spoken.contains(code)}});
    return out;
}

QVariantList SpokenLanguages::rows() const
{
    QVariantList out;
    for (const QString &code : codes())
        out.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("name"), LanguageNames::name(code)}});
    return out;
}

QVariantList SpokenLanguages::addable() const
{
    const QStringList spoken = codes();
    QVariantList out;
    for (const QString &code : supportedDictationLanguages)
        if (!spoken.contains(code))
            out.append(
                QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("name"), LanguageNames::name(code)}});
    return out;
}

void SpokenLanguages::toggle(const QString &code)
{
    QStringList spoken = codes();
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
    QStringList spoken = codes();
    if (spoken.contains(code) || !supportedDictationLanguages.contains(code))
        return;
    spoken.append(code);
    setCodes(spoken);
}

void SpokenLanguages::remove(const QString &code)
{
    QStringList spoken = codes();
    if (!spoken.contains(code))
        return;
    spoken.removeAll(code);
    if (spoken.isEmpty())
        return;
    setCodes(spoken);
}
