#include "speech/EngineModel.h"

#include "core/Logging.h"
#include "speech/ModelFileCheck.h"
#include "speech/WhisperEngine.h"

#include <QCoreApplication>

#include <whisper.h>

namespace {

void release(whisper_context *&ctx, whisper_state *&state)
{
    if (state)
        whisper_free_state(state);
    if (ctx)
        whisper_free(ctx);
    state = nullptr;
    ctx = nullptr;
}

// ctx and state for the file on the GPU or the CPU; on failure ctx alone may be set (no room for
// the state), and nothing is kept.
bool open(const QString &path, bool gpu, whisper_context *&ctx, whisper_state *&state)
{
    whisper_context_params cparams = whisper_context_default_params();
    cparams.use_gpu = gpu;
    ctx = whisper_init_from_file_with_params_no_state(path.toLocal8Bit().constData(), cparams);
    state = ctx ? whisper_init_state(ctx) : nullptr;
    if (state)
        return true;
    if (gpu)
        release(ctx, state);
    else if (ctx)
        whisper_free(ctx); // ctx stays non-null to tell the caller memory ran out
    return false;
}

} // namespace

EngineModel::EngineModel(int threads, std::function<bool()> aborted)
    : m_threads(threads)
    , m_aborted(std::move(aborted))
{}

EngineModel::~EngineModel()
{
    m_onePass.reset();
    release(m_ctx, m_state);
}

Expected<bool, TranscriptionError> EngineModel::load(const QString &path, int generation, SpeechDevice device)
{
    const auto checked = checkModelFile(path);
    if (!checked)
        return TranscriptionError::engine(checked.error());
    if (!loadEngineKernels())
        return TranscriptionError::engine(
            QCoreApplication::translate("WhisperEngine", "The speech model could not be loaded"));
    QString gpu = device == SpeechDevice::Automatic ? engineGpuDevice() : QString();
    whisper_context *ctx = nullptr;
    whisper_state *state = nullptr;
    if (!gpu.isEmpty() && !open(path, true, ctx, state)) {
        qCWarning(lcTranscription).noquote()
            << "Processeur graphique inutilisable (" + gpu + "), calcul sur le processeur";
        gpu.clear();
    }
    if (!ctx && !open(path, false, ctx, state))
        return TranscriptionError::engine(
            ctx ? QCoreApplication::translate("WhisperEngine", "Not enough memory to load the speech model")
                : QCoreApplication::translate("WhisperEngine", "The speech model could not be loaded"));
    if (m_installedGeneration >= generation) {
        // A newer preparation installed its engine meanwhile.
        release(ctx, state);
        return false;
    }
    install(ctx, state, path, gpu);
    m_installedGeneration = generation;
    return true;
}

int EngineModel::encoderPasses() const
{
    return m_retiredPasses + m_directPasses + (m_onePass ? m_onePass->passes() : 0);
}

void EngineModel::install(whisper_context *ctx, whisper_state *state, const QString &path, const QString &gpu)
{
    if (m_onePass)
        m_retiredPasses += m_onePass->passes();
    m_onePass.reset();
    release(m_ctx, m_state);
    m_ctx = ctx;
    m_state = state;
    m_path = path;
    m_gpu = gpu;
    m_onePass.emplace(m_ctx, m_state, m_threads, [this] { return m_aborted(); });
    if (replaced)
        replaced();
    if (!gpu.isEmpty())
        qCInfo(lcTranscription).noquote() << "Calcul sur le processeur graphique :" << gpu;
}

std::optional<QString> EngineModel::decodeWindow(const std::vector<float> &samples, SampleSpan window,
                                                 const QString &language)
{
    const int token = whisper_token_lang(m_ctx, whisper_lang_id(language.toUtf8().constData()));
    const std::vector<float> piece = samplesIn(samples, window);
    const auto text = m_aborted() || !m_onePass->encodeOnce(piece) ? std::nullopt : m_onePass->transcribe(token, {});
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(text->text).trimmed();
}

bool EngineModel::fallBackToCpu(const TranscriptionError &error, const std::vector<float> &samples)
{
    if (m_gpu.isEmpty() || m_aborted() || error.kind() != TranscriptionError::Kind::Engine ||
        WhisperEngine::checkSamples(samples))
        return false;
    qCWarning(lcTranscription).noquote() << "Échec sur le processeur graphique (" + m_gpu +
                                                "), calcul sur le processeur désormais";
    whisper_context *ctx = nullptr;
    whisper_state *state = nullptr;
    if (!open(m_path, false, ctx, state))
        return false;
    install(ctx, state, m_path, QString());
    return true;
}
