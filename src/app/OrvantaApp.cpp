#include "app/OrvantaApp.h"

#include "app/ShellServices.h"
#include "app/StoreFailureWindow.h"
#include "app/UpdatePresenter.h"
#include "capture/AudioDevices.h"
#include "capture/MicrophoneAccess.h"
#include "cli/SingleInstance.h"
#include "components/OrvantaQml.h"
#include "core/AppLanguage.h"
#include "core/AppState.h"
#include "core/CancellationToken.h"
#include "core/Logging.h"
#include "core/PrivateFiles.h"
#include "core/Settings.h"
#include "core/Trace.h"
#include "core/Translations.h"
#include "dictation/DictationController.h"
#include "dictation/DictationHudPresenter.h"
#include "dictation/DictationPipeline.h"
#include "dictation/NotePipeline.h"
#include "formatting/FormattingModelInstall.h"
#include "formatting/FormattingService.h"
#include "hud/RecordingHUD.h"
#include "hud/SceneGraphBackend.h"
#include "notes/NoteStore.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/QtPlatformChoice.h"
#include "platform/Relaunch.h"
#include "platform/ShortcutBackendLoader.h"
#include "platform/StatusNotifierPresence.h"
#include "retrieval/NoteStoreSource.h"
#include "retrieval/RetrievalPanelController.h"
#include "settings/SettingsServices.h"
#include "settings/SettingsWindow.h"
#include "shortcuts/DesktopBindings.h"
#include "shortcuts/GlobalShortcuts.h"
#include "shortcuts/ShortcutCommandService.h"
#include "speech/TranscriptionService.h"
#include "speech/WhisperModel.h"
#include "tray/TrayController.h"
#include "tray/TrayStatusIcon.h"
#include "updates/UpdateService.h"

#include <QApplication>
#include <QKeySequence>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTimer>

OrvantaApp::OrvantaApp(QObject *parent)
    : QObject(parent)
{}

OrvantaApp::~OrvantaApp() = default;

int OrvantaApp::run(int argc, char **argv)
{
    QtPlatformChoice::applyToThisProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.orvanta.Orvanta"));
    QApplication::setQuitOnLastWindowClosed(false);

    // A second launch asks the running one to show its window and leaves.
    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->tryBecomePrimary()) {
        qCInfo(lcApp) << "Orvanta tourne déjà : cette instance s'arrête";
        Trace::event("app.alreadyRunning");
        return 0;
    }
    Translations::install(*QCoreApplication::instance(), AppLanguage::localizationToLoad());
    SceneGraphBackend::chooseForThisMachine();
    // Files an older version left readable by others are made private before anything reads them.
    PrivateFiles::tightenOrvantaFolders();
    if (!startUp())
        return showStoreFailure(app);
    m_tray->show();
    // The first turn of the event loop: start-up is over (bench/app/startup measures up to here).
    QTimer::singleShot(0, this, [] {
        qCDebug(lcApp) << "Démarrage terminé";
        Trace::event("app.started");
    });
    const int code = app.exec();
    releaseAll();
    return code;
}

int OrvantaApp::showStoreFailure(QApplication &app)
{
    // Nothing else was started: the window says why, and closing it ends the application.
    if (!m_storeError)
        return 1;
    StoreFailureWindow failure(NoteStore::storePath(), m_storeError->description, m_storeError->isDamage(),
                               OrvantaQml::engine());
    if (!failure.show())
        return 1;
    connect(&failure, &StoreFailureWindow::closed, &app, [] { QCoreApplication::exit(1); });
    const int code = app.exec();
    releaseAll();
    return code;
}

void OrvantaApp::releaseAll()
{
    // While the application still exists: the windows need its QML engine, and the speech
    // engine's thread can only be told to stop through an event loop that is still there.
    // Newest first, so nothing outlives what it points to.
    m_trayPresence.reset();
    m_tray.reset();
    // The last chance for changes that a failed save kept in memory.
    if (m_store)
        NoteStore::saveAtQuit(m_store.get());
    m_updatePresenter.reset();
    m_settingsWindow.reset();
    m_trayWindow.reset();
    m_onboarding.reset();
    m_settingsServices.reset();
    m_retrievalPanel.reset();
    m_notes.reset();
    m_dictation.reset();
    m_microphone.reset();
    m_pipelineHud.reset();
    m_pipeline.reset();
    m_formattingModel.reset();
    m_formatting.reset();
    m_transcription.reset();
    m_hud.reset();
    m_appState.reset();
    m_store.reset();
    m_updates.reset();
    m_desktopBindings.reset();
    m_commands.reset();
    m_shortcuts.reset();
    m_instance.reset();
}

bool OrvantaApp::startUp()
{
    // The shortcut service comes first: the controllers register with it as they are created.
    m_shortcuts = std::make_unique<GlobalShortcuts>(ShortcutBackendLoader::load());
    m_commands = std::make_unique<ShortcutCommandService>(m_shortcuts.get());
    m_commands->registerOnSessionBus();
    m_desktopBindings = std::make_unique<DesktopBindings>(m_shortcuts.get(), Relaunch::programPath());
    connect(m_instance.get(), &SingleInstance::dictationRequested, this, [this](const QString &action) {
        if (action == QLatin1String("start"))
            m_shortcuts->start(GlobalShortcuts::dictation);
        else if (action == QLatin1String("stop"))
            m_shortcuts->stop(GlobalShortcuts::dictation);
        else
            m_shortcuts->toggle(GlobalShortcuts::dictation);
    });
    connect(m_instance.get(), &SingleInstance::panelRequested, this,
            [this] { m_shortcuts->tap(GlobalShortcuts::openPanel); });

    // The note store; without it there is nothing to do (the store logged why). The update
    // service is not built here: updates() builds it the first time a window needs it.
    auto opened = NoteStore::openLogged();
    if (!opened) {
        m_storeError = opened.error();
        return false;
    }
    m_store = std::move(opened).value();
    // Notes whose transcription a previous run left unfinished are marked failed, not left waiting.
    NoteStore::recoverInterruptedNotes(m_store.get());
    // Interrupted and old used notes are seen to on a schedule for the rest of the process:
    // nothing cancels it.
    NoteStore::runRetentionLoop(QPointer<NoteStore>(m_store.get()), CancellationToken());
    m_appState = std::make_unique<AppState>();
    m_hud = std::make_unique<RecordingHUD>();
    // The transcription service, the formatting service and the pipeline, as the command line
    // builds them, with the pipeline's progress on the HUD.
    DictationPipeline dictation = DictationPipeline::build(m_store.get(), m_appState.get(), m_hud.get());
    m_instance->serveNotes(m_store.get(), dictation.pipeline.get());
    m_microphone = std::make_unique<MicrophoneAccess>();
    m_dictation = std::make_unique<DictationController>(*m_appState, *m_hud, *m_shortcuts, *m_microphone);
    // Each recording is transcribed while it is made, then queued, under its session.
    dictation.attach(*m_dictation);
    m_transcription = std::move(dictation.transcription);
    m_formatting = std::move(dictation.formatting);
    m_pipeline = std::move(dictation.pipeline);
    m_pipelineHud = std::move(dictation.presenter);
    // The built-in formatter's model, downloaded or chosen from the settings or the guide.
    m_formattingModel = std::make_unique<FormattingModelInstall>();
    connect(m_formattingModel.get(), &FormattingModelInstall::modelInstalled, m_formatting.get(),
            &FormattingService::refreshAvailability);
    // The retrieval panel, over the store's notes.
    m_notes = std::make_unique<NoteStoreSource>(m_store.get());
    m_retrievalPanel = std::make_unique<RetrievalPanelController>(m_notes.get(), m_appState.get(), m_hud.get());
    // The shortcut service reports one key-down per hold: each one toggles the panel.
    m_shortcuts->onKeyDown(GlobalShortcuts::openPanel, m_retrievalPanel.get(),
                           [panel = QPointer<RetrievalPanelController>(m_retrievalPanel.get())] {
                               if (panel)
                                   panel->toggle();
                           });
    // The guide's controller; it makes no window until it is shown.
    m_settingsServices = ShellServices::settingsServices(m_microphone.get(), m_transcription.get(), m_formatting.get(),
                                                         m_shortcuts.get());
    m_settingsServices->formattingModel = m_formattingModel.get();
    m_onboarding = std::make_unique<OnboardingWindowController>(
        m_settingsServices, ShellServices::guideNotes(m_store.get()), m_transcription.get(), OrvantaQml::engine());
    connect(m_store.get(), &NoteStore::didSave, m_onboarding.get(), &OnboardingWindowController::notesChanged);
    // The speech model loads at start once the guide is done, or when one is installed already.
    const bool onboardingCompleted = Settings::onboardingCompleted();
    const WhisperModel current = WhisperModel::current();
    if (onboardingCompleted || current.installedFolder())
        m_transcription->prepare(current);
    // An unfinished guide opens on the event loop's first turn, when launching has finished.
    if (!onboardingCompleted) {
        QTimer::singleShot(0, m_onboarding.get(), [guide = m_onboarding.get()] { guide->show(); });
    }

    // The two windows of the tray and the settings.
    m_trayWindow = std::make_unique<TrayController>(m_notes.get(), m_appState.get());
    m_trayWindow->setDesktopBindings(m_desktopBindings.get());
    m_trayWindow->setTranscription(m_transcription.get());
    connect(m_trayWindow.get(), &TrayController::openNotesRequested, m_retrievalPanel.get(),
            &RetrievalPanelController::show);
    connect(m_trayWindow.get(), &TrayController::settingsRequested, this, &OrvantaApp::showSettings);
    connect(m_trayWindow.get(), &TrayController::quitRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(m_trayWindow.get(), &TrayController::retryRequested, this,
            [this] { m_transcription->prepare(WhisperModel::current()); });
    connect(m_instance.get(), &SingleInstance::showRequested, this, [this] {
        updateTrayWindow();
        m_trayWindow->show(m_tray->geometry());
    });
    connect(m_transcription.get(), &TranscriptionService::stateChanged, this, &OrvantaApp::updateTrayWindow);
    connect(m_store.get(), &NoteStore::saveFailureChanged, this, &OrvantaApp::updateTrayWindow);
    connect(m_shortcuts.get(), &GlobalShortcuts::combinationChanged, this, &OrvantaApp::updateTrayWindow);
    updateTrayWindow();
    // The tray window shows the update state from its first opening.
    m_updatePresenter =
        std::make_unique<UpdatePresenter>(updates(), m_trayWindow.get(), OrvantaQml::engine(), &Relaunch::relaunch);
    m_updatePresenter->start();

    // The icon is shown once start-up is over.
    m_tray = std::make_unique<TrayStatusIcon>(m_appState.get());
    m_tray->setProblem(m_shortcuts->problem());
    m_tray->setModelState(m_transcription->stateKind(), m_transcription->progress());
    connect(m_tray.get(), &TrayStatusIcon::activated, this, [this] {
        updateTrayWindow();
        m_trayWindow->toggle(m_tray->geometry());
    });
    connect(m_shortcuts.get(), &GlobalShortcuts::problemChanged, m_tray.get(),
            [this] { m_tray->setProblem(m_shortcuts->problem()); });
    connect(m_shortcuts.get(), &GlobalShortcuts::problemChanged, this, &OrvantaApp::updateTrayWindow);
    // Without a tray host the icon is invisible: the tray window becomes an ordinary one, shown
    // at start (after the guide on a first start); a host that appears brings the icon back.
    m_trayPresence = std::make_unique<StatusNotifierPresence>();
    connect(m_trayPresence.get(), &StatusNotifierPresence::availableChanged, this, [this](bool available) {
        // An X11 desktop may still offer the older embedded tray, which Qt uses instead.
        const bool missing = !available && !QSystemTrayIcon::isSystemTrayAvailable();
        const bool wasMissing = m_trayWindow->trayMissing();
        m_trayWindow->setTrayMissing(missing);
        // On a first start the guide comes first (it may not be on screen yet); its end shows it.
        const QQuickWindow *guide = m_onboarding->window();
        const bool guideFirst = !Settings::onboardingCompleted() || (guide && guide->isVisible());
        if (missing && !wasMissing && !guideFirst)
            showTrayWindowInstead();
    });
    connect(m_onboarding.get(), &OnboardingWindowController::closed, this, [this] {
        if (m_trayWindow->trayMissing())
            showTrayWindowInstead();
    });

    // Build the panel while idle after launch, so the first openPanel does not wait for QML.
    QTimer::singleShot(500, m_retrievalPanel.get(), &RetrievalPanelController::preload);
    return true;
}

UpdateService *OrvantaApp::updates()
{
    if (!m_updates)
        m_updates = std::make_unique<UpdateService>();
    return m_updates.get();
}

void OrvantaApp::showSettings()
{
    if (!m_settingsWindow) {
        m_settingsWindow = std::make_unique<SettingsWindow>(m_settingsServices, updates(), m_transcription.get(),
                                                            OrvantaQml::engine());
        m_settingsWindow->setDesktopBindings(m_desktopBindings.get());
        connect(m_settingsWindow.get(), &SettingsWindow::showOnboarding, m_onboarding.get(),
                &OnboardingWindowController::show);
        connect(m_formatting.get(), &FormattingService::availabilityTextChanged, m_settingsWindow->dictation(),
                &DictationSettingsModel::formattingChanged);
    }
    // The formatting row says what the local language model server answers now.
    m_formatting->refreshAvailability();
    m_settingsWindow->show();
}

void OrvantaApp::showTrayWindowInstead()
{
    updateTrayWindow();
    m_trayWindow->show();
}

void OrvantaApp::updateTrayWindow()
{
    if (!m_trayWindow)
        return;
    m_trayWindow->setModelState(m_transcription->stateKind());
    m_trayWindow->setModelProgress(m_transcription->progress());
    m_trayWindow->setSelectedModel(WhisperModel::current().rawValue());
    m_trayWindow->setSelectedModelInstalled(WhisperModel::current().installedFolder().has_value());
    if (m_tray)
        m_tray->setModelState(m_transcription->stateKind(), m_transcription->progress());
    m_trayWindow->setCaptureShortcutText(m_shortcuts->displayText(GlobalShortcuts::dictation));
    m_trayWindow->setOpenPanelShortcutText(m_shortcuts->displayText(GlobalShortcuts::openPanel));
    m_trayWindow->setShortcutProblem(m_shortcuts->problem());
    const auto saveFailure = m_store->saveFailure();
    m_trayWindow->setStoreFailure(saveFailure ? saveFailure->description : QString(),
                                  saveFailure && saveFailure->isDamage());
    m_retrievalPanel->setCaptureShortcutText(m_shortcuts->displayText(GlobalShortcuts::dictation));
}
