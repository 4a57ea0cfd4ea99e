#pragma once

#include "core/ModelState.h"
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

public:
    using StateKind = ModelState::Kind;

    struct State
    {
        StateKind kind = StateKind::Idle;
        double progress = 0; // Downloading
        QString message;     // Failed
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
    WhisperModel model() const { return m_model; }
    QString modelRawValue() const { return m_model.rawValue(); }
    int generation() const { return m_generation; }
    bool hasPreparation() const { return m_loadTask != nullptr; }
    WhisperEngine &engine() { return m_engine; }

    // Starts preparing model unless it is already being prepared or is prepared. Returns at once.
    void prepare(WhisperModel model);
    // For QML: a raw value; unknown values are ignored.
    Q_INVOKABLE void prepare(const QString &modelRawValue);

    QCoro::Task<TranscriptionOutcome> transcribe(std::vector<float> samples, LanguageChoice languages) override;

    // The recording being made, transcribed while it is made: begun with the language choice its
    // transcription will get, fed with its samples as they come, ended when it stops (kept:
    // its transcription follows; else its work is thrown away).
    void beginLiveRecording(LanguageChoice languages);
    void feedLiveRecording(std::vector<float> samples);
    void endLiveRecording(bool kept);

    // "fr 91 %, en 9 %": highest first, percent rounded half away from zero.
    static QString describeProbabilities(const QMap<QString, float> &probabilities);

Q_SIGNALS:
    void stateChanged();
    void modelChanged();

private:
    QCoro::Task<> runPreparation(WhisperModel model, std::shared_ptr<ModelPreparation> preparation);
    void setState(const State &s);
    void setModel(WhisperModel m);

    State m_state;
    WhisperModel m_model;
    WhisperEngine m_engine;
    std::shared_ptr<ModelPreparation> m_loadTask;
    int m_generation = 0;
    int m_liveSession = 0; // the recording being made, 0 when none
    int m_liveSessions = 0;
};
