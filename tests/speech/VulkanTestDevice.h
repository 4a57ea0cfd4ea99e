#pragma once

#include "speech/EngineKernels.h"
#include "speech/SpokenSamples.h"
#include "speech/TinyHubModel.h"

#include <QFile>
#include <QTest>

// What the Vulkan tests need, checked at the start of each: the backend built in, the tiny model,
// the tools that make the test speech, and Mesa's software device made visible to ggml.
#define REQUIRE_VULKAN_TEST_DEVICE()                                                                                   \
    do {                                                                                                               \
        if (!engineHasGpuBackend())                                                                                    \
            QSKIP("built without ggml's Vulkan backend");                                                              \
        if (!QFile::exists(tinyHubModel()))                                                                            \
            QSKIP(qPrintable("no tiny model at " + tinyHubModel() + " (run tools/provision-models)"));                 \
        if (!speechToolsPresent())                                                                                     \
            QSKIP("espeak-ng and sox are needed to make the test speech");                                             \
        if (engineGpuDevice().isEmpty())                                                                               \
            QFAIL("no Vulkan device: install mesa-vulkan-drivers and set GGML_VK_VISIBLE_DEVICES=0");                  \
    } while (false)
