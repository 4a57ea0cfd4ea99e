// Shows one of Orvanta's surfaces, built as the program builds them, with a few waiting notes,
// until it is killed: the accessibility test reads it over AT-SPI and drives it with xdotool.
//   orvanta-surfaces-host panel|tray|settings|guide|hud
// Prints "ready" once the surface is on screen. The HUD starts recording and then shows what
// each line of its standard input names: "progress", "saved" (a note cut at the limit).
#include "components/FloatingPanel.h"
#include "components/OrvantaQml.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "hud/RecordingHUD.h"
#include "onboarding/OnboardingWindowController.h"
#include "retrieval/RetrievalNoteSource.h"
#include "retrieval/RetrievalPanelController.h"
#include "settings/SettingsServices.h"
#include "settings/SettingsWindow.h"
#include "tray/TrayController.h"
#include "updates/UpdateService.h"
#include "updates/UpdateSignature.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
// Keeps its notes in memory. deleteNote leaves the list as it is, so a note deleted in a surface
// comes back with the next pendingNotes().
class Notes : public RetrievalNoteSource
{
public:
    QList<RetrievalNote> notes;
    Expected<QList<RetrievalNote>, QString> pendingNotes() override { return notes; }
    Expected<qint64, QString> processingCount() override { return qint64(0); }
    std::optional<QString> deleteNote(const QUuid &) override { return std::nullopt; }

    void add(int minutesAgo, const QString &title, const QString &text, const QString &lang)
    {
        RetrievalNote n;
        n.id = QUuid::createUuid();
        // The 5 extra seconds put a note just past its full minute: 2 gives 125 seconds ago, which
        // stays 2 whole minutes for almost another minute while the test reads the surface.
        n.createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo - 5);
        n.title = title;
        n.rawText = text;
        n.languageCode = lang;
        n.audioDuration = 7;
        notes << n;
    }
};

std::shared_ptr<SettingsServices> services()
{
    auto s = std::make_shared<SettingsServices>();
    s->inputDevices = [] {
        return std::vector<SettingsServices::Microphone>{{QStringLiteral("mic"), QStringLiteral("Test Microphone")}};
    };
    s->systemDefaultInputName = [] { return std::optional<QString>(QStringLiteral("Test Microphone")); };
    s->microphoneAccess = [] { return MicrophonePermission::Access::NotDetermined; };
    s->shortcutText = [](const QString &name) {
        return name == u"dictation" ? QStringLiteral("Ctrl+Alt+S") : QStringLiteral("Ctrl+Alt+V");
    };
    s->setShortcut = [](const QString &, const QString &) {};
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orvanta"));
    const QString surface = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    AppState appState;
    Notes notes;
    notes.add(2, QStringLiteral("Call Anna about the offsite"), QStringLiteral("Call Anna before Thursday."),
              QStringLiteral("en"));
    notes.add(48, QStringLiteral("Groceries for the weekend"), QStringLiteral("Milk, eggs and bread."),
              QStringLiteral("en"));
    notes.add(190, QStringLiteral("Idée de cadeau"), QStringLiteral("Un carnet en cuir."), QStringLiteral("fr"));
    RecordingHUD hud;

    std::unique_ptr<QObject> keep;
    if (surface == QLatin1String("panel")) {
        auto panel = std::make_unique<RetrievalPanelController>(&notes, &appState, &hud);
        panel->setCaptureShortcutText(QStringLiteral("Ctrl+Alt+S"));
        panel->show();
        keep = std::move(panel);
    } else if (surface == QLatin1String("tray")) {
        auto tray = std::make_unique<TrayController>(&notes, &appState);
        tray->setModelState(ModelState::Kind::Ready);
        Settings::setSpokenLanguages({QStringLiteral("en"), QStringLiteral("fr")});
        tray->setCaptureShortcutText(QStringLiteral("Ctrl+Alt+S"));
        tray->setOpenPanelShortcutText(QStringLiteral("Ctrl+Alt+V"));
        tray->show(QRect(20, 0, 24, 24));
        keep = std::move(tray);
    } else if (surface == QLatin1String("settings")) {
        // A real update service, so that its switches and button are live; its feed is never asked.
        UpdateSignature::initialize();
        UpdateService::Config config;
        config.feedUrl = QUrl(QStringLiteral("http://127.0.0.1:9/feed.json"));
        config.publicKey = QString::fromLatin1(UpdateSignature::generateKeyPair().publicKey.toBase64());
        config.appVersion = QStringLiteral("0.1.0");
        Settings::setValue(QStringLiteral("updates/automaticChecks"), true);
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("en,fr"));
        static UpdateService updates(config);
        auto settings = std::make_unique<SettingsWindow>(services(), &updates, nullptr, OrvantaQml::engine());
        settings->show();
        keep = std::move(settings);
    } else if (surface == QLatin1String("guide")) {
        auto guide = std::make_unique<OnboardingWindowController>(
            services(), [](const QDateTime &) { return std::optional<OnboardingModel::Note>(); }, nullptr,
            OrvantaQml::engine());
        guide->show();
        keep = std::move(guide);
    } else if (surface == QLatin1String("hud")) {
        hud.showRecording(QDateTime::currentDateTime(), [] { return 0.3f; });
        auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, &app, [&hud, input] {
            char line[64] = {};
            const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
            if (n <= 0) {
                input->setEnabled(false);
                return;
            }
            const QByteArray what = QByteArray(line, int(n)).trimmed();
            if (what == "progress")
                hud.show(HUDContent::progress(QStringLiteral("Transcribing…")));
            else if (what == "saved")
                hud.show(HUDContent::saved(QStringLiteral("Call Anna about the offsite"), true));
        });
    } else {
        std::fprintf(stderr, "usage: %s panel|tray|settings|guide|hud\n", argv[0]);
        return 2;
    }
    QTimer::singleShot(300, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
