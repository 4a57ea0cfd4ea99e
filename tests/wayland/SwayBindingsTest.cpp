/*
 * Checks the generated key bindings end to end: the text from DesktopBindings::swayLines is the
 * whole config of a private sway, and its bindings run a stub script that appends its arguments to
 * a log. initTestCase builds the folder, starts sway and puts its socket name into env, which
 * wtype needs to reach that compositor. The test slots then send keys and read the log back
 * through seen(). The log is not emptied between slots, so they depend on their declaration order:
 * entries 0-1 come from the first, 2-3 from the second, 4 from the last.
 */
#include "shortcuts/DesktopBindings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The sway lines the tray window offers, in a real headless sway with keys from a virtual
// keyboard (wtype): the recording starts at the key's press, stops at its release (also when a
// modifier is lifted first), and a held key starts it once.
class SwayBindingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir{QStringLiteral("/tmp/orvanta-sway-XXXXXX")};
    QProcess sway;
    QString calls;
    QProcessEnvironment env;

    // As the unprivileged user: sway refuses to run as root.
    QStringList asUser(const QStringList &command) const
    {
        // For root the result is just the options of setpriv followed by the command, so it has to
        // be started through runner(): "sway -c F" becomes "setpriv --reuid=65534 --regid=65534
        // --clear-groups sway -c F".
        if (::getuid() != 0)
            return command;
        return QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                           QStringLiteral("--clear-groups")} +
               command;
    }
    // Empty means the command is started directly, without a wrapper.
    QString runner() const { return ::getuid() == 0 ? QStringLiteral("setpriv") : QString(); }

    // Blocks until the key sequence has been played, sleeps included; a sequence longer than 20
    // seconds counts as a failure.
    bool wtype(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        const QStringList command = QStringList{QStringLiteral("wtype")} + args;
        if (runner().isEmpty())
            p.start(command.first(), command.mid(1));
        else
            p.start(runner(), asUser(command));
        return p.waitForFinished(20000) && p.exitCode() == 0;
    }

    // Returns one entry per run of the stub since the start of the whole test, oldest first.
    QStringList seen() const
    {
        QFile f(calls);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"sway", "wtype"}) {
            if (QProcess::execute(
                    QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("command -v %1 >/dev/null").arg(QLatin1String(tool))}) != 0)
                QSKIP(qPrintable(
                    QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(tool))));
        }
        QVERIFY(dir.isValid());
        // Everything the unprivileged sway touches lives in the folder, open to it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString runtime = dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        // The runtime folder must belong to the user sway runs as, since the mode set next shuts
        // out everyone but the owner.
        if (::getuid() == 0)
            QVERIFY(::chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        calls = dir.filePath(QStringLiteral("calls.log"));
        QFile log(calls);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        // Under root this file belongs to root while the stub runs as 65534, so it can append only
        // if others may write.
        log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                           QFileDevice::WriteOther);
        // The program the lines run: here one that writes down its arguments.
        const QString program = dir.filePath(QStringLiteral("fake orvanta"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // "$*" joins the arguments with spaces, so a call with dictation and start gives the
        // single line "dictation start". The space in the script's own name means the generated
        // lines must quote the path properly.
        script.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(calls).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile config(dir.filePath(QStringLiteral("config")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // Ctrl+Alt+S is the dictation key and Ctrl+Alt+V the panel key in the slots below.
        config.write(DesktopBindings::swayLines(program,
                                                QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S),
                                                QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V))
                         .toUtf8());
        config.close();
        config.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

        env = QProcessEnvironment::systemEnvironment();
        // Left in place, these would point sway and wtype at the session the test was started
        // from.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), runtime);
        // No screen, input device or GPU is needed: outputs are virtual and pixman renders in
        // software.
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        sway.setProcessEnvironment(env);
        // Puts sway's error output into the skip message below.
        sway.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList command{QStringLiteral("sway"), QStringLiteral("-c"), config.fileName()};
        if (runner().isEmpty())
            sway.start(command.first(), command.mid(1));
        else
            sway.start(runner(), asUser(command));
        QVERIFY(sway.waitForStarted());
        // sway takes the first free wayland-N in its runtime folder.
        auto socketName = [&] {
            // QDir counts sockets as system files, which its default filter leaves out. The lock
            // file beside the socket, such as wayland-1.lock, matches the pattern too and is
            // passed over.
            for (const QString &f : QDir(runtime).entryList({QStringLiteral("wayland-*")}, QDir::System)) {
                if (!f.endsWith(QLatin1String(".lock")))
                    return f;
            }
            return QString();
        };
        // An early exit of sway also ends the wait, so a machine where it cannot run skips at once
        // instead of using up the 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!socketName().isEmpty() || sway.state() == QProcess::NotRunning, 20000);
        const QString socket = socketName();
        if (socket.isEmpty())
            QSKIP(qPrintable(QStringLiteral("sway did not start: %1").arg(QString::fromUtf8(sway.readAll()))));
        // Each wtype call copies env when it starts, so this reaches the later calls; sway already
        // runs with its own copy.
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    }

    void cleanupTestCase()
    {
        // Qt Test also runs this after a skipped or failed initTestCase, when sway may not have
        // been started.
        if (sway.state() != QProcess::NotRunning) {
            sway.terminate();
            if (!sway.waitForFinished(5000))
                sway.kill();
        }
    }

    void holdStartsOnceAndReleaseStops()
    {
        // S stays down for 1200 ms, time for key repeat to set in, and the log is read after that:
        // a binding that fired on repeats would have left more than one start line.
        QVERIFY(wtype({"-M", "ctrl", "-M", "alt", "-P", "s", "-s", "1200"}));
        QTRY_COMPARE(seen(), QStringList{QStringLiteral("dictation start")});
        QVERIFY(wtype({"-p", "s", "-m", "alt", "-m", "ctrl"}));
        QTRY_COMPARE(seen(), (QStringList{QStringLiteral("dictation start"), QStringLiteral("dictation stop")}));
    }

    void modifierLiftedFirstStillStops()
    {
        // Alt goes up 300 ms into the hold and S 200 ms later, so the release of S arrives with
        // only Ctrl down.
        QVERIFY(wtype(
            {"-M", "ctrl", "-M", "alt", "-P", "s", "-s", "300", "-m", "alt", "-s", "200", "-p", "s", "-m", "ctrl"}));
        // Two lines from the previous slot plus a start and a stop from this one; mid(2) then
        // drops the older pair.
        QTRY_COMPARE(seen().size(), 4);
        QCOMPARE(seen().mid(2), (QStringList{QStringLiteral("dictation start"), QStringLiteral("dictation stop")}));
    }

    void panelKey()
    {
        QVERIFY(wtype({"-M", "ctrl", "-M", "alt", "-k", "v", "-m", "alt", "-m", "ctrl"}));
        // The fifth line. value() gives an empty string while it is not there yet, so the retry
        // can go on without an index out of range.
        QTRY_COMPARE(seen().value(4), QStringLiteral("panel"));
    }
};

// The test process opens no window itself, so it runs without a display of its own.
QTEST_GUILESS_MAIN(SwayBindingsTest)
#include "SwayBindingsTest.moc"
