#pragma once

// The paste tests' target window (PasteTarget.cpp) in a process of its own, and its lines.
#include <QProcess>
#include <QTest>

struct PasteTargetProcess
{
    QProcess process;
    QByteArray seen;

    ~PasteTargetProcess()
    {
        process.kill();
        process.waitForFinished();
    }

    // Starts it with WM_CLASS instance name and waits until it has the keyboard.
    bool start(const QString &name = QStringLiteral("paste-target"))
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(PASTE_TARGET), {QStringLiteral("-name"), name});
        if (!process.waitForStarted())
            return false;
        return !waitForLine("ready", 5000).isNull();
    }

    // The first line since the last one taken that starts with prefix, without it; null when
    // none comes in time.
    QByteArray waitForLine(const QByteArray &prefix, int timeoutMs = 3000)
    {
        QDeadlineTimer deadline(timeoutMs);
        do {
            seen += process.readAllStandardOutput();
            qsizetype start = 0;
            for (qsizetype end; (end = seen.indexOf('\n', start)) >= 0; start = end + 1) {
                const QByteArray line = seen.mid(start, end - start);
                if (line.startsWith(prefix)) {
                    seen.remove(0, end + 1);
                    return line.mid(prefix.size()).isNull() ? QByteArray("") : line.mid(prefix.size());
                }
            }
            QTest::qWait(10);
        } while (!deadline.hasExpired());
        return {};
    }
};
