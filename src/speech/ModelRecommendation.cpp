#include "speech/ModelRecommendation.h"

#include "speech/EngineKernels.h"

#include <QCoreApplication>

ModelRecommendation ModelRecommendation::forMachine(const QString &gpu)
{
    if (!gpu.isEmpty())
        return {WhisperModel(WhisperModel::Case::largeV3Turbo),
                QCoreApplication::translate("ModelRecommendation",
                                            "Recommended here: this computer has a graphics processor (%1), which "
                                            "runs the most accurate model at dictation speed.")
                    .arg(gpu)};
    return {WhisperModel(WhisperModel::Case::small),
            QCoreApplication::translate("ModelRecommendation",
                                        "Recommended here: without a graphics processor, Small turns a 5-second "
                                        "dictation into text in about a second; Large v3 Turbo would take ten.")};
}

ModelRecommendation ModelRecommendation::here()
{
    return forMachine(engineGpuDevice());
}
