#pragma once

#include "components/OptionListModel.h"
#include "settings/SettingsServices.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The General tab: start at login, paste after copying, the welcome guide, the interface language with its restart
// row, and the relative "Last checked" text of the updates section.
class GeneralSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings window")
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged FINAL)
    // After the panel's copy, the text is also pasted into the window that had the keyboard.
    Q_PROPERTY(
        bool pasteAfterCopying READ pasteAfterCopying WRITE setPasteAfterCopying NOTIFY pasteAfterCopyingChanged FINAL)
    // "Same as system" (value ""), then each interface language by native name.
    Q_PROPERTY(OptionListModel *languageOptions READ languageOptions CONSTANT FINAL) // names never change while running
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged FINAL)
    Q_PROPERTY(QString launchLanguage READ launchLanguage CONSTANT FINAL) // read once, when the tab is built
    Q_PROPERTY(bool showRestart READ showRestart NOTIFY languageChanged FINAL)
    // "Français was added to your dictation languages."; empty when nothing was added.
    Q_PROPERTY(QString addedToDictationText READ addedToDictationText NOTIFY languageChanged FINAL)

public:
    explicit GeneralSettingsModel(std::shared_ptr<SettingsServices> services, QObject *parent = nullptr);

    bool launchAtLogin() const { return m_launchAtLogin; }
    void setLaunchAtLogin(bool on);
    bool pasteAfterCopying() const;
    void setPasteAfterCopying(bool on);
    OptionListModel *languageOptions() { return &m_languageOptions; }
    QString language() const { return m_language; }
    void setLanguage(const QString &rawValue);
    QString launchLanguage() const { return m_launchLanguage; }
    bool showRestart() const { return m_language != m_launchLanguage; }
    QString addedToDictationText() const;

    // Each time the tab is shown.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void restart() { m_services->relaunch(); }
    Q_INVOKABLE void showWelcomeGuide() { Q_EMIT showOnboarding(); }
    // "Last checked yesterday"; empty when there was no check.
    // Why the update controls are off, said beside them; empty when updates work.
    Q_INVOKABLE static QString updatesOffText(bool hasUpdater);
    Q_INVOKABLE static QString lastCheckedText(const QDateTime &last, const QDateTime &now);
    Q_INVOKABLE static QString lastCheckedText(const QDateTime &last)
    {
        return lastCheckedText(last, QDateTime::currentDateTime());
    }

Q_SIGNALS:
    void launchAtLoginChanged();
    void pasteAfterCopyingChanged();
    void languageChanged();
    void showOnboarding();

private:
    std::shared_ptr<SettingsServices> m_services;
    bool m_launchAtLogin = false;
    QString m_language;
    QString m_launchLanguage;
    QString m_addedToDictation; // raw value of AppLanguage
    OptionListModel m_languageOptions;
};
