#pragma once

class QQmlEngine;

// The one QML engine of the process: every window (HUD, retrieval panel, tray window, guide,
// settings) builds its content from it, so components and translations are loaded once.
namespace OrvantaQml {

// The Qt Quick Controls style of every window; every view imports QtQuick.Controls.Basic.
inline constexpr const char *controlsStyle = "Basic";

QQmlEngine *engine();

} // namespace OrvantaQml
