#include "QuickItems.h"
#include "components/FloatingPanel.h"
#include "core/Settings.h"
#include "platform/Clipboard.h"
#include "platform/NullShortcutBackend.h"
#include "platform/X11ShortcutBackend.h"
#include "shortcuts/DesktopBindings.h"
#include "shortcuts/GlobalShortcuts.h"
#include "tray/TrayController.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

// Another program holds Ctrl+Alt+S before Orvanta starts: X refuses Orvanta's grab (BadAccess)
// and the tray window says so, bound the way the shell binds it.
class TrayShortcutProblemTest : public QObject
{
    Q_OBJECT

    static QQuickItem *line(TrayController &tray)
    {
        // Found by object name, so renaming the item in QML makes this null, and the callers use
        // the result unchecked.
        return tray.window()->contentRoot()->findChild<QQuickItem *>("shortcutProblem");
    }
    static void bind(GlobalShortcuts &shortcuts, TrayController &tray)
    {
        // The signal only tells of later changes, so a problem that already exists has to be
        // copied first.
        tray.setShortcutProblem(shortcuts.problem());
        // With the tray as context the connection ends when it is destroyed. Both tests declare it
        // after the shortcuts, so it goes first and the captured references stay valid.
        QObject::connect(&shortcuts, &GlobalShortcuts::problemChanged, &tray,
                         [&] { tray.setShortcutProblem(shortcuts.problem()); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips every test of the class.
        if (!qEnvironmentVariableIsSet("DISPLAY"))
            QSKIP("needs the X server of scripts/test");
        // Brings back the default combinations; with another one saved, the grab below would not
        // collide.
        Settings::open()->clear();
    }

    void grabTakenByAnotherProgramShowsInTheTrayWindow()
    {
        // "Another program": its own X connection, holding the default capture combination.
        X11ShortcutBackend other;
        // X refuses a grab that another client holds, so a second connection in this process is
        // enough. It must be taken before onKeyDown below asks for the same keys.
        QVERIFY(other.bind(QStringLiteral("someone-else"),
                           QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S), {}));

        GlobalShortcuts shortcuts(std::make_unique<X11ShortcutBackend>());
        TrayController tray(nullptr, nullptr);
        bind(shortcuts, tray);
        tray.show();
        QVERIFY(QTest::qWaitForWindowExposed(tray.window()));
        // The combination is only asked for in onKeyDown below, so there is nothing to report yet.
        QVERIFY(!line(tray)->isVisible());

        // Has to be announced before the call that logs it. The test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("déjà pris par un autre programme")));
        QObject owner;
        shortcuts.onKeyDown(GlobalShortcuts::dictation, &owner, [] {});
        QVERIFY(!shortcuts.problem().isEmpty());
        QTRY_VERIFY(line(tray)->isVisible());
        const QString shown = line(tray)->property("text").toString();
        QCOMPARE(shown, shortcuts.problem());
        QVERIFY2(shown.contains(QStringLiteral("Ctrl+Alt+S")), qPrintable(shown));
        // The line fits in the window, which grew to hold it.
        auto fits = [&] {
            QQuickItem *l = line(tray);
            // Turns the line's own rectangle into window coordinates. With a window 200 high and a
            // line ending at 210, contains() is false until the window has grown by 10.
            const QRectF r = l->mapRectToScene(QRectF(0, 0, l->width(), l->height()));
            return QRectF(0, 0, tray.window()->width(), tray.window()->height()).contains(r);
        };
        // The window may grow some time after the line appears, so the check is repeated; on
        // failure the message gives both heights.
        QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("window %1, line bottom %2")
                                            .arg(tray.window()->height())
                                            .arg(line(tray)->mapToScene(QPointF(0, line(tray)->height())).y())));

        // A free combination chosen in the settings clears the hint.
        shortcuts.setCombination(GlobalShortcuts::dictation,
                                 QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D));
        QVERIFY(shortcuts.problem().isEmpty());
        QTRY_VERIFY(!line(tray)->isVisible());
    }

    // No global shortcuts at all (GNOME 47, sway): the capture hint says so and offers the
    // desktop's own keys in one click.
    void noShortcutsOffersTheDesktopsKeys_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("sway") << "sway";
        QTest::newRow("GNOME") << "GNOME";
    }
    void noShortcutsOffersTheDesktopsKeys()
    {
        QFETCH(QString, desktop);
        qputenv("GSETTINGS_BACKEND", "keyfile");
        GlobalShortcuts shortcuts(std::make_unique<NullShortcutBackend>());
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        DesktopBindings bindings(&shortcuts, QStringLiteral("/usr/bin/orvanta"), env);
        if (desktop == QLatin1String("GNOME") && !bindings.gnomeAvailable())
            QSKIP("GNOME's keybinding schemas are not installed (gnome-settings-daemon-common)");
        TrayController tray(nullptr, nullptr);
        bind(shortcuts, tray);
        tray.setDesktopBindings(&bindings);
        tray.show();
        QVERIFY(QTest::qWaitForWindowExposed(tray.window()));
        QTRY_VERIFY(line(tray)->isVisible());
        QVERIFY(line(tray)->property("text").toString().contains(QStringLiteral("orvanta dictation toggle")));
        auto *root = tray.window()->contentRoot();
        auto click = [&](const char *name) { QVERIFY2(QuickItems::click(root, QLatin1String(name)), name); };
        if (desktop == QLatin1String("sway")) {
            auto *lines = root->findChild<QQuickItem *>("configLines");
            QVERIFY(lines && lines->isVisible());
            QCOMPARE(lines->property("text").toString(), bindings.configLines());
            click("copyConfigLines");
            QTRY_COMPARE(Clipboard::text(), bindings.configLines());
        } else {
            click("gnomeKeys");
            QTRY_VERIFY(bindings.gnomeInstalled());
            QTRY_COMPARE(root->findChild<QQuickItem *>("gnomeKeys")->property("text").toString(),
                         QStringLiteral("Remove Orvanta's keys from GNOME"));
            click("gnomeKeys");
            QTRY_VERIFY(!bindings.gnomeInstalled());
        }
    }
};

// The tests show and click windows, so they need a GUI application.
QTEST_MAIN(TrayShortcutProblemTest)
#include "TrayShortcutProblemTest.moc"
