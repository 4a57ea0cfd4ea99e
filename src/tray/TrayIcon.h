#pragma once

#include <QIcon>
#include <QString>

// The tray icon's three states: recording, notes in the pipeline, idle.
namespace TrayIcon {

// "mic.fill" while recording, else "waveform" while jobs are pending, else "sparkle".
QString symbolFor(bool isRecording, qint64 pendingJobs);
// The icon for QSystemTrayIcon: the theme's symbolic icon when it has one, else the bundled
// artwork drawn in a colour that reads on light and dark panels alike.
QIcon iconFor(bool isRecording, qint64 pendingJobs);
// The accessible label and tooltip.
QString accessibleName();

} // namespace TrayIcon
