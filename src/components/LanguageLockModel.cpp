/*
 * Works out which dictation language a menu shows as chosen, from the stored lock and the list of
 * spoken languages set on the model. Only that list is kept here; the lock is read from the
 * settings at each call, and one signal, changed, covers all properties.
 */
#include "components/LanguageLockModel.h"

#include "core/LanguageNames.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>

LanguageLockModel::LanguageLockModel(QObject *parent)
    : QObject(parent)
{
    // The lock may be chosen here, in the settings window or in another tray window.
    connect(SettingsStore::instance(), &SettingsStore::dictationLanguageLockChanged, this, &LanguageLockModel::changed);
}

void LanguageLockModel::setSpoken(const QStringList &spoken)
{
    // An equal list emits nothing, so a binding that assigns it again does not set off new reads.
    if (spoken == m_spoken)
        return;
    m_spoken = spoken;
    Q_EMIT changed();
}

QString LanguageLockModel::effectiveChoice(const QString &lock, const QStringList &spoken)
{
    // With "en" and "fr" spoken, the lock "fr" gives "fr" and the lock "de" gives an empty string,
    // meaning automatic.
    if (!lock.isEmpty() && spoken.contains(lock))
        return lock;
    if (spoken.size() == 1)
        return spoken.first();
    return QString();
}

QString LanguageLockModel::effectiveChoice() const
{
    return effectiveChoice(Settings::value(SettingsKey::dictationLanguageLock).toString(), m_spoken);
}

void LanguageLockModel::setEffectiveChoice(const QString &code)
{
    // Nothing is emitted here; the change comes back through the store's signal connected in the
    // constructor.
    SettingsStore::instance()->setDictationLanguageLock(code);
}

QString LanguageLockModel::title() const
{
    const QString choice = effectiveChoice();
    return choice.isEmpty() ? QCoreApplication::translate("LanguageLockPicker", "Automatic")
                            : LanguageNames::name(choice);
}

QVariantList LanguageLockModel::options() const
{
    QVariantList out;
    if (m_spoken.size() >= 2)
        out.append(
            QVariantMap{{QStringLiteral("value"), QString()},
                        {QStringLiteral("label"), QCoreApplication::translate("LanguageLockPicker", "Automatic")}});
    for (const QString &code : m_spoken)
        out.append(QVariantMap{{QStringLiteral("value"), code}, {QStringLiteral("label"), LanguageNames::name(code)}});
    return out;
}

void LanguageLockModel::addLanguage()
{
    // The tab is set first, so the window opens on it.
    SettingsStore::instance()->setSettingsTab(QStringLiteral("dictation"));
    Q_EMIT openSettingsRequested();
}
