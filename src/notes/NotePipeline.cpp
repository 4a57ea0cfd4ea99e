#include "notes/NotePipeline.h"

#include "core/AppState.h"
#include "core/DictationLanguages.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "formatting/Formatting.h"
#include "formatting/NoteTitle.h"

#include <QTextBoundaryFinder>

#include <exception>

namespace {
// Characters as a reader counts them: "é" written as e + accent is one.
qsizetype graphemeCount(const QString &text)
{
    // The finder starts at position 0, so each call gives the end of one more character: e +
    // accent gives 2, then -1, hence a count of 1. Empty text counts 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

LanguagePreferences LanguagePreferences::fromSettings()
{
    return {[] { return dictationLanguageLock().value_or(QString()); }, [] { return Settings::spokenLanguages(); }};
}

NotePipeline::NotePipeline(NoteContext *context, Transcribing *transcriber, Formatting *formatter, AppState *appState,
                           LanguagePreferences languages, std::function<bool()> formattingEnabled, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_transcriber(transcriber)
    , m_formatter(formatter)
    , m_appState(appState)
    , m_languages(std::move(languages))
    , m_formattingEnabled(std::move(formattingEnabled))
{}

QUuid NotePipeline::enqueue(RecordedAudio audio)
{
    auto *note = new VoiceNote(tr("Transcribing…"), QString(), NoteStatus::Processing, audio.duration());
    const QUuid id = note->id();
    m_context->insert(note);
    saveContext();
    // The id is kept beside the note pointer, so that jobFinished can still name a note that has
    // been deleted.
    m_queue.push_back(Job{note, id, std::move(audio)});
    m_appState->setPendingJobs(m_appState->pendingJobs() + 1);
    Q_EMIT jobQueued(waiting());
    startWorkerIfIdle();
    return id;
}

void NotePipeline::startWorkerIfIdle()
{
    // The flag is set before the queued call runs, so a second enqueue() in the same turn adds a
    // job but no second worker.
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
        // Taken off the queue before processing, so waiting() leaves out the running job while
        // pendingJobs still counts it.
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        co_await process(std::move(job));
    }
    // The queue check above and this line run without a suspension in between.
    if (self)
        m_working = false;
}

LanguageChoice NotePipeline::chooseLanguage() const
{
    const QString lock = m_languages.lock ? m_languages.lock() : QString();
    const QStringList spoken = m_languages.spoken ? m_languages.spoken() : QStringList();
    if (const std::optional<QString> fixed = effectiveDictationLanguage(lock, spoken))
        return LanguageChoice::fixed(*fixed);
    return LanguageChoice::detect(spoken);
}

QCoro::Task<> NotePipeline::process(Job job)
{
    QPointer<NotePipeline> self(this);
    const LanguageChoice languages = chooseLanguage();
    std::optional<TranscriptionOutcome> outcome;
    try {
        outcome = co_await m_transcriber->transcribe(std::move(job.audio.samples), languages);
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
            m_context->remove(job.note);
            saveContext();
            finishJob(job, JobOutcome::NoSpeech, tr("No speech detected"));
        } else {
            qCWarning(lcPipeline).noquote() << QStringLiteral("Échec de transcription : %1").arg(error.description());
            job.note->setStatus(NoteStatus::Failed);
            job.note->setTitle(tr("Transcription failed"));
            saveContext();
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
    if (const auto failed = saveContext()) {
        // Not on disk: the note waits in the context for a save that works; nothing says "saved".
        finishJob(job, JobOutcome::NotSaved, *failed);
        co_return;
    }
    qCInfo(lcPipeline).noquote() << QStringLiteral("Note ajoutée (%1 caractères, mise en forme : %2)")
                                        .arg(graphemeCount(result.text))
                                        .arg(job.note->formattedText() ? QStringLiteral("true")
                                                                       : QStringLiteral("false"));
    finishJob(job, JobOutcome::Saved, job.note->title());
}

void NotePipeline::finishJob(const Job &job, JobOutcome outcome, const QString &message)
{
    m_appState->setPendingJobs(m_appState->pendingJobs() - 1);
    Q_EMIT jobFinished(job.id, outcome, message, waiting(), job.audio.cutAtLimit);
}

std::optional<QString> NotePipeline::saveContext()
{
    // The context is not owned and may be destroyed while a job is suspended.
    if (!m_context)
        return tr("The note store is closed.");
    auto saved = m_context->save();
    if (saved)
        return std::nullopt;
    qCWarning(lcPipeline).noquote()
        << QStringLiteral("Échec d'enregistrement de la base : %1").arg(saved.error().description);
    return saved.error().description;
}
