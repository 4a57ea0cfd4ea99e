#pragma once

#include "core/Expected.h"
#include "speech/ModelFileCheck.h"
#include "speech/WhisperModel.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// Installs a ggml file the user already has as one of the catalogue's models, as the download
// would have: Models/<raw value>/<catalogue file name>, remembered as that model's folder.
class ModelInstall
{
    Q_DECLARE_TR_FUNCTIONS(ModelInstall)

public:
    // A raw value, a case name ("small", "largeV3Turbo") or a short name ("large-v3-turbo").
    static std::optional<WhisperModel> resolve(const QString &name);
    // The short name a user types: "small", "large-v3-turbo".
    static QString shortName(WhisperModel model);

    // The hyper-parameters that make a file that catalogue entry (its weights may be quantized).
    static ModelFileInfo expectedShape(WhisperModel model);
    static bool hasShape(const ModelFileInfo &info, WhisperModel model);
    // "12 encoder layers, 12 decoder layers, width 768, 80 mels, multilingual".
    static QString describe(const ModelFileInfo &info);

    struct Installed
    {
        QString folder;
        QString path;
        ModelFileInfo info;
        bool shapeMismatch = false; // accepted only because the caller allowed it
    };

    // Checks file, copies it atomically into place and remembers the folder. A file of another
    // model's shape is refused unless allowShapeMismatch (a developer's stand-in model).
    static Expected<Installed, QString> install(WhisperModel model, const QString &file, bool allowShapeMismatch);

    // ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH=1.
    static bool shapeMismatchAllowedByEnvironment();
};
