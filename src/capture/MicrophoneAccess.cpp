#include "capture/MicrophoneAccess.h"

#include <QProcess>
#include <QStandardPaths>

QCoro::Task<bool> MicrophoneAccess::requestAccess()
{
    co_return status() == Status::Authorized;
}

std::vector<QStringList> MicrophoneAccess::settingsCommands()
{
    return {{QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
            {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")},
            {QStringLiteral("pavucontrol")}};
}

void MicrophoneAccess::openMicrophoneSettings()
{
    for (const QStringList &command : settingsCommands()) {
        const QString program = QStandardPaths::findExecutable(command.first());
        if (program.isEmpty())
            continue;
        // The rest of the list is the arguments: "kcm_pulseaudio" for systemsettings, none for
        // pavucontrol. Detached, so the program can outlive this process.
        QProcess::startDetached(program, command.mid(1));
        return;
    }
}
