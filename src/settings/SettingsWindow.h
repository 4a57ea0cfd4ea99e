#pragma once

#include "settings/DictationSettingsModel.h"
#include "settings/GeneralSettingsModel.h"
#include "settings/SettingsServices.h"
#include "settings/ShortcutRecorderModel.h"
#include "updates/UpdateService.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;

// The settings window: an ordinary top-level window with the General and Dictation tabs. Built
// on first use and reused; the selected tab lives in "settingsTab".
class SettingsWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings window")
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged FINAL)
    Q_PROPERTY(GeneralSettingsModel *general READ general CONSTANT FINAL)
    Q_PROPERTY(DictationSettingsModel *dictation READ dictation CONSTANT FINAL)
    Q_PROPERTY(ShortcutRecorderModel *dictationShortcut READ dictationShortcut CONSTANT FINAL)
    Q_PROPERTY(ShortcutRecorderModel *openPanelShortcut READ openPanelShortcut CONSTANT FINAL)
    Q_PROPERTY(UpdateService *updates READ updates CONSTANT FINAL)
    // The transcription service for the model status view (may be null).
    Q_PROPERTY(QObject *transcription READ transcription CONSTANT FINAL)
    // The desktop's own keys for Orvanta where it has no global shortcuts (DesktopBindings), or null.
    Q_PROPERTY(
        QObject *desktopBindings READ desktopBindings WRITE setDesktopBindings NOTIFY desktopBindingsChanged FINAL)

public:
    static inline const QStringList tabValues = {QStringLiteral("general"), QStringLiteral("dictation")};

    SettingsWindow(std::shared_ptr<SettingsServices> services, UpdateService *updates, QObject *transcription,
                   QQmlEngine *engine, QObject *parent = nullptr);
    ~SettingsWindow() override;

    QString tab() const;
    void setTab(const QString &tab);
    GeneralSettingsModel *general() { return &m_general; }
    DictationSettingsModel *dictation() { return &m_dictation; }
    ShortcutRecorderModel *dictationShortcut() { return &m_dictationShortcut; }
    ShortcutRecorderModel *openPanelShortcut() { return &m_openPanelShortcut; }
    UpdateService *updates() const { return m_updates; }
    QObject *transcription() const { return m_transcription; }
    QObject *desktopBindings() const { return m_desktopBindings; }
    void setDesktopBindings(QObject *bindings)
    {
        if (bindings == m_desktopBindings)
            return;
        m_desktopBindings = bindings;
        Q_EMIT desktopBindingsChanged();
    }

    // Builds the window the first time, puts a stored tab that is not a tab back to General,
    // shows the stored tab and brings the window forward.
    void show();
    QQuickWindow *window() const { return m_window; }

Q_SIGNALS:
    void tabChanged();
    void showOnboarding();
    void desktopBindingsChanged();

private:
    std::shared_ptr<SettingsServices> m_services;
    UpdateService *m_updates;
    QObject *m_transcription;
    QQmlEngine *m_engine;
    GeneralSettingsModel m_general;
    DictationSettingsModel m_dictation;
    ShortcutRecorderModel m_dictationShortcut;
    ShortcutRecorderModel m_openPanelShortcut;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_desktopBindings;
    QString m_shownTab;
};
