#include "speech/ModelRecommendation.h"

#include "speech/EngineKernels.h"

#include <QCoreApplication>

ModelRecommendation ModelRecommendation::forMachine(const QString &gpu)
{
    if (!gpu.isEmpty())
        return {WhisperModel(WhisperModel::Case::largeV3Turbo),
                QCoreApplication::translate("ModelRecommendation",
                                            "Recommended here: this computer has a graphics processor (%1), which "
                                            "the most accurate model needs to keep up with dictation.")
                    .arg(gpu)};
    return {WhisperModel(WhisperModel::Case::small),
            QCoreApplication::translate("ModelRecommendation",
                                        "Recommended here: without a graphics processor, Small gives the text of "
                                        "a short dictation in about a second; Large v3 Turbo takes over ten times "
                                        "as long.")};
}

ModelRecommendation ModelRecommendation::here()
{
    return forMachine(engineGpuDevice());
}
