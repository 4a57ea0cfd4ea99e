#include "settings/GeneralSettingsModel.h"

#include "core/AppLanguage.h"
#include "core/Settings.h"

#include <QCoreApplication>

GeneralSettingsModel::GeneralSettingsModel(std::shared_ptr<SettingsServices> services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_language(AppLanguage::current().rawValue()),
      m_launchLanguage(m_language)
{
    m_launchAtLogin = m_services->launchAtLoginEnabled();
    QList<Option> languages;
    for (const AppLanguage language : AppLanguage::allCases) {
        const QString raw = language.rawValue();
        const QString label = language == AppLanguage::system
                                  ? QCoreApplication::translate("GeneralSettings", "Same as system")
                                  : language.nativeName().value_or(raw);
        languages.append({raw, label});
    }
    m_languageOptions.setOptions(languages);
}

void GeneralSettingsModel::refresh()
{
    const bool enabled = m_services->launchAtLoginEnabled();
    if (enabled != m_launchAtLogin) {
        m_launchAtLogin = enabled;
        Q_EMIT launchAtLoginChanged();
    }
}

void GeneralSettingsModel::setLaunchAtLogin(bool on)
{
    const bool before = m_launchAtLogin;
    m_services->setLaunchAtLogin(on);
    // What the system says afterwards, so a failed registration turns the switch back off.
    m_launchAtLogin = m_services->launchAtLoginEnabled();
    // The second test covers a refusal: going from off to on and ending off changes nothing here,
    // yet the control already shows on and needs the signal to read the value again.
    if (m_launchAtLogin != before || m_launchAtLogin != on)
        Q_EMIT launchAtLoginChanged();
}

bool GeneralSettingsModel::pasteAfterCopying() const
{
    return Settings::pasteAfterCopying();
}

void GeneralSettingsModel::setPasteAfterCopying(bool on)
{
    if (on == pasteAfterCopying())
        return;
    Settings::setPasteAfterCopying(on);
    Q_EMIT pasteAfterCopyingChanged();
}

void GeneralSettingsModel::setLanguage(const QString &rawValue)
{
    const auto language = AppLanguage::fromRawValue(rawValue);
    if (!language)
        return;
    const bool added = AppLanguage::apply(*language);
    m_language = rawValue;
    // Replaced on each choice, so the sentence about an earlier language does not linger.
    m_addedToDictation = added ? rawValue : QString();
    // Emitted last, because language, showRestart and addedToDictationText all notify through this
    // signal and are read again from the fields above.
    Q_EMIT languageChanged();
}

QString GeneralSettingsModel::addedToDictationText() const
{
    if (m_addedToDictation.isEmpty())
        return {};
    const auto name = AppLanguage::fromRawValue(m_addedToDictation).value_or(AppLanguage::system).nativeName();
    if (!name)
        return {};
    return QCoreApplication::translate("GeneralSettings", "%1 was added to your dictation languages.").arg(*name);
}

QString GeneralSettingsModel::lastCheckedText(const QDateTime &last, const QDateTime &now)
{
    if (!last.isValid())
        return {};
    // One key per form: the shipped languages all have a singular and a plural.
    const auto count = [](qint64 n, const char *one, const char *many) {
        return QCoreApplication::translate("GeneralSettings", n == 1 ? one : many).arg(n);
    };
    // A last check later than now gives a negative number and reads as "just now".
    const qint64 seconds = last.secsTo(now);
    QString when;
    if (seconds < 60)
        when = QCoreApplication::translate("GeneralSettings", "just now");
    else if (seconds < 3600)
        when = count(seconds / 60, QT_TRANSLATE_NOOP("GeneralSettings", "%1 minute ago"),
                     QT_TRANSLATE_NOOP("GeneralSettings", "%1 minutes ago"));
    else if (seconds < 86400)
        when = count(seconds / 3600, QT_TRANSLATE_NOOP("GeneralSettings", "%1 hour ago"),
                     QT_TRANSLATE_NOOP("GeneralSettings", "%1 hours ago"));
    else {
        // Past 24 hours, local calendar days count, not elapsed ones: Monday 23:00 to Wednesday
        // 01:00 is 26 hours but shows as 2 days. A 25-hour day at a clock change can give 0, which
        // the test below treats as yesterday.
        const qint64 days = last.toLocalTime().date().daysTo(now.toLocalTime().date());
        when = days <= 1 ? QCoreApplication::translate("GeneralSettings", "yesterday")
                         : count(days, QT_TRANSLATE_NOOP("GeneralSettings", "%1 day ago"),
                                 QT_TRANSLATE_NOOP("GeneralSettings", "%1 days ago"));
    }
    return QCoreApplication::translate("GeneralSettings", "Last checked %1").arg(when);
}

QString GeneralSettingsModel::updatesOffText(bool hasUpdater)
{
    if (hasUpdater)
        return {};
    return tr("Updates are off in this build: it has no valid key to verify a download with, so Orvanta never "
              "checks for one.");
}
