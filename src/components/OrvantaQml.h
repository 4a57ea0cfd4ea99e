#pragma once

class QQmlEngine;

// The one QML engine of the process: every window (HUD, retrieval panel, tray window, guide,
// settings) builds its content from it, so components and translations are loaded once.
namespace OrvantaQml {

QQmlEngine *engine();

} // namespace OrvantaQml
