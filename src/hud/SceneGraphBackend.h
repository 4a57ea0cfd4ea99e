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

// Asking OpenGL for its renderer costs 60–80 ms of start-up, so it is done only when the answer
// is not known otherwise: without a GPU device node Mesa can only rasterise on the CPU, and the
// native Wayland and embedded platforms have their own GPU path.
enum class Decision { keepDefault, software, askOpenGL };
Decision decide(const QString &platformName, bool userChoseBackend, bool hasGpuDevice);
// Whether `devRoot` holds a DRM or NVIDIA device node.
bool hasGpuDevice(const QString &devRoot = QStringLiteral("/dev"));

// Before the first window: picks the software renderer when OpenGL is a CPU rasteriser,
// unless the user chose a backend (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Returns the name of
// the renderer chosen ("software" or "default") for the log.
QString chooseForThisMachine();

} // namespace SceneGraphBackend
