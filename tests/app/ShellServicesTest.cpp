#include "app/ShellServices.h"

#include "capture/MicrophoneAccess.h"
#include "capture/TestServices.h"
#include "core/Settings.h"
#include "formatting/FormattingService.h"
#include "platform/NullShortcutBackend.h"
#include "settings/SettingsServices.h"
#include "shortcuts/GlobalShortcuts.h"
#include "speech/TranscriptionService.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

// What the settings window and the guide get from the running program: every answer comes from
// the real service (autostart file, sound server, formatting server, shortcuts), none from the
// harmless defaults.
class ShellServicesTest : public QObject
{
    Q_OBJECT

    struct DeniedMicrophone : MicrophoneAccess
    {
        Status status() const override { return Status::Denied; }
    };

    DeniedMicrophone microphone;
    std::unique_ptr<TranscriptionService> transcription;
    std::unique_ptr<FormattingService> formatting;
    std::unique_ptr<GlobalShortcuts> shortcuts;
    // Declared last and so destroyed first, before the objects whose raw pointers it was built
    // from.
    std::shared_ptr<SettingsServices> services;

private Q_SLOTS:
    void init()
    {
        Settings::open()->clear();
        // An entry left by an earlier run would make launchAtLoginWritesTheAutostartEntry fail at
        // its first check.
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/orvanta.desktop"));
        transcription = std::make_unique<TranscriptionService>();
        formatting = std::make_unique<FormattingService>();
        // The null backend grabs no keys, so the shortcut tests need no display.
        shortcuts = std::make_unique<GlobalShortcuts>(std::make_unique<NullShortcutBackend>());
        services = ShellServices::settingsServices(&microphone, transcription.get(), formatting.get(), shortcuts.get());
    }

    void launchAtLoginWritesTheAutostartEntry()
    {
        QVERIFY(!services->launchAtLoginEnabled());
        services->setLaunchAtLogin(true);
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/orvanta.desktop")));
        QVERIFY(services->launchAtLoginEnabled());
        services->setLaunchAtLogin(false);
        QVERIFY(!services->launchAtLoginEnabled());
    }

    void microphoneAccessIsTheLayers() { QCOMPARE(services->microphoneAccess(), MicrophonePermission::Access::Denied); }

    void microphonesComeFromTheSoundServer()
    {
        if (!TestServices::hasPulse())
            QSKIP("needs the PulseAudio daemon of scripts/test");
        const auto list = services->inputDevices();
        // "mic" has to be a source that the test's sound server offers; the check is for its
        // presence, so other devices may be listed too.
        const bool hasMic = std::any_of(list.begin(), list.end(), [](const auto &m) { return m.uid == u"mic"; });
        QVERIFY(hasMic);
        QVERIFY(services->systemDefaultInputName().has_value());
        QVERIFY(!services->systemDefaultInputName()->isEmpty());
    }

    void formattingTextIsTheServersAnswer()
    {
        // Nothing listens on this loopback port: "nothing answers" is what the row must say.
        QTcpServer closed;
        // listen() without a port lets the system pick a free one. The number is read before
        // close(), since a closed server reports port 0.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        Settings::setValue(SettingsKey::formattingEndpoint, QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
        QSignalSpy changed(formatting.get(), &FormattingService::availabilityTextChanged);
        formatting->refreshAvailability();
        // Polled, because the outcome of the request can only arrive while the event loop runs.
        // The refused connection must end as notEnabled within 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(services->formattingAvailabilityText() ==
                                     FormattingService::availabilityText(FormattingService::Availability::notEnabled),
                                 20000);
    }

    void shortcutsGoThroughTheService()
    {
        QCOMPARE(services->shortcutText(GlobalShortcuts::dictation),
                 shortcuts->displayText(GlobalShortcuts::dictation));
        QSignalSpy changed(shortcuts.get(), &GlobalShortcuts::combinationChanged);
        services->setShortcut(GlobalShortcuts::dictation, QStringLiteral("Ctrl+Alt+D"));
        QVERIFY(changed.count() >= 1);
        // The combination goes in as portable text and comes out as the platform writes it, so the
        // expected value takes the same conversion instead of being spelled out.
        QCOMPARE(services->shortcutText(GlobalShortcuts::dictation),
                 QKeySequence(QStringLiteral("Ctrl+Alt+D")).toString(QKeySequence::NativeText));
        // An empty string takes the shortcut away, and its text is then empty as well.
        services->setShortcut(GlobalShortcuts::openPanel, QString());
        QVERIFY(services->shortcutText(GlobalShortcuts::openPanel).isEmpty());
    }

    void modelPreparationIsTheTranscriptionServices()
    {
        // The first check compares callback and service; the second pins the value to false for a
        // TranscriptionService built without arguments.
        QCOMPARE(services->hasModelPreparation(), transcription->hasPreparation());
        QVERIFY(!services->hasModelPreparation());
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(ShellServicesTest)
#include "ShellServicesTest.moc"
