#include "platform/PortalShortcutBackend.h"

#include "PrivateBus.h"
#include "core/AppState.h"
#include "dictation/DictationController.h"
#include "hud/HudDouble.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
// Stands in for the microphone: start() succeeds whatever its argument, and stop() hands back the
// same fixed samples each time. A test can therefore count finished recordings without any audio
// hardware.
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
        // The buffer is never empty or silent: 16000 samples of 0.1.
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

    PrivateBus bus;
    // Must be started with the private bus address in its environment, or it would offer its
    // service on the real session bus.
    QProcess mock;
    QString address;
    // Numbers the connection names. connectToBus() returns the existing connection when a name is
    // reused, so each name has to be new.
    int connections = 0;

    // Opens a separate connection on each call: the first is portal-test-1, the next
    // portal-test-2. The backend under test and the calls that drive the mock are thus different
    // clients of the bus.
    QDBusConnection newConnection()
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("portal-test-%1").arg(++connections));
    }

    // Calls the mock's control interface, which sits on the same service and object path as the
    // portal itself. The call blocks until the reply comes. A failure is not raised here but comes
    // back as an error message, so a caller that depends on success has to look at the reply.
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
        address = bus.start();
        // A skip in initTestCase() skips the test functions too, so a machine without the daemon
        // reports skips instead of failures.
        if (address.isEmpty())
            QSKIP("dbus-daemon is not installed");
        // Starts from the full system environment and replaces only the bus address, so Python
        // still finds its usual settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock.setProcessEnvironment(env);
        // Python errors from the mock show up in the test's own error output, where a failed start
        // can be read.
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    qEnvironmentVariable("ORVANTA_SOURCE_DIR") +
                        QStringLiteral("/tests/platform/portal_global_shortcuts.py")});
        // This only says that the process exists. The portal name appears on the bus later, once
        // Python has loaded the template, which is why the name is polled for below.
        QVERIFY(mock.waitForStarted());
        // Inside this function the name now means the connection and hides the PrivateBus member.
        QDBusConnection bus = newConnection();
        QVERIFY(bus.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")),
                                 10000);
    }

    void cleanupTestCase()
    {
        // The mock never ran if initTestCase() skipped. Otherwise it gets up to three seconds to
        // exit before its bus is stopped.
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            mock.waitForFinished(3000);
        }
        bus.stop();
    }

    // QTest runs this before each test function and before each data row, so a mode or refusal set
    // by one row is not meant to reach the next.
    void init() { test(QStringLiteral("Reset")); }

    void availability() { QVERIFY(PortalShortcutBackend::isAvailable(newConnection())); }

    // Checks the text form of a key combination: Ctrl, Alt and Shift in capitals, Meta written as
    // LOGO, and a letter key in lower case, while F8 and Escape keep their names. Meta with Shift
    // comes out as SHIFT+LOGO, so the modifiers have a fixed order.
    void triggerText()
    {
        QCOMPARE(
            PortalShortcutBackend::portalTrigger(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S)),
            QStringLiteral("CTRL+ALT+s"));
        QCOMPARE(
            PortalShortcutBackend::portalTrigger(QKeyCombination(Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_F8)),
            QStringLiteral("SHIFT+LOGO+F8"));
        QCOMPARE(PortalShortcutBackend::portalTrigger(
                     QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Escape)),
                 QStringLiteral("CTRL+ALT+Escape"));
    }

    void activatedStartsAndDeactivatedStops()
    {
        auto backend = std::make_unique<PortalShortcutBackend>(newConnection());
        // The backend moves into GlobalShortcuts on the way, so its address is taken first; it
        // stays valid as long as shortcuts lives.
        auto *raw = backend.get();
        // The spy is attached before anything is bound, so the one ready signal cannot be missed.
        QSignalSpy ready(raw, &PortalShortcutBackend::ready);
        GlobalShortcuts shortcuts(std::move(backend));
        QObject owner;
        QStringList seen;
        shortcuts.onKeyDown(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("down"); });
        shortcuts.onKeyUp(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("up"); });
        // Waiting for ready matters: until the portal session is set up, a press in the mock has
        // no bound shortcut to reach.
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        QCOMPARE(shortcuts.backendName(), QStringLiteral("portal"));
        const QDBusMessage pressed = test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        // Checked here so that an error inside the mock is shown with its text, instead of as a
        // timeout on the next line.
        QVERIFY2(pressed.type() == QDBusMessage::ReplyMessage, qPrintable(pressed.errorMessage()));
        QTRY_COMPARE(seen, QStringList{QStringLiteral("down")});
        test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
        // Compares the whole list, so a second "down" or an "up" in the wrong place fails as well.
        QTRY_COMPARE(seen, (QStringList{QStringLiteral("down"), QStringLiteral("up")}));
        // Asks the mock which trigger it holds for dictation. This ties the default combination to
        // the text form tested in triggerText().
        QCOMPARE(test(QStringLiteral("Trigger"), {GlobalShortcuts::dictation}).arguments().value(0).toString(),
                 QStringLiteral("CTRL+ALT+s"));
    }

    // Plasma 5.27 registers only what CreateSession carries; later portals only what
    // BindShortcuts carries. Both shortcuts of the program are in the first CreateSession, and
    // BindShortcuts is called only where the session does not list them.
    void shortcutsInBothPlaces_data()
    {
        // Each row pairs a mock mode with the exact calls expected, in order. In "kde527" the list
        // ends after ListShortcuts, because the session already lists both shortcuts; in "spec" it
        // does not, so one BindShortcuts with both ids follows.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Plasma 5.27") << "kde527"
                                     << QStringList{"CreateSession:orvanta_session:dictation,openPanel",
                                                    "ListShortcuts:orvanta_session"};
        QTest::newRow("portal documentation")
            << "spec"
            << QStringList{"CreateSession:orvanta_session:dictation,openPanel", "ListShortcuts:orvanta_session",
                           "BindShortcuts:orvanta_session:dictation,openPanel"};
    }
    void shortcutsInBothPlaces()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, calls);
        // Has to come before the backend exists, since the mode decides how the mock answers the
        // very first calls.
        test(QStringLiteral("SetMode"), {mode});
        auto backend = std::make_unique<PortalShortcutBackend>(newConnection());
        QSignalSpy ready(backend.get(), &PortalShortcutBackend::ready);
        GlobalShortcuts shortcuts(std::move(backend));
        QObject owner;
        int panel = 0;
        shortcuts.onKeyDown(GlobalShortcuts::dictation, &owner, [] {});
        // Both handlers are registered before the event loop runs again, and the expected log
        // wants both ids in the one CreateSession.
        shortcuts.onKeyDown(GlobalShortcuts::openPanel, &owner, [&] { ++panel; });
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        // An exact comparison: an extra, repeated or reordered call fails the row.
        QCOMPARE(test(QStringLiteral("Calls")).arguments().value(0).toStringList(), calls);
        // The log alone does not prove that a shortcut works, so a press has to arrive through the
        // session as well.
        test(QStringLiteral("Press"), {GlobalShortcuts::openPanel});
        QTRY_COMPARE(panel, 1);
        QVERIFY(shortcuts.problem().isEmpty());
    }

    // With the registry switched on in the mock, the application id has to be registered before
    // the session is created. The backend is used directly here, because only its calls matter and
    // no key handler is needed.
    void registersTheApplicationFirst()
    {
        test(QStringLiteral("SetRegistry"), {true});
        PortalShortcutBackend backend(newConnection());
        QSignalSpy ready(&backend, &PortalShortcutBackend::ready);
        backend.bind(GlobalShortcuts::dictation, GlobalShortcuts::defaultCombination(GlobalShortcuts::dictation),
                     QStringLiteral("Capture"));
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        const QStringList calls = test(QStringLiteral("Calls")).arguments().value(0).toStringList();
        // Guards the reads of the first two entries below and prints the log if it is too short.
        QVERIFY2(calls.size() >= 2, qPrintable(calls.join(u' ')));
        QCOMPARE(calls.first(), QStringLiteral("Register:org.orvanta.Orvanta"));
        QVERIFY(calls.at(1).startsWith(QStringLiteral("CreateSession:")));
        // Such a portal may keep one record per application: no second session for Escape.
        QVERIFY(!backend.supportsTransientBindings());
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
        controller.onRecordingFinished = [&](DictationSession, RecordedAudio) { ++finished; };
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        QTRY_VERIFY(appState.isRecording());
        test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(finished, 1);
        QVERIFY(!appState.isRecording());
    }

    // A held shortcut repeats Activated about 15 times a second until its one Deactivated.
    void repeatsMakeOneRecording()
    {
        auto backend = std::make_unique<PortalShortcutBackend>(newConnection());
        QSignalSpy ready(backend.get(), &PortalShortcutBackend::ready);
        GlobalShortcuts shortcuts(std::move(backend));
        AppState appState;
        HudDouble hud;
        MicrophoneAccess access;
        DictationController controller(appState, hud, shortcuts, access, std::make_unique<CountingRecorder>());
        int finished = 0;
        controller.onRecordingFinished = [&](DictationSession, RecordedAudio) { ++finished; };
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        for (int i = 0; i < 15; ++i) {
            test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
            QTest::qWait(66);
        }
        test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(finished, 1);
        QCOMPARE(hud.recordings(), 1);
        QTest::qWait(PortalShortcutBackend::releaseGraceMs * 3);
        QCOMPARE(finished, 1);
    }

    // Escape during a hold: Plasma releases the held shortcut and activates the Escape one at the
    // same moment. That is a cancel, not the end of a dictation to keep.
    void escapeCancelsThroughAShortLivedSession_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("releasedFirst");
        QTest::newRow("Ctrl+Alt+Escape during the hold") << "CTRL+ALT+Escape" << true;
        QTest::newRow("Escape alone") << "Escape" << false;
    }
    void escapeCancelsThroughAShortLivedSession()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, releasedFirst);
        auto backend = std::make_unique<PortalShortcutBackend>(newConnection());
        auto *raw = backend.get();
        QSignalSpy ready(raw, &PortalShortcutBackend::ready);
        QSignalSpy transient(raw, &PortalShortcutBackend::transientReady);
        GlobalShortcuts shortcuts(std::move(backend));
        AppState appState;
        HudDouble hud;
        MicrophoneAccess access;
        DictationController controller(appState, hud, shortcuts, access, std::make_unique<CountingRecorder>());
        int finished = 0;
        controller.onRecordingFinished = [&](DictationSession, RecordedAudio) { ++finished; };
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);

        for (int round = 0; round < 2; ++round) {
            test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
            QTRY_VERIFY(appState.isRecording());
            QTRY_COMPARE_WITH_TIMEOUT(transient.count(), round + 1, 10000);
            QVERIFY(raw->supportsTransientBindings());
            if (releasedFirst)
                test(QStringLiteral("ReleaseThenPressTrigger"), {GlobalShortcuts::dictation, trigger});
            else
                test(QStringLiteral("PressTrigger"), {trigger});
            QTRY_VERIFY(!appState.isRecording());
            QTRY_COMPARE(hud.messages().count(QStringLiteral("Dictation canceled")), round + 1);
            test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
            QTest::qWait(PortalShortcutBackend::releaseGraceMs * 3);
            QCOMPARE(finished, 0);
            // The Escape session is closed with the recording, so Escape is free again.
            QTRY_COMPARE(test(QStringLiteral("Calls"))
                             .arguments()
                             .value(0)
                             .toStringList()
                             .count(QStringLiteral("Close:orvanta_cancel")),
                         round + 1);
        }
        const QStringList calls = test(QStringLiteral("Calls")).arguments().value(0).toStringList();
        QVERIFY2(calls.contains(QStringLiteral("CreateSession:orvanta_cancel:cancel_CTRL+ALT+Escape,cancel_Escape")),
                 qPrintable(calls.join(u' ')));
        // A hold that ends normally still keeps its recording.
        test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        QTRY_VERIFY(appState.isRecording());
        test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(finished, 1);
    }

    // A portal that binds nothing from CreateSession gets no Escape session again, and a
    // recording still ends at the release.
    void noShortLivedSessionWhereCreateSessionBindsNothing()
    {
        test(QStringLiteral("SetMode"), {QStringLiteral("spec")});
        auto backend = std::make_unique<PortalShortcutBackend>(newConnection());
        auto *raw = backend.get();
        QSignalSpy ready(raw, &PortalShortcutBackend::ready);
        QSignalSpy transient(raw, &PortalShortcutBackend::transientReady);
        GlobalShortcuts shortcuts(std::move(backend));
        AppState appState;
        HudDouble hud;
        MicrophoneAccess access;
        DictationController controller(appState, hud, shortcuts, access, std::make_unique<CountingRecorder>());
        int finished = 0;
        controller.onRecordingFinished = [&](DictationSession, RecordedAudio) { ++finished; };
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        QTRY_COMPARE_WITH_TIMEOUT(transient.count(), 1, 10000);
        QVERIFY(!raw->supportsTransientBindings());
        QTRY_VERIFY(test(QStringLiteral("Calls"))
                        .arguments()
                        .value(0)
                        .toStringList()
                        .contains(QStringLiteral("Close:orvanta_cancel")));
        test(QStringLiteral("Release"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(finished, 1);
    }

    // What goes wrong reaches the sentence the tray window shows.
    void problemsAreReported_data()
    {
        // The setup column is the name of a mock method and the argument is what it is called
        // with. The expected text is only a part of the sentence, so its wording may change around
        // it. In the last row it is the shortcut's description, so the user learns which one is
        // affected.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bind refused") << "spec"
                                      << "SetRefused"
                                      << "BindShortcuts"
                                      << "refused";
        QTest::newRow("session refused") << "kde527"
                                         << "SetRefused"
                                         << "CreateSession"
                                         << "refused";
        QTest::newRow("shortcut taken") << "kde527"
                                        << "SetTaken"
                                        << "CTRL+ALT+s"
                                        << "Capture a fennik (hold)";
    }
    void problemsAreReported()
    {
        QFETCH(QString, mode);
        QFETCH(QString, setup);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        // Mode and failure are both set before the backend is built, because a refused
        // CreateSession happens during its first calls.
        test(QStringLiteral("SetMode"), {mode});
        test(setup, {argument});
        GlobalShortcuts shortcuts(std::make_unique<PortalShortcutBackend>(newConnection()));
        QSignalSpy problem(&shortcuts, &GlobalShortcuts::problemChanged);
        QObject owner;
        shortcuts.onKeyDown(GlobalShortcuts::dictation, &owner, [] {});
        // ready is not waited for here; the problem text itself is the sign that the failure has
        // arrived.
        QTRY_VERIFY_WITH_TIMEOUT(!shortcuts.problem().isEmpty(), 10000);
        QVERIFY2(shortcuts.problem().contains(expected), qPrintable(shortcuts.problem()));
    }

    // Starts the backend twice against the same mock. The first start binds the shortcut; the
    // second finds it listed and must not bind again, since the count of BindShortcuts calls stays
    // at 1. A new id afterwards raises it to 2.
    void boundOnlyOnFirstStart()
    {
        test(QStringLiteral("SetMode"), {QStringLiteral("spec")});
        {
            // The inner block ends the first backend before the second starts, as when the program
            // quits and is started again.
            PortalShortcutBackend first(newConnection());
            QSignalSpy ready(&first, &PortalShortcutBackend::ready);
            first.bind(GlobalShortcuts::dictation, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S),
                       QStringLiteral("Capture"));
            QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        }
        const uint before = test(QStringLiteral("BindCalls")).arguments().value(0).toUInt();
        QCOMPARE(before, 1u);
        PortalShortcutBackend backend(newConnection());
        QSignalSpy ready(&backend, &PortalShortcutBackend::ready);
        QSignalSpy down(&backend, &ShortcutBackend::activated);
        QVERIFY(backend.bind(GlobalShortcuts::dictation,
                             QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S),
                             QStringLiteral("Capture")));
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        QCOMPARE(test(QStringLiteral("BindCalls")).arguments().value(0).toUInt(), before);
        // Skipping the bind must not cost the shortcut its function, so a press is tried on the
        // second backend.
        test(QStringLiteral("Press"), {GlobalShortcuts::dictation});
        QTRY_COMPARE(down.count(), 1);
        // A shortcut the desktop does not know yet is bound.
        QVERIFY(backend.bind(GlobalShortcuts::openPanel,
                             QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V),
                             QStringLiteral("Open")));
        QTRY_COMPARE(test(QStringLiteral("BindCalls")).arguments().value(0).toUInt(), before + 1);
    }

    // Sends one press for a shortcut that was bound and then unbound, and one for an id that was
    // never bound. Neither may come out as activated.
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
        // Nothing can be polled for when no signal is expected, so the loop runs for a fixed time
        // to let a wrong one arrive.
        QTest::qWait(200);
        QCOMPARE(down.count(), 0);
    }

    void noPortalOnTheBus()
    {
        // A bus of its own with no service files: nothing can be activated, installed or not.
        PrivateBus empty;
        const QString emptyAddress = empty.start();
        // A failure and not a skip, because initTestCase() has already started a daemon by now.
        QVERIFY(!emptyAddress.isEmpty());
        const QDBusConnection connection = QDBusConnection::connectToBus(emptyAddress, QStringLiteral("no-portal"));
        QVERIFY(connection.isConnected());
        QVERIFY(!PortalShortcutBackend::isAvailable(connection));
        // Qt keeps a named connection until it is dropped by name.
        QDBusConnection::disconnectFromBus(QStringLiteral("no-portal"));
    }
};

// No test needs a window, so a core application is enough and no display is required.
QTEST_GUILESS_MAIN(PortalShortcutBackendTest)
#include "PortalShortcutBackendTest.moc"
