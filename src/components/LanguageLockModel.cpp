#include "components/LanguageLockModel.h"

#include "core/DictationLanguages.h"
#include "core/LanguageNames.h"
#include "core/Settings.h"

#include <QCoreApplication>

LanguageLockModel::LanguageLockModel(QObject *parent)
    : QObject(parent)
{
    // The lock may be chosen here, in the settings window or in another tray window.
    connect(Settings::instance(), &Settings::dictationLanguageLockChanged, this, &LanguageLockModel::changed);
}

void LanguageLockModel::setSpoken(const QStringList &spoken)
{
    if (spoken == m_spoken)
        return;
    m_spoken = spoken;
    Q_EMIT changed();
}

QString LanguageLockModel::effectiveChoice() const
{
    return effectiveDictationLanguage(Settings::dictationLanguageLock(), m_spoken).value_or(QString());
}

void LanguageLockModel::setEffectiveChoice(const QString &code)
{
    Settings::setDictationLanguageLock(code);
}

QString LanguageLockModel::automaticLabel()
{
    return QCoreApplication::translate("LanguageLockPicker", "Automatic");
}

QString LanguageLockModel::title() const
{
    const QString choice = effectiveChoice();
    return choice.isEmpty() ? automaticLabel() : LanguageNames::name(choice);
}

QVariantList LanguageLockModel::options(const QStringList &spoken, Automatic automatic)
{
    QVariantList out;
    if (automatic == Automatic::Always || spoken.size() >= 2)
        out.append(QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("label"), automaticLabel()}});
    for (const QString &code : spoken)
        out.append(QVariantMap{{QStringLiteral("value"), code}, {QStringLiteral("label"), LanguageNames::name(code)}});
    return out;
}

QVariantList LanguageLockModel::options() const
{
    return options(m_spoken, Automatic::WhenSeveral);
}

void LanguageLockModel::addLanguage()
{
    Settings::setSettingsTab(QStringLiteral("dictation"));
    Q_EMIT openSettingsRequested();
}
