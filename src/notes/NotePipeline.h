#pragma once

#include "capture/RecordedAudio.h"
#include "notes/NoteContext.h"
#include "speech/Transcribing.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <deque>
#include <functional>

class AppState;
class Formatting;
class HudPresenting;

// The dictation language preferences, read at each job (the settings may change between two).
struct LanguagePreferences
{
    std::function<QString()> lock;       // the effective lock, empty when none
    std::function<QStringList()> spoken; // the spoken languages, in the user's order

    // dictationLanguageLock() and spokenLanguages() of the settings.
    static LanguagePreferences fromSettings();
};

// Turns each finished recording into a stored note, one at a time, in arrival order.
// Main thread only; the one worker suspends while transcription and formatting run elsewhere.
class NotePipeline : public QObject
{
    Q_OBJECT

public:
    // NotSaved: transcribed, but the store refused the note (its message says why); it stays in
    // the context, which writes it once a save works again.
    enum class JobOutcome { Saved, NoSpeech, Failed, Lost, NotSaved };
    Q_ENUM(JobOutcome)

    // None of the collaborators is owned; they must outlive the pipeline.
    NotePipeline(NoteContext *context, Transcribing *transcriber, Formatting *formatter, AppState *appState,
                 HudPresenting *hud, LanguagePreferences languages, QObject *parent = nullptr);

    // Saves a placeholder note at once and queues the recording; returns the note's id.
    QUuid enqueue(RecordedAudio audio);

    bool isIdle() const { return !m_working; }
    // The language rule for a recording: the lock, the one spoken language, or detection among
    // them. Also asked when a recording starts, for the work done while it is made.
    LanguageChoice chooseLanguage() const;

Q_SIGNALS:
    // After each job; message is the failure's description (empty when saved).
    void jobFinished(QUuid noteId, NotePipeline::JobOutcome outcome, QString message);

private:
    struct Job
    {
        QPointer<VoiceNote> note;
        QUuid id;
        RecordedAudio audio;
    };

    void startWorkerIfIdle();
    QCoro::Task<> work();
    QCoro::Task<> process(Job job);
    void finishJob(const QUuid &id, JobOutcome outcome, const QString &message);

    void showProgress();
    void showSaved(const QString &title);
    void showMessage(const QString &text, const QString &symbol, std::chrono::milliseconds delay);
    // The reason when the save failed.
    std::optional<QString> saveContext();

    QPointer<NoteContext> m_context;
    Transcribing *m_transcriber;
    Formatting *m_formatter;
    AppState *m_appState;
    HudPresenting *m_hud;
    LanguagePreferences m_languages;
    std::deque<Job> m_queue;
    bool m_working = false;
};
