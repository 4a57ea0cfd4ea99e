#include "components/LanguageLockModel.h"

#include "core/LanguageNames.h"
#include "core/Settings.h"

#include <QCoreApplication>

LanguageLockModel::LanguageLockModel(QObject *parent) : QObject(parent) {}

void LanguageLockModel::setSpoken(const QStringList &spoken)
{
    if (spoken == m_spoken)
        return;
    m_spoken = spoken;
    Q_EMIT changed();
}

QString LanguageLockModel::effectiveChoice(const QString &lock, const QStringList &spoken)
{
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
    const QString before = effectiveChoice();
    Settings::setValue(SettingsKey::dictationLanguageLock, code);
    if (effectiveChoice() != before)
        Q_EMIT changed();
}

QString LanguageLockModel::title() const
{
    const QString choice = effectiveChoice();
    return choice.isEmpty() ? QCoreApplication::translate("LanguageLockPicker", "Automatic") : LanguageNames::name(choice);
}

QVariantList LanguageLockModel::options() const
{
    QVariantList out;
    if (m_spoken.size() >= 2)
        out.append(QVariantMap{{QStringLiteral("value"), QString()},
                               {QStringLiteral("label"), QCoreApplication::translate("LanguageLockPicker", "Automatic")}});
    for (const QString &code : m_spoken)
        out.append(QVariantMap{{QStringLiteral("value"), code}, {QStringLiteral("label"), LanguageNames::name(code)}});
    return out;
}

void LanguageLockModel::addLanguage()
{
    Settings::setValue(SettingsKey::settingsTab, QStringLiteral("dictation"));
    Q_EMIT openSettingsRequested();
}
