#pragma once

#include "notes/StoreError.h"

#include <QObject>

#include <memory>
#include <optional>

class QApplication;

class AppState;
class DesktopBindings;
class DictationHudPresenter;
class DictationController;
class FormattingModelInstall;
class FormattingService;
class GlobalShortcuts;
class MicrophoneAccess;
class NoteStore;
class NotePipeline;
class NoteStoreSource;
class OnboardingWindowController;
class RecordingHUD;
class RetrievalPanelController;
class SettingsWindow;
class ShortcutCommandService;
class SingleInstance;
class StatusNotifierPresence;
class TranscriptionService;
class TrayController;
class TrayStatusIcon;
class UpdatePresenter;
class UpdateService;
struct SettingsServices;

// Builds every long-lived object once, in a fixed order, and keeps them for the process's life.
class OrvantaApp : public QObject
{
    Q_OBJECT

public:
    explicit OrvantaApp(QObject *parent = nullptr);
    ~OrvantaApp() override;

    // Returns the process exit code.
    int run(int argc, char **argv);

private:
    // False when the note store cannot be opened (m_storeError says why).
    bool startUp();
    // Shows why the store could not be opened until the window is closed; the exit code.
    int showStoreFailure(QApplication &app);
    void releaseAll();
    UpdateService *updates();
    void updateTrayWindow();
    void showSettings();
    // The tray window shown as an ordinary window, for a desktop without tray icons.
    void showTrayWindowInstead();

    // Held for the life of the process, in creation order.
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<GlobalShortcuts> m_shortcuts;
    std::unique_ptr<ShortcutCommandService> m_commands;
    std::unique_ptr<DesktopBindings> m_desktopBindings;
    std::unique_ptr<UpdateService> m_updates; // built the first time a window needs it
    std::unique_ptr<NoteStore> m_store;
    std::optional<StoreError> m_storeError;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<RecordingHUD> m_hud;
    std::unique_ptr<TranscriptionService> m_transcription;
    std::unique_ptr<FormattingService> m_formatting;
    std::unique_ptr<FormattingModelInstall> m_formattingModel;
    std::unique_ptr<NotePipeline> m_pipeline;
    std::unique_ptr<DictationHudPresenter> m_pipelineHud;
    std::unique_ptr<MicrophoneAccess> m_microphone;
    std::unique_ptr<DictationController> m_dictation;
    std::unique_ptr<NoteStoreSource> m_notes;
    std::unique_ptr<RetrievalPanelController> m_retrievalPanel;
    std::shared_ptr<SettingsServices> m_settingsServices;
    std::unique_ptr<OnboardingWindowController> m_onboarding;
    std::unique_ptr<TrayController> m_trayWindow;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    std::unique_ptr<UpdatePresenter> m_updatePresenter;
    std::unique_ptr<TrayStatusIcon> m_tray;
    std::unique_ptr<StatusNotifierPresence> m_trayPresence;
};
