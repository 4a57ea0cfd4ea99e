/*
 * Runs the program from its command line to its event loop. run() first handles the command that
 * only sends a message, then claims the single instance, loads translations, builds the objects in
 * startUp() and shows the tray icon. After that, control comes from signals: state changes repaint
 * the icon through updateTrayIcon(), and the appearance of a tray host rebuilds it through
 * createTrayIcon(). The classes at the top fill the places of subsystems and mostly just log that
 * they were called.
 */
#include "app/shell/OrvantaApp.h"

#include "app/AppState.h"
#include "app/Logging.h"
#include "app/Settings.h"
#include "capture/DictationController.h"
#include "capture/MicrophoneAccess.h"
#include "hud/HudPresenting.h"
#include "platform/LoginItem.h"
#include "platform/Relaunch.h"
#include "platform/ShortcutBackendLoader.h"
#include "shortcuts/GlobalShortcuts.h"
#include "shortcuts/ShortcutCommandService.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTranslator>

#include <cstring>

namespace {
// Stand-ins for the subsystems that are not built yet: each offers only what the start-up order
// calls, so wiring the real one is a change of type and constructor arguments.

class PlaceholderHud : public HudPresenting
{
public:
    void show(const HUDContent &content, std::optional<std::chrono::milliseconds>) override
    {
        // Other kinds of content are dropped without a trace.
        if (content.kind == HUDContent::Kind::Message)
            qCInfo(lcApp).noquote() << QStringLiteral("HUD : %1").arg(content.text);
    }
    void showRecording(const QDateTime &, std::function<float()>) override {}
    void hide() override {}
};

class PlaceholderTranscription : public QObject
{
public:
    void prepareCurrentModel() { qCInfo(lcApp) << "Service de transcription absent de cette version : rien à préparer"; }
    bool currentModelInstalled() const { return false; }
};

class PlaceholderPipeline : public QObject
{
public:
    // Takes the recording by value and lets it go on return; only its length reaches the log.
    void enqueue(RecordedAudio audio)
    {
        qCWarning(lcApp).noquote()
            << QString::asprintf("Pipeline absent de cette version : enregistrement de %.1f s ignoré", audio.duration());
    }
};

class PlaceholderRetrievalPanel : public QObject
{
public:
    explicit PlaceholderRetrievalPanel(GlobalShortcuts &shortcuts)
    {
        // The guarded pointer turns null when the panel is destroyed, so a key press after that
        // does nothing.
        QPointer<PlaceholderRetrievalPanel> self(this);
        shortcuts.onKeyDown(GlobalShortcuts::openPanel, this, [self] {
            if (self)
                self->show();
        });
    }
    void show() { qCInfo(lcPanel) << "Panneau de recherche absent de cette version"; }
};

class PlaceholderOnboarding : public QObject
{
public:
    void show() { qCInfo(lcApp) << "Guide de premier lancement absent de cette version"; }
};

// The D-Bus name doubles as the single-instance guard: a second process finds it taken.
enum class Instance { first, other, unknown };

// Asks for the name without queueing and without letting others replace the holder, so the answer
// is final at once. No session bus or an invalid reply gives unknown, which run() treats like
// first: the program still starts, only without the guard.
Instance acquireSingleInstance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Instance::unknown;
    const auto reply = bus.interface()->registerService(ShortcutCommandService::serviceName,
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceNotRegistered)
        return Instance::other;
    return reply.isValid() ? Instance::first : Instance::unknown;
}

// Takes the first wanted language that is shipped, with the stored choices ahead of the system's.
// With "pt-BR" stored and "de_DE" from the system, "pt" is not shipped, so the result is "de".
// When nothing matches, the result is "en".
QString preferredInterfaceLanguage()
{
    const QStringList shipped{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("de")};
    QStringList wanted = Settings::value(SettingsKey::interfaceLanguages).toStringList();
    wanted += QLocale::system().uiLanguages();
    for (const QString &tag : wanted) {
        const QString base = tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (shipped.contains(base))
            return base;
    }
    return QStringLiteral("en");
}
} // namespace

OrvantaApp::OrvantaApp(QObject *parent) : QObject(parent) {}

OrvantaApp::~OrvantaApp()
{
    // The icon has no parent, so it is deleted by hand, while the menu it points to still exists.
    // A null pointer is fine here.
    delete m_tray;
}

void OrvantaApp::relaunch()
{
    Relaunch::relaunch();
}

void OrvantaApp::setLaunchAtLogin(bool enabled)
{
    LoginItem::setLaunchAtLogin(enabled);
}

// Recording wins over pending work: recording with 3 jobs gives "mic.fill", not recording with 1
// job gives "waveform", and no jobs gives "sparkle". updateTrayIcon() compares against these exact
// strings, so change them together.
QString OrvantaApp::trayIconName(bool isRecording, int pendingJobs)
{
    if (isRecording)
        return QStringLiteral("mic.fill");
    if (pendingJobs >= 1)
        return QStringLiteral("waveform");
    return QStringLiteral("sparkle");
}

void OrvantaApp::loadTranslations()
{
    const QString language = preferredInterfaceLanguage();
    // The source strings are English, so no catalogue is needed.
    if (language == QLatin1String("en"))
        return;
    // Every subsystem ships its own catalogue under :/i18n.
    const QDir dir(QStringLiteral(":/i18n"));
    // For "fr" this matches each file whose name ends in "_fr.qm", so a new subsystem's catalogue
    // is picked up without a change here.
    for (const QString &file : dir.entryList({QStringLiteral("*_%1.qm").arg(language)}, QDir::Files)) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(dir.filePath(file)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

int OrvantaApp::run(int argc, char **argv)
{
    // Handled before QApplication exists: the command needs no display, and it must not claim the
    // instance name that the running program holds. Its result becomes the exit code.
    if (argc > 1 && std::strcmp(argv[1], "toggle-dictation") == 0) {
        QCoreApplication app(argc, argv);
        return ShortcutCommandService::sendToggleDictation();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.orvanta.Orvanta"));
    // The program lives in the tray; without this, closing its last window would end it.
    QApplication::setQuitOnLastWindowClosed(false);

    if (acquireSingleInstance() == Instance::other) {
        qCInfo(lcApp) << "Orvanta tourne déjà : cette instance s'arrête";
        return 0;
    }
    // Must come before the tray menu is built, because tr() picks its text at the moment of the
    // call.
    loadTranslations();
    startUp();
    createTrayIcon();
    return app.exec();
}

void OrvantaApp::startUp()
{
    // The shortcut service comes first: the controllers register with it as they are created.
    m_shortcuts = std::make_unique<GlobalShortcuts>(ShortcutBackendLoader::load());
    m_commands = std::make_unique<ShortcutCommandService>(m_shortcuts.get());
    m_commands->registerOnSessionBus();

    // 1. The update service is built the first time a scene asks for it.
    std::unique_ptr<QObject> updates;
    // The shared pointer is there because std::function requires a copyable callable, which a
    // captured unique_ptr would prevent. The first call creates the object and later calls return
    // the same one.
    m_updates = [holder = std::make_shared<std::unique_ptr<QObject>>()] {
        if (!*holder)
            *holder = std::make_unique<QObject>();
        return holder->get();
    };
    // 2–4. The note store, the repair of interrupted notes and the retention loop come with the
    // notes subsystem.
    // 5.
    m_appState = std::make_unique<AppState>();
    // 6.
    m_hud = std::make_unique<PlaceholderHud>();
    // 7.
    auto transcription = std::make_unique<PlaceholderTranscription>();
    // 8.
    m_formatting = std::make_unique<QObject>();
    // 9.
    auto pipeline = std::make_unique<PlaceholderPipeline>();
    // 10.
    m_microphone = std::make_unique<MicrophoneAccess>();
    // These four are passed by reference and so must exist by now. Their members are declared
    // before m_dictation, which means the controller is destroyed first.
    m_dictation = std::make_unique<DictationController>(*m_appState, *m_hud, *m_shortcuts, *m_microphone);
    // 11. The hook holds the pipeline weakly.
    m_dictation->onRecordingFinished = [weak = QPointer<PlaceholderPipeline>(pipeline.get())](RecordedAudio audio) {
        if (weak)
            weak->enqueue(std::move(audio));
    };
    // 12.
    m_retrievalPanel = std::make_unique<PlaceholderRetrievalPanel>(*m_shortcuts);
    // 13.
    auto onboarding = std::make_unique<PlaceholderOnboarding>();
    // 14.
    const bool onboardingCompleted = Settings::onboardingCompleted();
    // A user who has neither finished the guide nor installed a model gets no preparation at
    // start.
    if (onboardingCompleted || transcription->currentModelInstalled())
        transcription->prepareCurrentModel();
    // 15. The guide shows once the event loop runs, that is once launching has finished.
    if (!onboardingCompleted) {
        // The guide is also the timer's context object, so the call is dropped if the guide is
        // destroyed first. Moving the unique_ptr below does not move the object, so the raw
        // pointer stays valid.
        QTimer::singleShot(0, onboarding.get(), [guide = onboarding.get()] { guide->show(); });
    }
    // Stored only now because the members are plain QObject pointers, while the steps above need
    // the concrete types.
    m_transcription = std::move(transcription);
    m_pipeline = std::move(pipeline);
    m_onboarding = std::move(onboarding);

    connect(m_appState.get(), &AppState::isRecordingChanged, this, &OrvantaApp::updateTrayIcon);
    connect(m_appState.get(), &AppState::pendingJobsChanged, this, &OrvantaApp::updateTrayIcon);
    connect(m_shortcuts.get(), &GlobalShortcuts::problemChanged, this, &OrvantaApp::updateTrayIcon);
}

// Called at start and again whenever a tray host registers. The icon is replaced each time, but
// the menu is built once and reused.
void OrvantaApp::createTrayIcon()
{
    delete m_tray;
    if (!m_trayMenu) {
        m_trayMenu = std::make_unique<QMenu>();
        m_trayMenu->addAction(tr("Open your fenniks"), this, [this] {
            // The static cast relies on startUp() storing exactly this type in m_retrievalPanel;
            // change both together.
            if (auto *panel = static_cast<PlaceholderRetrievalPanel *>(m_retrievalPanel.get()))
                panel->show();
        });
        m_trayMenu->addSeparator();
        m_trayMenu->addAction(tr("Quit Orvanta"), qApp, &QCoreApplication::quit);
    }
    m_tray = new QSystemTrayIcon();
    m_tray->setContextMenu(m_trayMenu.get());
    // The context menu covers the secondary click; this opens the same menu on a plain click.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_trayMenu->popup(QCursor::pos());
    });
    // Sets the icon before show(), so the tray never gets an empty one.
    updateTrayIcon();
    m_tray->show();

    // Autostart can race the panel: when a tray host appears later, show the icon again.
    static QDBusServiceWatcher *watcher = nullptr;
    // This method runs again on each registration, so the static pointer keeps it from adding a
    // second watcher and a second connection. Without a session bus no watcher is made.
    if (!watcher && QDBusConnection::sessionBus().isConnected()) {
        watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus(),
                                          QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &OrvantaApp::createTrayIcon);
    }
}

void OrvantaApp::updateTrayIcon()
{
    // Signals can arrive before the tray icon exists; createTrayIcon() calls this again once it
    // does.
    if (!m_tray || !m_appState)
        return;
    // Freedesktop icon names for the three states; the bundled icon for the idle one.
    const QString state = trayIconName(m_appState->isRecording(), m_appState->pendingJobs());
    QIcon icon;
    if (state == QLatin1String("mic.fill"))
        icon = QIcon::fromTheme(QStringLiteral("audio-input-microphone"), QIcon(QStringLiteral(":/icons/orvanta.svg")));
    else if (state == QLatin1String("waveform"))
        icon = QIcon::fromTheme(QStringLiteral("view-refresh"), QIcon(QStringLiteral(":/icons/orvanta.svg")));
    else
        icon = QIcon(QStringLiteral(":/icons/orvanta.svg"));
    m_tray->setIcon(icon);
    QString tip = QStringLiteral("Orvanta");
    // A shortcut problem goes on a second line of the tooltip and disappears at the next update
    // after it is cleared.
    if (m_shortcuts && !m_shortcuts->problem().isEmpty())
        tip += u'\n' + m_shortcuts->problem();
    m_tray->setToolTip(tip);
}
