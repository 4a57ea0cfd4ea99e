#pragma once

#include <QString>

// The engine's CPU kernels. A portable build carries ggml's kernels as one module per x86-64 CPU
// variant, beside ggml's own library: the first call loads the best one for this CPU (once per
// process) and says which. A build for its own machine has them built in and always succeeds.
// False when no kernels could be loaded, so no model can run.
bool loadEngineKernels();

// The loaded variant's module ("libggml-cpu-haswell.so"); empty when the kernels are built in.
QString engineKernelsModule();

// Where the engine runs: the GPU when one is there (ggml's Vulkan backend, any device but a
// CPU-type one such as Mesa's lavapipe, which ggml skips unless GGML_VK_VISIBLE_DEVICES names
// it), or the CPU only.
enum class SpeechDevice { Automatic, CpuOnly };

// The stored choice; anything but "cpu" is automatic.
SpeechDevice speechDeviceFromSetting(const QString &value);
// What is stored for a choice: "automatic" or "cpu".
QString speechDeviceSetting(SpeechDevice device);

// Whether this build carries a GPU backend.
bool engineHasGpuBackend();

// The GPU the engine would use here (its description), empty when there is none or the build
// has no GPU backend. Loads the kernels first.
QString engineGpuDevice();
