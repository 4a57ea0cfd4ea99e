#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AppState;
class DictationController;
class GlobalShortcuts;
class HudPresenting;
class MicrophoneAccess;
class QSystemTrayIcon;
class QMenu;
class ShortcutCommandService;
class TrayIconStates;

// Builds every long-lived object once, in a fixed order, and keeps them for the process's life.
class OrvantaApp : public QObject
{
    Q_OBJECT

public:
    explicit OrvantaApp(QObject *parent = nullptr);
    ~OrvantaApp() override;

    // Returns the process exit code.
    int run(int argc, char **argv);

    // Restarts the program (a new interface language takes effect); the application quits.
    static void relaunch();
    // Start at login on or off; the outcome goes to the log.
    static void setLaunchAtLogin(bool enabled);

    // The icon name the tray shows for a recording state and a count of pending notes.
    static QString trayIconName(bool isRecording, int pendingJobs);

private:
    void startUp();
    void createTrayIcon();
    void updateTrayIcon();
    void loadTranslations();

    // Held for the life of the process, in creation order.
    std::unique_ptr<GlobalShortcuts> m_shortcuts;
    std::unique_ptr<ShortcutCommandService> m_commands;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<HudPresenting> m_hud;
    std::unique_ptr<MicrophoneAccess> m_microphone;
    std::unique_ptr<QObject> m_transcription;
    std::unique_ptr<QObject> m_formatting;
    std::unique_ptr<QObject> m_pipeline;
    std::unique_ptr<DictationController> m_dictation;
    std::unique_ptr<QObject> m_retrievalPanel;
    std::unique_ptr<QObject> m_onboarding;
    std::function<QObject *()> m_updates;
    std::unique_ptr<QMenu> m_trayMenu;
    QPointer<QSystemTrayIcon> m_tray;
};
