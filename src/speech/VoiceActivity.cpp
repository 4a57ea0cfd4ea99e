/*
 * Finds the voice-activity model file, opens it with whisper.cpp on the CPU and turns samples into
 * speech probabilities. The path from modelPath() goes to load(), whose object owns the context
 * until it is destroyed. Whole recordings go through probabilities(); pieces go in order through
 * moreProbabilities(), with reset() between recordings.
 */
#include "speech/VoiceActivity.h"

#include "speech/EngineKernels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <whisper.h>

QString VoiceActivity::modelPath()
{
    if (qEnvironmentVariableIsSet("ORVANTA_VAD_MODEL"))
        return qEnvironmentVariable("ORVANTA_VAD_MODEL");
    const QString name = QLatin1String(fileName);
    // applicationDirPath() needs an application object.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/orvanta/") + name);
        if (QFileInfo::exists(beside))
            return QFileInfo(beside).canonicalFilePath();
    }
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("orvanta/") + name);
}

std::unique_ptr<VoiceActivity> VoiceActivity::load(const QString &path, int threads)
{
    // An empty path, as modelPath() gives when it finds nothing, ends here as null.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !loadEngineKernels())
        return nullptr;
    whisper_vad_context_params params = whisper_vad_default_context_params();
    params.n_threads = std::max(1, threads);
    params.use_gpu = false;
    whisper_vad_context *ctx = whisper_vad_init_from_file_with_params(QFile::encodeName(path).constData(), params);
    if (!ctx)
        return nullptr;
    return std::unique_ptr<VoiceActivity>(new VoiceActivity(ctx));
}

VoiceActivity::~VoiceActivity()
{
    whisper_vad_free(m_ctx);
}

std::optional<std::vector<float>> VoiceActivity::probabilities(const float *samples, size_t count)
{
    // An empty vector is a success without frames; nullopt is kept for failure.
    if (count == 0)
        return std::vector<float>{};
    if (!whisper_vad_detect_speech(m_ctx, samples, int(count)))
        return std::nullopt;
    const float *p = whisper_vad_probs(m_ctx);
    // Copied, because the context owns this buffer and reuses it at the next detection.
    return std::vector<float>(p, p + whisper_vad_n_probs(m_ctx));
}

std::optional<std::vector<float>> VoiceActivity::moreProbabilities(const float *samples, size_t count)
{
    if (count == 0)
        return std::vector<float>{};
    // Keeps the state of the previous piece. Only the last piece may hold a partial frame: 600
    // samples give two frames, the second padded after 88 samples.
    if (!whisper_vad_detect_speech_no_reset(m_ctx, samples, int(count)))
        return std::nullopt;
    const float *p = whisper_vad_probs(m_ctx);
    return std::vector<float>(p, p + whisper_vad_n_probs(m_ctx));
}

void VoiceActivity::reset()
{
    whisper_vad_reset_state(m_ctx);
}
