#pragma once

#include <QString>
#include <QStringList>

namespace Relaunch {
// The program to start again: $APPIMAGE when set, else this executable.
QString programPath();
// The child's arguments: "/bin/sh" gets -c, the script, then the program path as $0.
QStringList shellArguments(const QString &program);
// Starts the child (a failure is ignored) and asks the application to quit.
void relaunch();
} // namespace Relaunch
