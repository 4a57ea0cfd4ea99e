#pragma once

#include "core/MicrophonePermission.h"

#include <QCoroTask>
#include <QStringList>

#include <vector>

// Permission to use the microphone. Plain Linux desktops ask nothing of an application, so the
// status is "authorized"; a sandbox portal can plug in here by overriding.
class MicrophoneAccess
{
public:
    using Status = MicrophonePermission::Access;

    virtual ~MicrophoneAccess() = default;
    virtual Status status() const { return Status::Authorized; }
    // Asks the system; resumes on the main thread with whether access was granted.
    virtual QCoro::Task<bool> requestAccess();
    // Starts the desktop's sound settings, the first that is installed; nothing when none is.
    virtual void openMicrophoneSettings();

    // The candidate commands, in order of preference.
    static std::vector<QStringList> settingsCommands();
};
