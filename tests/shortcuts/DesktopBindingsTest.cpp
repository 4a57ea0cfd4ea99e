#include "shortcuts/DesktopBindings.h"

#include "FakeShortcutBackend.h"
#include "core/Settings.h"
#include "platform/Clipboard.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QSignalSpy>
#include <QTest>

// The one-click ways to bind desktop keys where Orvanta has no global shortcuts of its own.
class DesktopBindingsTest : public QObject
{
    Q_OBJECT

    static QProcessEnvironment env(const QStringList &pairs)
    {
        QProcessEnvironment e;
        for (const QString &pair : pairs)
            e.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // GNOME's keys go to the keyfile GSettings backend under the test's own XDG_CONFIG_HOME.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        Settings::remove(QStringLiteral("shortcuts"));
    }

    void desktops_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ubuntu's GNOME") << QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME"} << "gnome";
        QTest::newRow("sway") << QStringList{"XDG_CURRENT_DESKTOP=sway"} << "sway";
        QTest::newRow("sway socket only") << QStringList{"SWAYSOCK=/run/user/1000/sway-ipc.sock"} << "sway";
        QTest::newRow("Hyprland") << QStringList{"HYPRLAND_INSTANCE_SIGNATURE=abc"} << "hyprland";
        QTest::newRow("Plasma") << QStringList{"XDG_CURRENT_DESKTOP=KDE"} << "";
    }
    void desktops()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, expected);
        QCOMPARE(DesktopBindings::desktopOf(env(environment)), expected);
    }

    // A true hold: start at the press, stop at the release; the program path quoted for the shell.
    void configLines()
    {
        const QKeyCombination s(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S);
        const QKeyCombination v(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V);
        const QString program = QStringLiteral("/opt/My Apps/it's/orvanta");
        QCOMPARE(DesktopBindings::swayLines(program, s, v),
                 QStringLiteral("bindsym --no-repeat Ctrl+Mod1+s exec '/opt/My Apps/it'\\''s/orvanta' dictation start\n"
                                "bindsym --release Ctrl+Mod1+s exec '/opt/My Apps/it'\\''s/orvanta' dictation stop\n"
                                "bindsym Ctrl+Mod1+v exec '/opt/My Apps/it'\\''s/orvanta' panel\n"));
        QCOMPARE(DesktopBindings::hyprlandLines(QStringLiteral("/usr/bin/orvanta"),
                                                QKeyCombination(Qt::MetaModifier, Qt::Key_F8), v),
                 QStringLiteral("bind = SUPER, F8, exec, '/usr/bin/orvanta' dictation start\n"
                                "bindr = SUPER, F8, exec, '/usr/bin/orvanta' dictation stop\n"
                                "bind = CTRL ALT, V, exec, '/usr/bin/orvanta' panel\n"));
    }

    // Only where the program has no shortcuts of its own; the lines follow the user's keys.
    void offeredOnlyWhenNeeded()
    {
        auto backend = std::make_unique<FakeShortcutBackend>();
        backend->functional = false;
        GlobalShortcuts none(std::move(backend));
        DesktopBindings sway(&none, QStringLiteral("/usr/bin/orvanta"), env({"XDG_CURRENT_DESKTOP=sway"}));
        QVERIFY(sway.needed());
        QSignalSpy changed(&sway, &DesktopBindings::changed);
        none.setCombination(GlobalShortcuts::dictation, QKeyCombination(Qt::ControlModifier, Qt::Key_D));
        QVERIFY(changed.count() >= 1);
        QVERIFY2(sway.configLines().contains(QStringLiteral("bindsym --release Ctrl+d exec")),
                 qPrintable(sway.configLines()));
        sway.copyConfigLines();
        QCOMPARE(Clipboard::text(), sway.configLines());
        none.resetToDefault(GlobalShortcuts::dictation);

        GlobalShortcuts working(std::make_unique<FakeShortcutBackend>());
        QVERIFY(!DesktopBindings(&working, QStringLiteral("orvanta"), env({"XDG_CURRENT_DESKTOP=sway"})).needed());
    }

    void gnomeButtonAddsAndRemoves()
    {
        auto backend = std::make_unique<FakeShortcutBackend>();
        backend->functional = false;
        GlobalShortcuts none(std::move(backend));
        DesktopBindings gnome(&none, QStringLiteral("/usr/bin/orvanta"), env({"XDG_CURRENT_DESKTOP=GNOME"}));
        if (!gnome.gnomeAvailable())
            QSKIP("GNOME's keybinding schemas are not installed (gnome-settings-daemon-common)");
        QVERIFY(!gnome.gnomeInstalled());
        QVERIFY(gnome.installGnome());
        QVERIFY(gnome.gnomeInstalled());
        QCOMPARE(gnome.status(), QStringLiteral("Added to GNOME's keyboard shortcuts. Press Ctrl+Alt+S to start a "
                                                "fennik and again to stop."));
        QVERIFY(gnome.removeGnome());
        QVERIFY(!gnome.gnomeInstalled());
        // Not a GNOME session: no button.
        QVERIFY(!DesktopBindings(&none, QStringLiteral("orvanta"), env({"XDG_CURRENT_DESKTOP=KDE"})).gnomeAvailable());
    }
};

QTEST_MAIN(DesktopBindingsTest)
#include "DesktopBindingsTest.moc"
