#pragma once

#include "core/ModelState.h"
#include "speech/ModelDownloader.h"
#include "speech/Transcribing.h"
#include "speech/WhisperEngine.h"
#include "speech/WhisperModel.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ModelPreparation;

// Owns the speech model's life (download, load, failure, switch) as an observable state, and turns
// a finished recording into text. Main thread only; the engine works on its own thread.
class TranscriptionService : public QObject, public Transcribing
{
    Q_OBJECT
    Q_PROPERTY(ModelState::Kind stateKind READ stateKind NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString model READ modelRawValue NOTIFY modelChanged)
    // While downloading: bytes of all the model's files, the recent speed and the time left
    // (-1 while unknown); converting is true while the downloaded weights become the engine's file.
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY stateChanged)
    Q_PROPERTY(qint64 bytesTotal READ bytesTotal NOTIFY stateChanged)
    Q_PROPERTY(double bytesPerSecond READ bytesPerSecond NOTIFY stateChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY stateChanged)
    Q_PROPERTY(bool converting READ converting NOTIFY stateChanged)

public:
    using StateKind = ModelState::Kind;

    struct State
    {
        StateKind kind = StateKind::Idle;
        double progress = 0; // Downloading: 0 to 1
        QString message;     // Failed
        qint64 bytesReceived = 0;
        qint64 bytesTotal = 0;
        double bytesPerSecond = 0;
        int secondsLeft = -1;
        bool converting = false;
        static State idle() { return {}; }
        static State downloading(double p) { return {StateKind::Downloading, p, {}}; }
        static State loading() { return {StateKind::Loading, 0, {}}; }
        static State ready() { return {StateKind::Ready, 0, {}}; }
        static State failed(QString m) { return {StateKind::Failed, 0, std::move(m)}; }
        bool operator==(const State &) const = default;
    };

    explicit TranscriptionService(QObject *parent = nullptr);
    ~TranscriptionService() override;

    State state() const { return m_state; }
    StateKind stateKind() const { return m_state.kind; }
    double progress() const { return m_state.progress; }
    QString message() const { return m_state.message; }
    qint64 bytesReceived() const { return m_state.bytesReceived; }
    qint64 bytesTotal() const { return m_state.bytesTotal; }
    double bytesPerSecond() const { return m_state.bytesPerSecond; }
    int secondsLeft() const { return m_state.secondsLeft; }
    bool converting() const { return m_state.converting; }
    WhisperModel model() const { return m_model; }
    QString modelRawValue() const { return m_model.rawValue(); }
    int generation() const { return m_generation; }
    bool hasPreparation() const { return m_loadTask != nullptr; }
    WhisperEngine &engine() { return m_engine; }

    // Starts preparing model unless it is already being prepared or is prepared. Returns at once.
    void prepare(WhisperModel model);
    // For QML: a raw value; unknown values are ignored.
    Q_INVOKABLE void prepare(const QString &modelRawValue);

    // Stops the download, conversion or load under way: back to Idle, download offered again.
    // A partial download is kept for the next attempt to resume.
    Q_INVOKABLE void cancelPreparation();
    // Installs a model the user already has, a whisper.cpp ggml file or a folder in the hub's
    // layout (config.json, model.safetensors...), as that catalogue entry, then loads it:
    // Loading, then Ready, or Failed with the reason. Unknown raw values fail too.
    Q_INVOKABLE void importModel(const QString &modelRawValue, const QString &pathOrFolder);

    QCoro::Task<TranscriptionOutcome> transcribe(std::vector<float> samples, LanguageChoice languages,
                                                 SessionId session) override;

    // The recording being made, transcribed while it is made: begun with its session's id and the
    // language choice its transcription will get, fed with its samples as they come, ended when
    // it stops (kept: its transcription, under the same session, follows; else its work is thrown
    // away). A new session ends the one before it; calls for another session are ignored.
    void beginLiveRecording(SessionId session, LanguageChoice languages);
    void feedLiveRecording(SessionId session, std::vector<float> samples);
    void endLiveRecording(SessionId session, bool kept);

    // "fr 91 %, en 9 %": highest first, percent rounded half away from zero.
    static QString describeProbabilities(const QMap<QString, float> &probabilities);

Q_SIGNALS:
    void stateChanged();
    void modelChanged();

private:
    // importFrom: a file or hub folder to install instead of downloading.
    void startPreparation(WhisperModel model, std::optional<QString> importFrom);
    QCoro::Task<> runPreparation(WhisperModel model, std::shared_ptr<ModelPreparation> preparation,
                                 std::optional<QString> importFrom);
    // Download the model's hub files, convert and install them; the installed file or the failure.
    QCoro::Task<Expected<QString, DownloadError>> fetchModel(WhisperModel model,
                                                             std::shared_ptr<ModelPreparation> preparation);
    // Install a file or hub folder off the main thread; the installed file or the failure.
    QCoro::Task<Expected<QString, DownloadError>> placeModel(WhisperModel model, QString source,
                                                             std::shared_ptr<ModelPreparation> preparation);
    void setState(const State &s);
    void setModel(WhisperModel m);

    State m_state;
    WhisperModel m_model;
    WhisperEngine m_engine;
    std::shared_ptr<ModelPreparation> m_loadTask;
    int m_generation = 0;
    SessionId m_liveSession = 0; // the recording being made, 0 when none
};
