#pragma once

#include "core/ModelState.h"

#include <QIcon>
#include <QString>

// The tray icon's three states: recording, notes in the pipeline, idle.
namespace TrayIcon {

// "mic.fill" while recording, else "waveform" while jobs are pending, else "sparkle".
QString symbolFor(bool isRecording, qint64 pendingJobs);
// The icon for QSystemTrayIcon: the theme's symbolic icon when it has one, else the bundled
// artwork drawn in a colour that reads on light and dark panels alike.
QIcon iconFor(bool isRecording, qint64 pendingJobs);
// The accessible label.
QString accessibleName();
// The tooltip: the name and what the program is doing, first match of recording, notes being
// transcribed, then the speech model's state (progress a fraction while it downloads).
QString toolTip(bool isRecording, qint64 pendingJobs, ModelState::Kind model, double progress);

} // namespace TrayIcon
