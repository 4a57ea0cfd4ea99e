#pragma once

#include "capture/RecordedAudio.h"
#include "notes/NoteStore.h"
#include "speech/Transcribing.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <deque>
#include <functional>

class AppState;
class Formatting;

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
    // the store, which writes it once a save works again.
    enum class JobOutcome { Saved, NoSpeech, Failed, Lost, NotSaved };
    Q_ENUM(JobOutcome)

    // None of the collaborators is owned; they must outlive the pipeline. formattingEnabled is
    // asked at each job, like the languages.
    NotePipeline(NoteStore *store, Transcribing *transcriber, Formatting *formatter, AppState *appState,
                 LanguagePreferences languages, std::function<bool()> formattingEnabled, QObject *parent = nullptr);

    // Saves a placeholder note at once and queues the recording; returns the note's id.
    QUuid enqueue(RecordedAudio audio);

    bool isIdle() const { return !m_working; }
    // The language rule for a recording: the lock, the one spoken language, or detection among
    // them. Also asked when a recording starts, for the work done while it is made.
    LanguageChoice chooseLanguage() const;

Q_SIGNALS:
    // What happens, for whoever shows it; waiting counts the recordings queued and not started.
    // A recording joined the queue (waiting includes it).
    void jobQueued(int waiting);
    // The transcript went to the formatter.
    void formattingStarted();
    // After each job. message: the saved note's title, else the failure's description ("No
    // speech detected" for NoSpeech, empty for Lost). cutAtLimit: the recording was ended by the
    // length limit (RecordedAudio::cutAtLimit).
    void jobFinished(QUuid noteId, NotePipeline::JobOutcome outcome, QString message, int waiting, bool cutAtLimit);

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
    void finishJob(const Job &job, JobOutcome outcome, const QString &message);
    int waiting() const { return int(m_queue.size()); }
    // The reason when the save failed.
    std::optional<QString> saveStore();

    QPointer<NoteStore> m_store;
    Transcribing *m_transcriber;
    Formatting *m_formatter;
    AppState *m_appState;
    LanguagePreferences m_languages;
    std::function<bool()> m_formattingEnabled;
    std::deque<Job> m_queue;
    bool m_working = false;
};
