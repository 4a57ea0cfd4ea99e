#pragma once

#include "core/Expected.h"
#include "speech/ModelFileCheck.h"
#include "speech/WhisperModel.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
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
    };

    // Puts a ggml file, or a folder in the hub's layout (converted on the way), into place as
    // Models/<raw value>/<file name>, atomically, after checking that it is that model. Touches
    // no setting, so that it may run off the main thread; progress (conversion only, 0 to 1)
    // returning false stops it, and nothing is then installed.
    static Expected<Installed, QString> place(WhisperModel model, const QString &fileOrFolder,
                                              const std::function<bool(double)> &progress = {});
    // place(), then remembers the folder as the model's (main thread).
    static Expected<Installed, QString> install(WhisperModel model, const QString &fileOrFolder);
};
