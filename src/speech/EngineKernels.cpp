#include "speech/EngineKernels.h"

#include "core/Logging.h"

#include <QFileInfo>

#include <mutex>

#ifdef GGML_BACKEND_DL
#include <dlfcn.h>
#include <link.h>
#endif
#if defined(GGML_BACKEND_DL) || defined(ORVANTA_WHISPER_VULKAN)
#include <ggml-backend.h>
#endif

QString engineKernelsModule()
{
#ifdef GGML_BACKEND_DL
    // ggml scores every variant and unloads all but the best, so the one still mapped is it.
    QString found;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *out) {
            const QString name = QFileInfo(QString::fromLocal8Bit(info->dlpi_name)).fileName();
            if (name.startsWith(QLatin1String("libggml-cpu-"))) {
                *static_cast<QString *>(out) = name;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
#else
    return {};
#endif
}

bool loadEngineKernels()
{
#ifdef GGML_BACKEND_DL
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] {
        // Only the folder of ggml's own library is searched (ggml's default would also try the
        // current folder, which must never supply code).
        Dl_info self{};
        if (dladdr(reinterpret_cast<void *>(&ggml_backend_load_all_from_path), &self) == 0 || !self.dli_fname) {
            qCWarning(lcTranscription) << "Noyaux de calcul introuvables : bibliothèque ggml non localisée";
            return;
        }
        const QString folder = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).canonicalPath();
        ggml_backend_load_all_from_path(folder.toLocal8Bit().constData());
        loaded = ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU) != nullptr;
        if (loaded)
            qCInfo(lcTranscription).noquote() << "Noyaux de calcul :" << engineKernelsModule();
        else
            qCWarning(lcTranscription).noquote() << "Aucun noyau de calcul pour ce processeur dans" << folder;
    });
    return loaded;
#else
    return true;
#endif
}

SpeechDevice speechDeviceFromSetting(const QString &value)
{
    return value == QLatin1String("cpu") ? SpeechDevice::CpuOnly : SpeechDevice::Automatic;
}

QString speechDeviceSetting(SpeechDevice device)
{
    return device == SpeechDevice::CpuOnly ? QStringLiteral("cpu") : QStringLiteral("automatic");
}

bool engineHasGpuBackend()
{
#ifdef ORVANTA_WHISPER_VULKAN
    return true;
#else
    return false;
#endif
}

QString engineGpuDevice()
{
#ifdef ORVANTA_WHISPER_VULKAN
    if (!loadEngineKernels())
        return {};
    // The first one, as whisper.cpp picks it with gpu_device 0.
    for (size_t i = 0; i < ggml_backend_dev_count(); ++i) {
        ggml_backend_dev_t dev = ggml_backend_dev_get(i);
        const auto type = ggml_backend_dev_type(dev);
        if (type == GGML_BACKEND_DEVICE_TYPE_GPU || type == GGML_BACKEND_DEVICE_TYPE_IGPU)
            return QString::fromUtf8(ggml_backend_dev_description(dev));
    }
#endif
    return {};
}
