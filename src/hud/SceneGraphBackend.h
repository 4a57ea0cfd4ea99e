#pragma once

#include <QString>

// Which scene-graph renderer the windows use. Where OpenGL is rasterised on the CPU (no GPU, a
// virtual machine, a remote session), the software renderer opens windows in about half the
// time and redraws only what changed, so it costs less than OpenGL there.
namespace SceneGraphBackend {

// The OpenGL renderer's name, from a throw-away context ("" when OpenGL is unavailable).
QString openGLRenderer();
// Whether a renderer name is a CPU rasteriser.
bool isSoftwareRasterizer(const QString &renderer);
// Before the first window: picks the software renderer when OpenGL is a CPU rasteriser,
// unless the user chose a backend (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Returns the name of
// the renderer chosen ("software" or "default") for the log.
QString chooseForThisMachine();

} // namespace SceneGraphBackend
