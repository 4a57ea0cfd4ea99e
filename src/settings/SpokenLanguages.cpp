#include "settings/SpokenLanguages.h"

#include "core/DictationLanguages.h"
#include "core/LanguageNames.h"
#include "core/Settings.h"

SpokenLanguages::SpokenLanguages(QObject *parent)
    : QObject(parent)
{
    // The lists first, so that whoever hears `changed` reads them up to date.
    connect(this, &SpokenLanguages::changed, this, &SpokenLanguages::readLists);
    connect(Settings::instance(), &Settings::spokenLanguagesChanged, this, &SpokenLanguages::changed);
    readLists();
}

QStringList SpokenLanguages::codes() const
{
    return Settings::spokenLanguages();
}

void SpokenLanguages::setCodes(const QStringList &codes)
{
    Settings::setSpokenLanguages(codes); // Settings says when this changed them
}

void SpokenLanguages::readLists()
{
    const QStringList spoken = codes();
    QList<Option> chips, rows, addable;
    for (const QString &code : supportedDictationLanguages) {
        const bool selected = spoken.contains(code);
        chips.append({code, LanguageNames::name(code), false, selected});
        if (!selected)
            addable.append({code, LanguageNames::name(code)});
    }
    for (const QString &code : spoken)
        rows.append({code, LanguageNames::name(code)});
    m_chips.setOptions(chips);
    m_rows.setOptions(rows);
    m_addable.setOptions(addable);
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
