#include "dictation/NotePipeline.h"

#include "core/AppState.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "core/Trace.h"
#include "formatting/Formatting.h"
#include "formatting/NoteTitle.h"

#include <QTextBoundaryFinder>

#include <exception>

namespace {
// Characters as a reader counts them: "é" written as e + accent is one.
qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

NotePipeline::NotePipeline(NoteStore *store, Transcribing *transcriber, Formatting *formatter, AppState *appState,
                           LanguagePreferences languages, std::function<bool()> formattingEnabled, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_transcriber(transcriber)
    , m_formatter(formatter)
    , m_appState(appState)
    , m_languages(std::move(languages))
    , m_formattingEnabled(std::move(formattingEnabled))
{}

QUuid NotePipeline::enqueue(RecordedAudio audio)
{
    return enqueue(std::move(audio), DictationSession(m_languages.choose()));
}

QUuid NotePipeline::enqueue(RecordedAudio audio, DictationSession session)
{
    auto *note = new VoiceNote(tr("Transcribing…"), QString(), NoteStatus::Processing, audio.duration());
    const QUuid id = note->id();
    m_store->insert(note);
    saveStore();
    m_queue.push_back(Job{note, id, std::move(audio), std::move(session)});
    m_appState->setPendingJobs(m_appState->pendingJobs() + 1);
    Q_EMIT jobQueued(waiting());
    startWorkerIfIdle();
    return id;
}

void NotePipeline::startWorkerIfIdle()
{
    if (m_working)
        return;
    m_working = true;
    // A new task, started from the event loop: enqueue() returns before any work, even when the
    // transcriber answers without suspending, so its caller can watch for the job's end.
    QMetaObject::invokeMethod(
        this, [this] { work(); }, Qt::QueuedConnection);
}

QCoro::Task<> NotePipeline::work()
{
    QPointer<NotePipeline> self(this);
    while (self && !m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        co_await process(std::move(job));
    }
    // The queue check above and this line run without a suspension in between.
    if (self)
        m_working = false;
}

QCoro::Task<> NotePipeline::process(Job job)
{
    QPointer<NotePipeline> self(this);
    std::optional<TranscriptionOutcome> outcome;
    try {
        outcome =
            co_await m_transcriber->transcribe(std::move(job.audio.samples), job.session.languages(), job.session.id());
    } catch (const std::exception &e) {
        outcome = TranscriptionOutcome(TranscriptionError::engine(QString::fromUtf8(e.what())));
    }
    if (!self)
        co_return;
    // The audio is no longer needed; a long queue should not keep every recording.
    job.audio.samples = {};
    if (!job.note || job.note->isDeleted()) {
        // Deleted by someone else while it was being transcribed.
        finishJob(job, JobOutcome::Lost, QString());
        co_return;
    }

    if (!outcome->hasValue()) {
        const TranscriptionError error = outcome->error();
        if (error.kind() == TranscriptionError::Kind::NoSpeech) {
            m_store->remove(job.note);
            saveStore();
            finishJob(job, JobOutcome::NoSpeech, tr("No speech detected"));
        } else {
            qCWarning(lcPipeline).noquote() << QStringLiteral("Échec de transcription : %1").arg(error.description());
            job.note->setStatus(NoteStatus::Failed);
            job.note->setTitle(tr("Transcription failed"));
            saveStore();
            finishJob(job, JobOutcome::Failed, error.description());
        }
        co_return;
    }

    const TranscriptionResult result = outcome->value();
    job.note->setRawText(result.text);
    job.note->setLanguageCode(result.languageCode);
    job.note->setTitle(NoteTitle::fromWords(result.text));

    if (m_formattingEnabled && m_formattingEnabled()) {
        Q_EMIT formattingStarted();
        const std::optional<FormattedNote> formatted = co_await m_formatter->format(result.text, result.languageCode);
        if (!self)
            co_return;
        if (!job.note || job.note->isDeleted()) {
            finishJob(job, JobOutcome::Lost, QString());
            co_return;
        }
        if (formatted) {
            job.note->setFormattedText(formatted->body);
            job.note->setTitle(formatted->title);
        }
    }

    job.note->setStatus(NoteStatus::Pending);
    if (const auto failed = saveStore()) {
        // Not on disk: the note waits in the store for a save that works; nothing says "saved".
        finishJob(job, JobOutcome::NotSaved, *failed);
        co_return;
    }
    qCInfo(lcPipeline).noquote() << QStringLiteral("Note ajoutée (%1 caractères, mise en forme : %2)")
                                        .arg(graphemeCount(result.text))
                                        .arg(job.note->formattedText() ? QStringLiteral("true")
                                                                       : QStringLiteral("false"));
    Trace::event("note.added", {{QStringLiteral("characters"), graphemeCount(result.text)},
                                {QStringLiteral("formatted"), job.note->formattedText().has_value()}});
    finishJob(job, JobOutcome::Saved, job.note->title());
}

void NotePipeline::finishJob(const Job &job, JobOutcome outcome, const QString &message)
{
    m_appState->setPendingJobs(m_appState->pendingJobs() - 1);
    Q_EMIT jobFinished(job.id, outcome, message, waiting(), job.audio.cutAtLimit);
}

std::optional<QString> NotePipeline::saveStore()
{
    if (!m_store)
        return tr("The note store is closed.");
    auto saved = m_store->save();
    if (saved)
        return std::nullopt;
    qCWarning(lcPipeline).noquote()
        << QStringLiteral("Échec d'enregistrement de la base : %1").arg(saved.error().description);
    return saved.error().description;
}
