/*
 * Checks the X11 backend against a real X server, with xdotool producing the key events. A test
 * binds a combination, sends keys from the outside process, then lets the event loop run until the
 * backend's signals arrive. Most tests use the backend alone; one puts the shortcut service on top
 * to show that repeats are filtered there and not in the backend. Keyboard state belongs to the
 * server and is shared by the tests, so keys and locks have to be put back.
 */
#include "platform/X11ShortcutBackend.h"

#include "capture/TestServices.h"
#include "core/Settings.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace TestServices;

// X11 grabs under Xvfb, driven by xdotool without --window (events sent to a window skip grabs).
class X11ShortcutBackendTest : public QObject
{
    Q_OBJECT

    const QKeyCombination ctrlAltS{Qt::ControlModifier | Qt::AltModifier, Qt::Key_S};

private Q_SLOTS:
    void initTestCase()
    {
        // Without a display there is no server to grab keys from, so the whole class is skipped.
        if (!qEnvironmentVariableIsSet("DISPLAY"))
            QSKIP("needs the X server of scripts/test");
    }

    void cleanup()
    {
        // Never leave a key down for the next test.
        xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl"), QStringLiteral("alt"), QStringLiteral("shift"),
                 QStringLiteral("s"), QStringLiteral("Escape")});
    }

    void pressAndRelease_data()
    {
        QTest::addColumn<QStringList>("press");
        QTest::addColumn<QStringList>("release");
        QTest::addColumn<QString>("lock");
        QTest::newRow("plain") << QStringList{QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}
                               << QStringList{QStringLiteral("keyup"), QStringLiteral("s")} << QString();
        // Lifting Ctrl and Alt first means that S goes up while the modifiers no longer match the
        // binding; the release must be reported all the same.
        QTest::newRow("modifiers lifted first")
            << QStringList{QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}
            << QStringList{QStringLiteral("keyup"), QStringLiteral("ctrl"),  QStringLiteral("keyup"),
                           QStringLiteral("alt"),   QStringLiteral("keyup"), QStringLiteral("s")}
            << QString();
        // X11 counts NumLock and CapsLock among the modifiers, and a key grab matches the modifier
        // state exactly. A grab for Ctrl+Alt+S alone would miss the press while a lock is on.
        QTest::newRow("NumLock on") << QStringList{QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}
                                    << QStringList{QStringLiteral("keyup"), QStringLiteral("s")}
                                    << QStringLiteral("Num_Lock");
        QTest::newRow("CapsLock on") << QStringList{QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}
                                     << QStringList{QStringLiteral("keyup"), QStringLiteral("s")}
                                     << QStringLiteral("Caps_Lock");
    }

    void pressAndRelease()
    {
        QFETCH(QStringList, press);
        QFETCH(QStringList, release);
        QFETCH(QString, lock);
        // Local to the test, so each data row starts with a new backend and no grab from the row
        // before.
        X11ShortcutBackend backend;
        QVERIFY(backend.isFunctional());
        QSignalSpy down(&backend, &ShortcutBackend::activated);
        QSignalSpy up(&backend, &ShortcutBackend::deactivated);
        QVERIFY(backend.bind(QStringLiteral("dictation"), ctrlAltS, {}));
        // The lock is switched on after the bind, so the grab has to cover a lock state that
        // changes later.
        if (!lock.isEmpty())
            QVERIFY(xdotool({QStringLiteral("key"), lock}));
        QVERIFY(xdotool(press));
        // The event comes from the server through the event loop, after xdotool has returned, so
        // the count has to be polled.
        QTRY_COMPARE(down.count(), 1);
        QCOMPARE(down.first().first().toString(), QStringLiteral("dictation"));
        QCOMPARE(up.count(), 0);
        QVERIFY(xdotool(release));
        QTRY_COMPARE(up.count(), 1);
        // A lock key toggles, so a second tap turns it off again for the next row.
        if (!lock.isEmpty())
            QVERIFY(xdotool({QStringLiteral("key"), lock}));
    }

    void otherModifiersDoNotMatch()
    {
        X11ShortcutBackend backend;
        QSignalSpy down(&backend, &ShortcutBackend::activated);
        QVERIFY(backend.bind(QStringLiteral("dictation"), ctrlAltS, {}));
        // Bound on the same backend as the combination under test, so both report through the one
        // spy.
        QVERIFY(backend.bind(QStringLiteral("probe"), QKeyCombination(Qt::ControlModifier, Qt::Key_F7), {}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+s"), QStringLiteral("ctrl+s"),
                         QStringLiteral("ctrl+F7")}));
        // The probe proves the earlier presses were delivered and did not match.
        QTRY_COMPARE(down.count(), 1);
        // A wrong match would have come first, since the probe's key is sent last; the first
        // signal being the probe rules that out.
        QCOMPARE(down.first().first().toString(), QStringLiteral("probe"));
    }

    void heldKeyRepeatsPressesWithoutReleases()
    {
        X11ShortcutBackend backend;
        QSignalSpy down(&backend, &ShortcutBackend::activated);
        QSignalSpy up(&backend, &ShortcutBackend::deactivated);
        QVERIFY(backend.bind(QStringLiteral("dictation"), ctrlAltS, {}));
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}));
        QTRY_COMPARE(down.count(), 1);
        // A second press of the held key is a repeat for the server.
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("s")}));
        // At least two rather than exactly two, because the server may add automatic repeats of
        // its own while the key is held.
        QTRY_VERIFY(down.count() >= 2);
        // The backend reports repeats as further presses, with no release between them; the real
        // release comes only with the key-up below.
        QCOMPARE(up.count(), 0);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("s")}));
        QTRY_COMPARE(up.count(), 1);
    }

    // The server repeats the press of a held key; the shortcut service calls its handlers once
    // per hold, as the dictation and the panel need.
    void heldKeyIsOnePressForTheService()
    {
        // The service must be on its default, Ctrl+Alt+S, because that is what xdotool presses
        // below.
        Settings::remove(QStringLiteral("shortcuts"));
        auto owned = std::make_unique<X11ShortcutBackend>();
        // The spy is attached before ownership moves to the service; the backend object itself
        // stays at the same address, so the spy keeps counting.
        QSignalSpy backendDown(owned.get(), &ShortcutBackend::activated);
        GlobalShortcuts shortcuts(std::move(owned));
        QObject owner;
        int downs = 0;
        int ups = 0;
        shortcuts.onKeyDown(GlobalShortcuts::dictation, &owner, [&] { ++downs; });
        shortcuts.onKeyUp(GlobalShortcuts::dictation, &owner, [&] { ++ups; });
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}));
        QTRY_COMPARE(downs, 1);
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("s")}));
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("s")}));
        // Waits for the first press and two repeats to reach the backend. Checking the handler
        // count sooner could pass merely because the repeats had not arrived.
        QTRY_VERIFY(backendDown.count() >= 3);
        QCOMPARE(downs, 1);
        QCOMPARE(ups, 0);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("s")}));
        QTRY_COMPARE(ups, 1);
        // The next hold is a press of its own.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+s")}));
        // The release follows the press, so once the second key-up has been seen the key-down
        // count is final and needs no polling.
        QTRY_COMPARE(ups, 2);
        QCOMPARE(downs, 2);
    }

    void refusedGrabIsReported()
    {
        // Two backends in one process play two programs: X11 lets only one client at a time hold a
        // grab on a given key and modifier state.
        X11ShortcutBackend first;
        QVERIFY(first.bind(QStringLiteral("dictation"), ctrlAltS, {}));
        X11ShortcutBackend second;
        QSignalSpy failed(&second, &ShortcutBackend::grabFailed);
        // Must be set before the bind that causes the warning. It also makes the test fail if the
        // warning does not appear.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "Raccourci « dictation » .* non enregistré : déjà pris par un autre programme")));
        QVERIFY(!second.bind(QStringLiteral("dictation"), ctrlAltS, {}));
        // Compared without polling, so the failure signal has to be emitted before bind returns.
        QCOMPARE(failed.count(), 1);
        // The first keeps working; once it lets go, the combination is free again.
        first.unbind(QStringLiteral("dictation"));
        QVERIFY(second.bind(QStringLiteral("dictation"), ctrlAltS, {}));
        QSignalSpy down(&second, &ShortcutBackend::activated);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+s")}));
        QTRY_COMPARE(down.count(), 1);
    }

    void grabsSurviveAKeymapChange()
    {
        X11ShortcutBackend backend;
        QSignalSpy down(&backend, &ShortcutBackend::activated);
        QVERIFY(backend.bind(QStringLiteral("dictation"), ctrlAltS, {}));
        // Typing a symbol the keymap lacks makes xdotool remap a spare key: a mapping change.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("EuroSign")}));
        // Gives the backend's event loop time to handle the mapping change before the shortcut is
        // pressed; nothing visible to the test marks that moment.
        QTest::qWait(200);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+s")}));
        QTRY_COMPARE(down.count(), 1);
    }

    void keysyms_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<uint>("keysym");
        // Qt numbers letter keys by their capitals, 0x53 for S, while the expected keysym is the
        // lower-case letter, 0x73.
        QTest::newRow("S") << int(Qt::Key_S) << 0x73u;
        QTest::newRow("V") << int(Qt::Key_V) << 0x76u;
        QTest::newRow("5") << int(Qt::Key_5) << 0x35u;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0xff1bu;
        // Function keys have consecutive keysyms: F1 is 0xffbe, and eleven further is 0xffc9.
        QTest::newRow("F12") << int(Qt::Key_F12) << 0xffc9u;
        // A key without a known keysym gives 0, which is not a valid keysym and so can mark the
        // failure.
        QTest::newRow("unknown") << int(Qt::Key_LaunchMail) << 0u;
    }

    void keysyms()
    {
        QFETCH(int, key);
        QFETCH(uint, keysym);
        QCOMPARE(X11ShortcutBackend::keysymForQtKey(Qt::Key(key)), keysym);
    }
};

QTEST_GUILESS_MAIN(X11ShortcutBackendTest)
#include "X11ShortcutBackendTest.moc"
