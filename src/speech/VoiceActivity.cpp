#include "speech/VoiceActivity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <whisper.h>

QString VoiceActivity::modelPath()
{
    if (qEnvironmentVariableIsSet("ORVANTA_VAD_MODEL"))
        return qEnvironmentVariable("ORVANTA_VAD_MODEL");
    const QString name = QLatin1String(fileName);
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
    if (path.isEmpty() || !QFileInfo(path).isFile())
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
    if (count == 0)
        return std::vector<float>{};
    if (!whisper_vad_detect_speech(m_ctx, samples, int(count)))
        return std::nullopt;
    const float *p = whisper_vad_probs(m_ctx);
    return std::vector<float>(p, p + whisper_vad_n_probs(m_ctx));
}

std::optional<std::vector<SampleSpan>> VoiceActivity::speech(const float *samples, size_t count)
{
    std::vector<SampleSpan> spans;
    if (count == 0)
        return spans;
    whisper_vad_params params = whisper_vad_default_params();
    // A stretch of speech never outgrows a window: whisper.cpp splits a longer one (at a pause
    // from 98 ms when there is one).
    params.max_speech_duration_s = 29.0f;
    whisper_vad_segments *segments = whisper_vad_segments_from_samples(m_ctx, params, samples, int(count));
    if (!segments)
        return std::nullopt;
    const int n = whisper_vad_segments_n_segments(segments);
    for (int i = 0; i < n; ++i) {
        // Times in centiseconds.
        const auto at = [count](float cs) {
            return std::min(count, size_t(std::max(0.0, std::round(double(cs) * 160.0))));
        };
        const SampleSpan s{at(whisper_vad_segments_get_segment_t0(segments, i)),
                           at(whisper_vad_segments_get_segment_t1(segments, i))};
        if (s.end > s.begin && (spans.empty() || s.begin >= spans.back().end))
            spans.push_back(s);
    }
    whisper_vad_free_segments(segments);
    return spans;
}
