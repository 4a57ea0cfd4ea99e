#pragma once

#include "capture/RecordedAudio.h"
#include "dictation/DictationSession.h"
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
    // asked at each job; the languages when a recording from a file is queued.
    NotePipeline(NoteStore *store, Transcribing *transcriber, Formatting *formatter, AppState *appState,
                 LanguagePreferences languages, std::function<bool()> formattingEnabled, QObject *parent = nullptr);

    // Saves a placeholder note at once and queues the recording, transcribed under its session
    // (with the language choice the session took when it started); returns the note's id.
    QUuid enqueue(RecordedAudio audio, DictationSession session);
    // A recording from a file: a session of its own, with the languages as they are now.
    QUuid enqueue(RecordedAudio audio);

    bool isIdle() const { return !m_working; }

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
        DictationSession session;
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
