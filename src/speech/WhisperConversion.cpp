#include "speech/WhisperConversion.h"

#include <QCoreApplication>

// Stands until the converter lands.
Expected<ModelFileInfo, ConversionError> convertHubWhisperModel(const QString &, const QString &, WhisperWeightType,
                                                               const std::function<bool(double)> &)
{
    return ConversionError{QCoreApplication::translate("WhisperConversion", "Model conversion is not available")};
}
