#pragma once

#include <QObject>

// Whether Orvanta may record from the microphone, as the system answers. The guide's permission
// step names these in QML (MicrophonePermission.Authorized, …).
namespace MicrophonePermission {
Q_NAMESPACE
enum class Access { NotDetermined, Authorized, Denied, Restricted };
Q_ENUM_NS(Access)
} // namespace MicrophonePermission
