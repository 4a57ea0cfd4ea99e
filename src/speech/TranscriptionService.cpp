#include "speech/TranscriptionService.h"

#include "core/AudioFormat.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "speech/ModelDownloader.h"
#include "speech/TranscriptCleanup.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

// One preparation of one model: the service's loadTask. Others wait for its finished() signal.
class ModelPreparation : public QObject
{
    Q_OBJECT

public:
    explicit ModelPreparation(int g)
        : generation(g)
    {}
    void finish(std::optional<QString> failure)
    {
        done = true;
        error = std::move(failure);
        Q_EMIT finished();
    }
    void cancel()
    {
        cancelled = true;
        Q_EMIT cancelRequested();
    }

    const int generation;
    bool cancelled = false;
    bool done = false;
    std::optional<QString> error; // set when it failed; "cancelled" for a superseded one

Q_SIGNALS:
    void cancelRequested();
    void finished();
};

namespace {

QString wholeSeconds(qint64 ms)
{
    return QStringLiteral("%1 s").arg(qRound64(double(ms) / 1000.0));
}

struct Failure
{
    bool cancelled = false;
    QString description;
};

} // namespace

TranscriptionService::TranscriptionService(QObject *parent)
    : QObject(parent)
    , m_model(WhisperModel::current())
{}

TranscriptionService::~TranscriptionService()
{
    if (m_loadTask)
        m_loadTask->cancel();
}

void TranscriptionService::setState(const State &s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged();
}

void TranscriptionService::setModel(WhisperModel m)
{
    if (m_model == m)
        return;
    m_model = m;
    Q_EMIT modelChanged();
}

void TranscriptionService::prepare(const QString &modelRawValue)
{
    if (const auto m = WhisperModel::fromRawValue(modelRawValue))
        prepare(*m);
}

void TranscriptionService::prepare(WhisperModel model)
{
    if (m_loadTask && model == m_model)
        return;
    setModel(model);
    const int g = ++m_generation;
    if (m_loadTask)
        m_loadTask->cancel();
    auto preparation = std::make_shared<ModelPreparation>(g);
    m_loadTask = preparation;
    // Started from the event loop, so that prepare() returns before any of the work runs.
    QTimer::singleShot(0, this, [this, model, preparation] { runPreparation(model, preparation); });
}

QCoro::Task<> TranscriptionService::runPreparation(WhisperModel model, std::shared_ptr<ModelPreparation> preparation)
{
    QPointer<TranscriptionService> self(this);
    const int g = preparation->generation;

    Failure failure;
    QElapsedTimer clock;
    QString folder;
    bool ok = false;
    do {
        if (const auto installed = model.installedFolder()) {
            if (preparation->cancelled) {
                failure.cancelled = true;
                break;
            }
            folder = *installed;
            setState(State::loading());
            clock.start();
        } else {
            setState(State::downloading(0));
            qCInfo(lcTranscription).noquote() << QStringLiteral("Téléchargement du modèle %1").arg(model.rawValue());
            const QString modelsDir = WhisperModel::modelsDirectory();
            if (!QDir().mkpath(modelsDir)) {
                failure.description = tr("The folder %1 cannot be created").arg(modelsDir);
                break;
            }
            ModelDownloader downloader;
            connect(preparation.get(), &ModelPreparation::cancelRequested, &downloader, &ModelDownloader::abort);
            ModelDownloader::Request request;
            request.url = QUrl(Settings::modelRepositoryURL() + QLatin1Char('/') + model.fileName());
            request.folder = QDir(modelsDir).filePath(model.rawValue());
            request.fileName = model.fileName();
            request.sha1 = model.sha1();
            auto progress = [self, g](double fraction) {
                // Only the newest preparation, and only while it is still downloading, shows progress.
                if (self && self->m_generation == g && self->m_state.kind == StateKind::Downloading)
                    self->setState(State::downloading(fraction));
            };
            auto result = co_await downloader.download(request, progress);
            if (!self)
                co_return;
            if (!result) {
                failure.cancelled = result.error().cancelled;
                failure.description = result.error().message;
                break;
            }
            if (preparation->cancelled) {
                failure.cancelled = true;
                break;
            }
            folder = result.value();
            setState(State::loading());
            clock.start();
        }

        auto loaded = co_await m_engine.load(QDir(folder).filePath(model.fileName()), g,
                                             speechDeviceFromSetting(Settings::stringValue(SettingsKey::speechDevice)));
        if (!self)
            co_return;
        if (!loaded) {
            failure.description = loaded.error().description();
            break;
        }
        model.setInstalledFolder(folder);
        if (preparation->cancelled) {
            failure.cancelled = true;
            break;
        }
        setState(State::ready());
        qCInfo(lcTranscription).noquote()
            << QStringLiteral("Modèle %1 chargé en %2").arg(model.rawValue(), wholeSeconds(clock.elapsed()));
        ok = true;
    } while (false);

    if (ok) {
        preparation->finish(std::nullopt);
        co_return;
    }
    // A real error of a superseded preparation is still logged; only its state changes are dropped.
    if (failure.cancelled) {
        preparation->finish(QStringLiteral("cancelled"));
        co_return;
    }
    qCWarning(lcTranscription).noquote()
        << QStringLiteral("Échec de préparation du modèle : %1").arg(failure.description);
    if (m_generation == g) {
        setState(State::failed(failure.description));
        m_loadTask.reset();
    }
    preparation->finish(failure.description);
}

void TranscriptionService::beginLiveRecording(LanguageChoice languages)
{
    if (m_liveSession)
        m_engine.liveCancel(m_liveSession);
    m_liveSession = ++m_liveSessions;
    m_engine.liveStart(m_liveSession, std::move(languages));
}

void TranscriptionService::feedLiveRecording(std::vector<float> samples)
{
    if (m_liveSession && !samples.empty())
        m_engine.liveFeed(m_liveSession, std::move(samples));
}

void TranscriptionService::endLiveRecording(bool kept)
{
    if (!m_liveSession)
        return;
    if (kept)
        m_engine.liveEnd(m_liveSession);
    else
        m_engine.liveCancel(m_liveSession);
    m_liveSession = 0;
}

QString TranscriptionService::describeProbabilities(const QMap<QString, float> &probabilities)
{
    QList<std::pair<QString, float>> entries;
    for (auto it = probabilities.cbegin(); it != probabilities.cend(); ++it)
        entries.append({it.key(), it.value()});
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList parts;
    for (const auto &[code, p] : entries)
        parts << QStringLiteral("%1 %2 %").arg(code).arg(std::llround(double(p) * 100.0));
    return parts.join(QStringLiteral(", "));
}

QCoro::Task<TranscriptionOutcome> TranscriptionService::transcribe(std::vector<float> samples, LanguageChoice languages)
{
    QPointer<TranscriptionService> self(this);
    if (!m_loadTask)
        prepare(WhisperModel::current());
    const std::shared_ptr<ModelPreparation> preparation = m_loadTask;
    if (!preparation->done)
        co_await qCoro(preparation.get(), &ModelPreparation::finished);
    if (!self)
        co_return TranscriptionError::modelUnavailable(QStringLiteral("cancelled"));
    if (preparation->error)
        co_return TranscriptionError::modelUnavailable(*preparation->error);

    QElapsedTimer clock;
    clock.start();
    const double seconds = double(samples.size()) / AudioFormat::sampleRate;
    QString code;
    if (languages.kind == LanguageChoice::Kind::Detect) {
        auto detected = co_await m_engine.detectLanguage(samples, languages.among);
        if (!self)
            co_return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
        if (!detected)
            co_return detected.error();
        code = detected.value().code;
        qCInfo(lcTranscription).noquote() << QStringLiteral("Langue détectée parmi %1 : %2 (%3)")
                                                 .arg(languages.among.join(QLatin1Char('/')), code,
                                                      describeProbabilities(detected.value().probabilities));
    } else {
        code = languages.code;
    }

    auto raw = co_await m_engine.transcribe(std::move(samples), code);
    if (!self)
        co_return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
    if (!raw)
        co_return raw.error();
    qCInfo(lcTranscription).noquote() << QStringLiteral("Transcription de %1 s d'audio en %2 s")
                                             .arg(QString::number(seconds, 'f', 1),
                                                  QString::number(double(clock.nsecsElapsed()) / 1e9, 'f', 2));
    const QString cleaned = cleanTranscript(raw.value().text);
    if (cleaned.isEmpty())
        co_return TranscriptionError::noSpeech();
    co_return TranscriptionResult{cleaned, code};
}

#include "TranscriptionService.moc"
