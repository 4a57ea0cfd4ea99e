#include "speech/WhisperModel.h"

#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString largeRaw = QStringLiteral("openai_whisper-large-v3-v20240930_turbo_632MB");
const QString smallRaw = QStringLiteral("openai_whisper-small_216MB");

// The hub's small files are the same for both models but for the vocabulary's newer token.
HubFile file(const char *name, qint64 size, const char *gitOid)
{
    return {QString::fromLatin1(name), size, {}, QString::fromLatin1(gitOid)};
}

HubFile weights(qint64 size, const char *sha256)
{
    return {QStringLiteral("model.safetensors"), size, QString::fromLatin1(sha256), {}};
}
} // namespace

std::optional<WhisperModel> WhisperModel::fromRawValue(const QString &raw)
{
    if (raw == largeRaw)
        return WhisperModel(Case::largeV3Turbo);
    if (raw == smallRaw)
        return WhisperModel(Case::small);
    return std::nullopt;
}

QList<WhisperModel> WhisperModel::allCases()
{
    return {WhisperModel(Case::largeV3Turbo), WhisperModel(Case::small)};
}

WhisperModel WhisperModel::current()
{
    if (Settings::whisperModel() == smallRaw)
        return WhisperModel(Case::small);
    return WhisperModel(Case::largeV3Turbo);
}

QString WhisperModel::modelsDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Orvanta/Models"));
}

QString WhisperModel::rawValue() const
{
    return m_case == Case::small ? smallRaw : largeRaw;
}

QString WhisperModel::label() const
{
    return m_case == Case::small ? QCoreApplication::translate("WhisperModel", "Small (lighter, 264 MB)")
                                 : QCoreApplication::translate("WhisperModel", "Large v3 Turbo (recommended, 574 MB)");
}

ModelSource WhisperModel::source() const
{
    if (m_case == Case::small)
        return {QStringLiteral("openai/whisper-small"),
                QStringLiteral("973afd24965f72e36ca33b3055d56a652f456b4d"),
                {file("config.json", 1967, "113bb3efe3a7396f2ea629eef12637bd8085238d"),
                 file("vocab.json", 835550, "d7016e21da8776c8a9d577d0f559600f09a240eb"),
                 file("added_tokens.json", 34604, "e3d256c988462aa153dcabe2aa38b8e9b436c06f"),
                 weights(966995080, "1d7734884874f1a1513ed9aa760a4f8e97aaa02fd6d93a3a85d27b2ae9ca596b")}};
    return {QStringLiteral("openai/whisper-large-v3-turbo"),
            QStringLiteral("41f01f3fe87f28c78e2fbf8b568835947dd65ed9"),
            {file("config.json", 1256, "ad2f44ff1ed66e12765b2392dc041469db91a462"),
             file("vocab.json", 1036558, "0f3456460629e21d559c6daa23ab6ce3644e8271"),
             file("added_tokens.json", 34648, "1b33526d33aaa60d79f78ae8651dae50b730185a"),
             weights(1617824864, "542566a422ae4f3fd23f1ba11add198fca01bbf82e66e6a2857b3f608b1eb9d1")}};
}

QString WhisperModel::fileName() const
{
    return m_case == Case::small ? QStringLiteral("ggml-small-q8_0.bin")
                                 : QStringLiteral("ggml-large-v3-turbo-q5_0.bin");
}

WhisperWeightType WhisperModel::weightType() const
{
    switch (m_case) {
    case Case::small:
        // Faster than q5_0 with ggml's kernels here (its dot products need no unpacking), f16
        // slower still; no worse in words (bench/latency).
        return WhisperWeightType::Q8_0;
    case Case::largeV3Turbo:
        break; // q8_0 is 5 to 8 % faster but 300 MB more to download and to hold
    }
    return WhisperWeightType::Q5_0;
}

qint64 WhisperModel::installedSize() const
{
    return m_case == Case::small ? 264464607 : 574041195;
}

QStringList WhisperModel::legacyFileNames() const
{
    return m_case == Case::small
               ? QStringList{QStringLiteral("ggml-small-q5_0.bin"), QStringLiteral("ggml-small-q5_1.bin")}
               : QStringList{};
}

std::optional<QString> WhisperModel::installedFile() const
{
    const QString stored = Settings::whisperModelFolder(rawValue());
    if (stored.isEmpty())
        return std::nullopt;
    const QDir folder(stored);
    // Anything at that name counts, file or directory, as the installed test has always done.
    for (const QString &name : QStringList{fileName()} + legacyFileNames())
        if (QFileInfo::exists(folder.filePath(name)))
            return folder.filePath(name);
    return std::nullopt;
}

std::optional<QString> WhisperModel::installedFolder() const
{
    if (!installedFile())
        return std::nullopt;
    return Settings::whisperModelFolder(rawValue());
}

void WhisperModel::setInstalledFolder(const QString &folder) const
{
    Settings::setWhisperModelFolder(rawValue(), folder);
}
