#pragma once

// Runs the real `orvanta` executable with the test's XDG folders and a few changes to its
// environment, and collects its exit code and output.
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

struct OrvantaRun
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// set: NAME=value pairs; unset: names to remove.
inline OrvantaRun runOrvanta(const QStringList &args, const QStringList &set = {}, const QStringList &unset = {},
                             int timeoutMs = 120000)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : unset)
        env.remove(name);
    for (const QString &pair : set)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVANTA_EXE), args);
    if (!p.waitForStarted())
        return {};
    // The event loop keeps running, so a server in the test process can answer meanwhile.
    QDeadlineTimer deadline(timeoutMs);
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput(), p.readAllStandardError()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}
