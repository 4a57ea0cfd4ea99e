/*
 * Restarts the program by starting a detached shell that sleeps, then execs the program, while
 * this process quits.
 */
#include "platform/Relaunch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>

namespace Relaunch {

QString programPath()
{
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    return appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage;
}

QStringList shellArguments(const QString &program)
{
    // The path travels as $0, never inside the script text.
    return {QStringLiteral("-c"), QStringLiteral("sleep 0.6; exec \"$0\""), program};
}

void relaunch()
{
    QProcess::startDetached(QStringLiteral("/bin/sh"), shellArguments(programPath()));
    // Queued, so quit() runs from the event loop after the caller has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace Relaunch
