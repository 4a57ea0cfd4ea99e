#include "speech/ModelInstall.h"

#include "core/PrivateFiles.h"
#include "speech/WhisperConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::optional<WhisperModel> ModelInstall::resolve(const QString &name)
{
    if (const auto exact = WhisperModel::fromRawValue(name))
        return exact;
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("small"))
        return WhisperModel(WhisperModel::Case::small);
    if (n == QLatin1String("large-v3-turbo") || n == QLatin1String("largev3turbo") || n == QLatin1String("large") ||
        n == QLatin1String("turbo"))
        return WhisperModel(WhisperModel::Case::largeV3Turbo);
    return std::nullopt;
}

QString ModelInstall::shortName(WhisperModel model)
{
    return model.value() == WhisperModel::Case::small ? QStringLiteral("small") : QStringLiteral("large-v3-turbo");
}

ModelFileInfo ModelInstall::expectedShape(WhisperModel model)
{
    ModelFileInfo shape;
    if (model.value() == WhisperModel::Case::small) {
        shape.nVocab = 51865;
        shape.nAudioLayer = 12;
        shape.nTextLayer = 12;
        shape.nAudioState = 768;
        shape.nMels = 80;
    } else {
        // The turbo model keeps large-v3's encoder and 128 mels but has only four decoder layers.
        shape.nVocab = 51866;
        shape.nAudioLayer = 32;
        shape.nTextLayer = 4;
        shape.nAudioState = 1280;
        shape.nMels = 128;
    }
    shape.tensorCount = 7 + 15 * shape.nAudioLayer + 4 + 24 * shape.nTextLayer;
    return shape;
}

bool ModelInstall::hasShape(const ModelFileInfo &info, WhisperModel model)
{
    const ModelFileInfo want = expectedShape(model);
    return info.nVocab == want.nVocab && info.nAudioLayer == want.nAudioLayer && info.nTextLayer == want.nTextLayer &&
           info.nAudioState == want.nAudioState && info.nMels == want.nMels;
}

QString ModelInstall::describe(const ModelFileInfo &info)
{
    return tr("%1 encoder layers, %2 decoder layers, width %3, %4 mels, %5")
        .arg(info.nAudioLayer)
        .arg(info.nTextLayer)
        .arg(info.nAudioState)
        .arg(info.nMels)
        .arg(info.multilingual() ? tr("multilingual") : tr("English only"));
}

namespace {

// Copies every byte and makes it durable; the error is a user-facing description.
std::optional<QString> copyInto(QFile &from, QTemporaryFile &to)
{
    constexpr qint64 chunk = 4 << 20;
    QByteArray buffer;
    while (true) {
        buffer = from.read(chunk);
        if (buffer.isEmpty()) {
            if (from.error() != QFileDevice::NoError || !from.atEnd())
                return ModelInstall::tr("The model file cannot be read: %1").arg(from.errorString());
            break;
        }
        // A short write is no error yet: the next one says why (a full disk is ENOSPC there).
        for (qint64 done = 0; done < buffer.size();) {
            const qint64 n = to.write(buffer.constData() + done, buffer.size() - done);
            if (n <= 0)
                return ModelInstall::tr("The model cannot be written to %1: %2").arg(to.fileName(), to.errorString());
            done += n;
        }
    }
    if (!to.flush())
        return ModelInstall::tr("The model cannot be written to %1: %2").arg(to.fileName(), to.errorString());
    // What the file system could not store may only be known here; Qt has no error string for it.
    if (::fsync(to.handle()) != 0)
        return ModelInstall::tr("The model cannot be written to %1: %2")
            .arg(to.fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    return std::nullopt;
}

void syncDirectory(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString wrongModel(WhisperModel model, const ModelFileInfo &info)
{
    return ModelInstall::tr("This file is not the Whisper model %1: it has %2, where %1 has %3.")
        .arg(ModelInstall::shortName(model), ModelInstall::describe(info),
             ModelInstall::describe(ModelInstall::expectedShape(model)));
}

// Into place in one step, its owner's alone like everything in Orvanta's folders, and durable.
std::optional<QString> moveIntoPlace(const QString &from, const QString &target)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) != 0)
        return ModelInstall::tr("The model cannot be written to %1: %2")
            .arg(target, QString::fromLocal8Bit(std::strerror(errno)));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    syncDirectory(QFileInfo(target).path());
    return std::nullopt;
}

Expected<ModelInstall::Installed, QString> placeFile(WhisperModel model, const QString &file, const QString &folder,
                                                     const QString &target)
{
    // Checked before copying so that a wrong file fails at once, and again once copied so that
    // what gets installed is exactly what was checked.
    auto checked = checkModelFile(file);
    if (!checked)
        return checked.error();
    if (!ModelInstall::hasShape(checked.value(), model))
        return wrongModel(model, checked.value());

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return ModelInstall::tr("The model file cannot be read: %1").arg(in.errorString());
    // Beside the target, so that the final rename stays on one file system and is atomic.
    QTemporaryFile out(target + QStringLiteral(".import-XXXXXX"));
    if (!out.open())
        return ModelInstall::tr("The model cannot be written to %1: %2").arg(folder, out.errorString());
    if (const auto failed = copyInto(in, out))
        return *failed;
    auto copied = checkModelFile(out.fileName());
    if (!copied)
        return copied.error();
    const ModelFileInfo &a = checked.value();
    const ModelFileInfo &b = copied.value();
    if (a.nVocab != b.nVocab || a.nAudioLayer != b.nAudioLayer || a.nTextLayer != b.nTextLayer ||
        a.nAudioState != b.nAudioState || a.nMels != b.nMels || a.tensorCount != b.tensorCount)
        return ModelInstall::tr("The model file changed while it was being copied");
    if (const auto failed = moveIntoPlace(out.fileName(), target))
        return *failed;
    out.setAutoRemove(false);
    return ModelInstall::Installed{folder, target, copied.value()};
}

Expected<ModelInstall::Installed, QString> placeHubFolder(WhisperModel model, const QString &hubFolder,
                                                          const QString &folder, const QString &target,
                                                          const std::function<bool(double)> &progress)
{
    // A fixed name beside the target: a conversion cut short by a crash is overwritten next time.
    const QString converting = target + QStringLiteral(".converting");
    QFile::remove(converting);
    auto converted = convertHubWhisperModel(
        hubFolder, converting, model.weightType(), progress ? progress : [](double) { return true; });
    if (!converted) {
        QFile::remove(converting);
        return converted.error().message;
    }
    // What the engine will be handed is checked as an imported file is.
    auto checked = checkModelFile(converting);
    if (!checked || !ModelInstall::hasShape(checked.value(), model)) {
        QFile::remove(converting);
        return checked ? wrongModel(model, checked.value()) : checked.error();
    }
    if (const auto failed = moveIntoPlace(converting, target)) {
        QFile::remove(converting);
        return *failed;
    }
    return ModelInstall::Installed{folder, target, checked.value()};
}

} // namespace

Expected<ModelInstall::Installed, QString> ModelInstall::place(WhisperModel model, const QString &fileOrFolder,
                                                               const std::function<bool(double)> &progress)
{
    const QFileInfo source(fileOrFolder);
    if (!source.exists())
        return tr("No such file: %1").arg(fileOrFolder);
    const bool hub = source.isDir();
    if (hub && !isHubWhisperFolder(fileOrFolder))
        return tr("The folder %1 holds no Whisper model: it needs config.json and model.safetensors").arg(fileOrFolder);
    if (!hub && !source.isFile())
        return tr("Not a file: %1").arg(fileOrFolder);

    const QString folder = QDir(WhisperModel::modelsDirectory()).filePath(model.rawValue());
    if (!PrivateFiles::makeFolder(folder))
        return tr("The folder %1 cannot be created").arg(folder);
    const QString target = QDir(folder).filePath(model.fileName());
    return hub ? placeHubFolder(model, source.absoluteFilePath(), folder, target, progress)
               : placeFile(model, source.absoluteFilePath(), folder, target);
}

Expected<ModelInstall::Installed, QString> ModelInstall::install(WhisperModel model, const QString &fileOrFolder)
{
    auto placed = place(model, fileOrFolder);
    if (placed)
        model.setInstalledFolder(placed->folder);
    return placed;
}
