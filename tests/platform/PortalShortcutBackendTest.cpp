#include "platform/PortalShortcutBackend.h"

#include "capture/DictationController.h"
#include "core/AppState.h"
#include "hud/HudDouble.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
class CountingRecorder : public AudioRecording
{
public:
    std::optional<RecorderError> start(double) override
    {
        running = true;
        return std::nullopt;
    }
    RecordedAudio stop() override
    {
        running = false;
        return RecordedAudio{std::vector<float>(16000, 0.1f)};
    }
    void teardown() override { running = false; }
    bool isRecording() const override { return running; }
    float currentLevel() const override { return 0; }
    void discardSamples() override {}
    bool running = false;
};
} // namespace

// The portal backend against a mock portal (python-dbusmock) on a private bus of its own.
class PortalShortcutBackendTest : public QObject
{
    Q_OBJECT

    QProcess busDaemon;
    QProcess mock;
    QString address;
    int connections = 0;

    QDBusConnection newConnection()
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("portal-test-%1").arg(++connections));
    }

    QDBusMessage test(const QString &method, const QVariantList &args = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.orvanta.Test"), method);
        call.setArguments(args);
        return newConnection().call(call);
    }

private Q_SLOTS:
    void initTestCase()
    {
        busDaemon.start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!busDaemon.waitForStarted())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(busDaemon.waitForReadyRead(5000));
        address = QString::fromUtf8(busDaemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock.setProcessEnvironment(env);
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    qEnvironmentVariable("ORVANTA_SOURCE_DIR") +
                        QStringLiteral("/tests/platform/portal_global_shortcuts.py")});
        QVERIFY(mock.waitForStarted());
        QDBusConnection bus = newConnection();
        QVERIFY(bus.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")),
                                 10000);
    }

    void cleanupTestCase()
    {
        for (QProcess *p : {&mock, &busDaemon}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(3000);
            }
        }
    }

    void availability() { QVERIFY(PortalShortcutBackend::isAvailable(newConnection())); }

    void triggerText()
    {
        QCOMPARE(
            PortalShortcutBackend::portalTrigger(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S)),
            QStringLiteral("CTRL+ALT+s"));
        QCOMPARE(
            PortalShortcutBackend::portalTrigger(QKeyCombination(Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_F8)),
            QStringLiteral("SHIFT+LOGO+F8"));
    }

    void activatedStartsAndDeactivatedStops()
    {
        auto backend = std::make_unique<PortalShortcutBackend>(newConnection());
        auto *raw = backend.get();
        QSignalSpy ready(raw, &PortalShortcutBackend::ready);
        GlobalShortcuts shortcuts(std::move(backend));
        QObject owner;
        QStringList seen;
        shortcuts.onKeyDown(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("down"); });
        shortcuts.onKeyUp(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("up"); });
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        QCOMPARE(shortcuts.backendName(), QStringLiteral("portal"));
        const QDBusMessage pressed = test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        QVERIFY2(pressed.type() == QDBusMessage::ReplyMessage, qPrintable(pressed.errorMessage()));
        QTRY_COMPARE(seen, QStringList{QStringLiteral("down")});
        test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(seen, (QStringList{QStringLiteral("down"), QStringLiteral("up")}));
        QCOMPARE(test(QStringLiteral("Trigger"), {GlobalShortcuts::dictation}).arguments().value(0).toString(),
                 QStringLiteral("CTRL+ALT+s"));

        // No short-lived grabs through the portal: Escape waits are not offered.
        QVERIFY(!shortcuts.waitForKeyDown(QKeyCombination(Qt::Key_Escape), &owner, [] {}));
    }

    void dictationFollowsActivatedAndDeactivated()
    {
        auto backend = std::make_unique<PortalShortcutBackend>(newConnection());
        QSignalSpy ready(backend.get(), &PortalShortcutBackend::ready);
        GlobalShortcuts shortcuts(std::move(backend));
        AppState appState;
        HudDouble hud;
        MicrophoneAccess access;
        auto recorder = std::make_unique<CountingRecorder>();
        DictationController controller(appState, hud, shortcuts, access, std::move(recorder));
        int finished = 0;
        controller.onRecordingFinished = [&](RecordedAudio) { ++finished; };
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        QTRY_VERIFY(appState.isRecording());
        test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(finished, 1);
        QVERIFY(!appState.isRecording());
    }

    void boundOnlyOnFirstStart()
    {
        const uint before = test(QStringLiteral("BindCalls")).arguments().value(0).toUInt();
        QVERIFY(before >= 1); // the previous test's session bound "dictation"
        PortalShortcutBackend backend(newConnection());
        QSignalSpy ready(&backend, &PortalShortcutBackend::ready);
        QSignalSpy down(&backend, &ShortcutBackend::activated);
        QVERIFY(backend.bind(GlobalShortcuts::dictation,
                             QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S),
                             QStringLiteral("Capture")));
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        QCOMPARE(test(QStringLiteral("BindCalls")).arguments().value(0).toUInt(), before);
        test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(down.count(), 1);
        // A shortcut the desktop does not know yet is bound.
        QVERIFY(backend.bind(GlobalShortcuts::openPanel,
                             QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V),
                             QStringLiteral("Open")));
        QTRY_COMPARE(test(QStringLiteral("BindCalls")).arguments().value(0).toUInt(), before + 1);
    }

    void unboundShortcutsAreIgnored()
    {
        PortalShortcutBackend backend(newConnection());
        QSignalSpy ready(&backend, &PortalShortcutBackend::ready);
        QSignalSpy down(&backend, &ShortcutBackend::activated);
        QVERIFY(backend.bind(QStringLiteral("dictation"), QKeyCombination(Qt::ControlModifier | Qt::Key_S), {}));
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        backend.unbind(QStringLiteral("dictation"));
        test(QStringLiteral("Press"), {QStringLiteral("dictation")});
        test(QStringLiteral("Press"), {QStringLiteral("somethingElse")});
        QTest::qWait(200);
        QCOMPARE(down.count(), 0);
    }

    void noPortalOnTheBus()
    {
        // The session bus of scripts/test has no portal.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        QVERIFY(!PortalShortcutBackend::isAvailable(QDBusConnection::sessionBus()));
    }
};

QTEST_GUILESS_MAIN(PortalShortcutBackendTest)
#include "PortalShortcutBackendTest.moc"
