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
    // The names follow the spoken languages; the same list again leaves an open menu alone.
    connect(this, &LanguageLockModel::changed, this,
            [this] { m_options.setOptions(options(m_spoken, Automatic::WhenSeveral)); });
}

void LanguageLockModel::setSpoken(const QStringList &spoken)
{
    // An equal list emits nothing, so a binding that assigns it again does not set off new reads.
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

QList<Option> LanguageLockModel::options(const QStringList &spoken, Automatic automatic)
{
    QList<Option> out;
    if (automatic == Automatic::Always || spoken.size() >= 2)
        out.append({QString(), automaticLabel()});
    for (const QString &code : spoken)
        out.append({code, LanguageNames::name(code)});
    return out;
}

void LanguageLockModel::addLanguage()
{
    Settings::setSettingsTab(QStringLiteral("dictation"));
    Q_EMIT openSettingsRequested();
}
