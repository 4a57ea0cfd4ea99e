#pragma once

#include <QString>

// The engine's CPU kernels. A portable build carries ggml's kernels as one module per x86-64 CPU
// variant, beside ggml's own library: the first call loads the best one for this CPU (once per
// process) and says which. A build for its own machine has them built in and always succeeds.
// False when no kernels could be loaded, so no model can run.
bool loadEngineKernels();

// The loaded variant's module ("libggml-cpu-haswell.so"); empty when the kernels are built in.
QString engineKernelsModule();
