/*
 * Ties the two-way model choice to its strings, to the setting that holds it and to the folder it
 * was installed in. The raw value is the link: it is stored as the choice and also ends the
 * settings key of each model's folder. Nothing is cached, so current() and installedFolder() read
 * the settings on every call, and a changed choice or a deleted file shows at the next one.
 */
#include "speech/WhisperModel.h"

#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString largeRaw = QStringLiteral("openai_whisper-large-v3-v20240930_turbo_632MB");
const QString smallRaw = QStringLiteral("openai_whisper-small_216MB");

// Each model has its own key, so remembering a folder for one leaves the other's in place.
QString folderKey(const WhisperModel &m)
{
    return SettingsKey::whisperModelFolderPrefix + m.rawValue();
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
    // Unlike fromRawValue(), this cannot fail: a missing, mistyped or unknown value gives the
    // large model.
    const QVariant v = Settings::value(SettingsKey::whisperModel);
    if (v.typeId() == QMetaType::QString && v.toString() == smallRaw)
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
    return m_case == Case::small ? QCoreApplication::translate("WhisperModel", "Small (lighter, 220 MB)")
                                 : QCoreApplication::translate("WhisperModel", "Large v3 Turbo (recommended, 630 MB)");
}

QString WhisperModel::fileName() const
{
    return m_case == Case::small ? QStringLiteral("ggml-small-q5_1.bin")
                                 : QStringLiteral("ggml-large-v3-turbo-q5_0.bin");
}

QString WhisperModel::sha1() const
{
    return m_case == Case::largeV3Turbo ? QStringLiteral("e050f7970618a659205450ad97eb95a18d69c9ee") : QString();
}

std::optional<QString> WhisperModel::installedFolder() const
{
    // An empty path is turned away because QDir would take it as the current directory, where a
    // file of the right name would pass as an installed model.
    const QVariant v = Settings::value(folderKey(*this));
    if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
        return std::nullopt;
    const QString folder = v.toString();
    // Anything at that name counts, file or directory, as the installed test has always done.
    if (!QFileInfo::exists(QDir(folder).filePath(fileName())))
        return std::nullopt;
    return folder;
}

void WhisperModel::setInstalledFolder(const QString &folder) const
{
    // The path is stored unchecked; installedFolder() tests it when it is read back.
    Settings::setValue(folderKey(*this), folder);
}
