#include "speech/TranscriptionService.h"

#include "core/AudioFormat.h"
#include "core/Logging.h"
#include "core/PrivateFiles.h"
#include "core/Settings.h"
#include "core/Trace.h"
#include "speech/ModelDownloader.h"
#include "speech/ModelInstall.h"
#include "speech/TranscriptCleanup.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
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
        // Both fields are set before the signal, because a waiting transcribe() reads error as
        // soon as it resumes.
        done = true;
        error = std::move(failure);
        Q_EMIT finished();
    }
    void cancel()
    {
        // The signal aborts a download under way; the flag is what runPreparation() tests after
        // its waits, since a load is not interrupted.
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

QVariantMap toVariantMap(const QMap<QString, float> &probabilities)
{
    QVariantMap out;
    for (auto it = probabilities.cbegin(); it != probabilities.cend(); ++it)
        out.insert(it.key(), double(it.value()));
    return out;
}

QString wholeSeconds(qint64 ms)
{
    // Rounds to the nearest second: 1499 ms gives "1 s", 1500 ms gives "2 s".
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
    // Compares kind, progress and message, so a repeated download fraction emits nothing.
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
    startPreparation(model, std::nullopt);
}

void TranscriptionService::startPreparation(WhisperModel model, std::optional<QString> importFrom)
{
    setModel(model);
    const int g = ++m_generation;
    if (m_loadTask)
        m_loadTask->cancel();
    auto preparation = std::make_shared<ModelPreparation>(g);
    m_loadTask = preparation;
    // Started from the event loop, so that prepare() returns before any of the work runs.
    QTimer::singleShot(0, this,
                       [this, model, preparation, importFrom] { runPreparation(model, preparation, importFrom); });
}

QCoro::Task<Expected<QString, DownloadError>>
TranscriptionService::fetchModel(WhisperModel model, std::shared_ptr<ModelPreparation> preparation)
{
    QPointer<TranscriptionService> self(this);
    const int g = preparation->generation;
    setState(State::downloading(0));
    qCInfo(lcTranscription).noquote() << QStringLiteral("Téléchargement du modèle %1").arg(model.rawValue());
    Trace::event("model.downloading", {{QStringLiteral("model"), model.rawValue()}});
    const QString modelsDir = WhisperModel::modelsDirectory();
    if (!PrivateFiles::makeFolder(modelsDir))
        co_return DownloadError{false, tr("The folder %1 cannot be created").arg(modelsDir)};

    // Beside the model's folder, on the same disk: the converted file is renamed, never copied.
    const QString staging = QDir(modelsDir).filePath(model.rawValue() + QStringLiteral(".download"));
    ModelDownloader downloader;
    connect(preparation.get(), &ModelPreparation::cancelRequested, &downloader, &ModelDownloader::abort);
    auto progress = [self, g](const DownloadProgress &p) {
        // Only the newest preparation, and only while it is still downloading, shows progress.
        if (!self || self->m_generation != g || self->m_state.kind != StateKind::Downloading ||
            self->m_state.converting)
            return;
        State s = State::downloading(
            p.bytesTotal > 0 ? std::clamp(double(p.bytesReceived) / double(p.bytesTotal), 0.0, 1.0) : 0.0);
        s.bytesReceived = p.bytesReceived;
        s.bytesTotal = p.bytesTotal;
        s.bytesPerSecond = p.bytesPerSecond;
        s.secondsLeft = p.secondsLeft;
        self->setState(s);
    };
    const ModelDownloader::Request request{Settings::modelRepositoryURL(), model.source(), staging,
                                           model.installedSize()};
    auto fetched = co_await downloader.download(request, progress);
    if (!self)
        co_return DownloadError{true, {}};
    if (!fetched)
        co_return fetched.error();
    auto placed = co_await placeModel(model, staging, preparation);
    if (placed && self)
        QDir(staging).removeRecursively(); // the weights are in the converted file now
    co_return placed;
}

QCoro::Task<Expected<QString, DownloadError>>
TranscriptionService::placeModel(WhisperModel model, QString source, std::shared_ptr<ModelPreparation> preparation)
{
    QPointer<TranscriptionService> self(this);
    const int g = preparation->generation;
    const bool convert = isHubWhisperFolder(source);
    if (convert) {
        State s = State::downloading(0);
        s.converting = true;
        if (m_generation == g) {
            s.bytesReceived = s.bytesTotal = m_state.bytesTotal;
            setState(s);
        }
    } else if (m_generation == g) {
        setState(State::loading());
    }
    // The conversion runs on a worker thread: its progress and the cancellation cross by atomics.
    auto fraction = std::make_shared<std::atomic<double>>(0.0);
    auto stop = std::make_shared<std::atomic_bool>(false);
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [this, g, fraction] {
        if (m_generation == g && m_state.converting) {
            State s = m_state;
            s.progress = *fraction;
            setState(s);
        }
    });
    poll.start(100);
    connect(preparation.get(), &ModelPreparation::cancelRequested, &poll, [stop] { *stop = true; });
    // Named, not temporaries of the co_await: GCC 12 destroys such temporaries twice.
    auto work = [model, source, fraction, stop] {
        return ModelInstall::place(model, source, [fraction, stop](double f) {
            *fraction = f;
            return !*stop;
        });
    };
    QFuture<Expected<ModelInstall::Installed, QString>> future = QtConcurrent::run(std::move(work));
    auto placed = co_await future;
    poll.stop();
    if (!self || preparation->cancelled)
        co_return DownloadError{true, {}};
    if (!placed)
        co_return DownloadError{false, placed.error()};
    co_return placed->path;
}

QCoro::Task<> TranscriptionService::runPreparation(WhisperModel model, std::shared_ptr<ModelPreparation> preparation,
                                                   std::optional<QString> importFrom)
{
    QPointer<TranscriptionService> self(this);
    const int g = preparation->generation;

    Failure failure;
    QElapsedTimer clock;
    QString file;
    bool ok = false;
    do {
        const auto installed = importFrom ? std::nullopt : model.installedFile();
        if (installed) {
            if (preparation->cancelled) {
                failure.cancelled = true;
                break;
            }
            file = *installed;
        } else {
            // One co_await per statement: GCC 12 miscompiles a co_await inside ?:.
            Expected<QString, DownloadError> got = DownloadError{true, {}};
            if (importFrom)
                got = co_await placeModel(model, *importFrom, preparation);
            else
                got = co_await fetchModel(model, preparation);
            if (!self)
                co_return;
            if (!got) {
                failure.cancelled = got.error().cancelled;
                failure.description = got.error().message;
                break;
            }
            if (preparation->cancelled) {
                failure.cancelled = true;
                break;
            }
            file = got.value();
        }
        setState(State::loading());
        clock.start();

        auto loaded = co_await m_engine.load(file, g, speechDeviceFromSetting(Settings::speechDevice()));
        if (!self)
            co_return;
        if (!loaded) {
            failure.description = loaded.error().description();
            break;
        }
        const QString installedIn = QFileInfo(file).path();
        model.setInstalledFolder(installedIn);
        if (preparation->cancelled) {
            failure.cancelled = true;
            break;
        }
        setState(State::ready());
        qCInfo(lcTranscription).noquote()
            << QStringLiteral("Modèle %1 chargé en %2").arg(model.rawValue(), wholeSeconds(clock.elapsed()));
        Trace::event("model.loaded", {{QStringLiteral("model"), model.rawValue()},
                                      {QStringLiteral("seconds"), double(clock.elapsed()) / 1000}});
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
    Trace::event("model.failed", {{QStringLiteral("description"), failure.description}});
    if (m_generation == g) {
        setState(State::failed(failure.description));
        m_loadTask.reset();
    }
    preparation->finish(failure.description);
}

void TranscriptionService::cancelPreparation()
{
    if (m_loadTask && !m_loadTask->done) {
        ++m_generation;
        m_loadTask->cancel();
        m_loadTask.reset();
    }
    if (m_state.kind != StateKind::Ready)
        setState(State::idle());
}

void TranscriptionService::importModel(const QString &modelRawValue, const QString &pathOrFolder)
{
    const auto model = WhisperModel::fromRawValue(modelRawValue);
    if (!model) {
        setState(State::failed(tr("Unknown speech model: %1").arg(modelRawValue)));
        return;
    }
    startPreparation(*model, QUrl::fromUserInput(pathOrFolder).isLocalFile()
                                 ? QUrl::fromUserInput(pathOrFolder).toLocalFile()
                                 : pathOrFolder);
}

void TranscriptionService::beginLiveRecording(SessionId session, LanguageChoice languages)
{
    if (m_liveSession && m_liveSession != session)
        m_engine.liveCancel(m_liveSession);
    m_liveSession = session;
    m_engine.liveStart(m_liveSession, std::move(languages));
}

void TranscriptionService::feedLiveRecording(SessionId session, std::vector<float> samples)
{
    if (m_liveSession && m_liveSession == session && !samples.empty())
        m_engine.liveFeed(m_liveSession, std::move(samples));
}

void TranscriptionService::endLiveRecording(SessionId session, bool kept)
{
    if (!m_liveSession || m_liveSession != session)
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
    // The map yields codes in alphabetical order and the sort is stable, so equal values keep it:
    // en 0.5 and de 0.5 give "de 50 %, en 50 %".
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList parts;
    for (const auto &[code, p] : entries)
        parts << QStringLiteral("%1 %2 %").arg(code).arg(std::llround(double(p) * 100.0));
    return parts.join(QStringLiteral(", "));
}

QCoro::Task<TranscriptionOutcome> TranscriptionService::transcribe(std::vector<float> samples, LanguageChoice languages,
                                                                   SessionId session)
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
        auto detected = co_await m_engine.detectLanguage(samples, languages.among, session);
        if (!self)
            co_return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
        if (!detected)
            co_return detected.error();
        code = detected.value().code;
        qCInfo(lcTranscription).noquote() << QStringLiteral("Langue détectée parmi %1 : %2 (%3)")
                                                 .arg(languages.among.join(QLatin1Char('/')), code,
                                                      describeProbabilities(detected.value().probabilities));
        Trace::event("language.detected",
                     {{QStringLiteral("among"), QJsonArray::fromStringList(languages.among)},
                      {QStringLiteral("code"), code},
                      {QStringLiteral("probabilities"),
                       QJsonObject::fromVariantMap(toVariantMap(detected.value().probabilities))}});
    } else {
        code = languages.code;
    }

    auto raw = co_await m_engine.transcribe(std::move(samples), code, session);
    if (!self)
        co_return TranscriptionError::modelUnavailable(QStringLiteral("not loaded"));
    if (!raw)
        co_return raw.error();
    qCInfo(lcTranscription).noquote() << QStringLiteral("Transcription de %1 s d'audio en %2 s")
                                             .arg(QString::number(seconds, 'f', 1),
                                                  QString::number(double(clock.nsecsElapsed()) / 1e9, 'f', 2));
    Trace::event("speech.transcribed", {{QStringLiteral("audioSeconds"), seconds},
                                        {QStringLiteral("seconds"), double(clock.nsecsElapsed()) / 1e9}});
    const QString cleaned = cleanTranscript(raw.value().text);
    if (cleaned.isEmpty())
        co_return TranscriptionError::noSpeech();
    co_return TranscriptionResult{cleaned, code};
}

#include "TranscriptionService.moc"
