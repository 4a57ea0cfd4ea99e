#include "core/Logging.h"
#include "core/PrivateFiles.h"
#include "core/Settings.h"
#include "notes/NoteStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <coroutine>
#include <cstdlib>
#include <memory>

// Where the application keeps its store, the start-up repair, the retention loop and the views'
// queries.

QString NoteStore::storePath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Orvanta/Notes.store"));
}

Expected<std::unique_ptr<NoteStore>, StoreError> NoteStore::open()
{
    const QString path = storePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!PrivateFiles::makeFolder(folder))
        return StoreError{tr("Cannot create the folder %1").arg(folder)};
    return NoteStore::open(path);
}

Expected<std::unique_ptr<NoteStore>, StoreError> NoteStore::openLogged()
{
    auto opened = open();
    if (!opened)
        qCWarning(lcStorage).noquote() << QStringLiteral("Impossible d'ouvrir la base de notes : ") +
                                              opened.error().description;
    return opened;
}

std::unique_ptr<NoteStore> NoteStore::makeContainer()
{
    auto opened = openLogged();
    // A normal exit, not a crash: the file stays as it is for the user to recover.
    if (!opened)
        std::exit(EXIT_FAILURE);
    return std::move(opened).value();
}

void NoteStore::recoverInterruptedNotes(NoteStore *store)
{
    auto notes = processing(store);
    if (!notes) {
        qCWarning(lcStorage).noquote()
            << QStringLiteral("Échec de la récupération des notes interrompues : %1").arg(notes.error().description);
        return;
    }
    // Only notes whose job runs nowhere: another process may be transcribing its own right now.
    QList<VoiceNote *> interrupted;
    for (VoiceNote *note : std::as_const(notes.value()))
        if (!store->isBeingProcessed(note))
            interrupted.append(note);
    if (interrupted.isEmpty())
        return;
    for (VoiceNote *note : std::as_const(interrupted)) {
        note->setStatus(NoteStatus::Failed);
        note->setTitle(tr("Interrupted dictation"));
    }
    if (auto saved = store->save(); !saved)
        qCWarning(lcStorage).noquote()
            << QStringLiteral("Échec de la récupération des notes interrompues : %1").arg(saved.error().description);
}

namespace {
// Resumes after the interval, or as soon as the object is destroyed: from inside its destruction,
// since by then the event loop may no longer turn (a loop asleep for an hour must not outlive the
// store it cleans).
class IntervalOrDestroyed
{
public:
    IntervalOrDestroyed(QObject *object, std::chrono::milliseconds interval)
        : m_object(object)
        , m_interval(interval)
        , m_timer(std::make_unique<QTimer>())
    {}

    bool await_ready() const noexcept { return !m_object; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        QTimer *timer = m_timer.get();
        auto destroyed = std::make_shared<QMetaObject::Connection>();
        const auto wake = [timer, destroyed, waiting] {
            QObject::disconnect(*destroyed);
            timer->stop();
            waiting.resume();
        };
        timer->setSingleShot(true);
        timer->setTimerType(Qt::CoarseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, wake);
        *destroyed = QObject::connect(m_object, &QObject::destroyed, timer, wake);
        timer->start(m_interval);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QObject> m_object;
    std::chrono::milliseconds m_interval;
    std::unique_ptr<QTimer> m_timer;
};
} // namespace

QCoro::Task<> NoteStore::runRetentionLoop(QPointer<NoteStore> store, CancellationToken token,
                                          std::chrono::milliseconds interval)
{
    while (!token.isCancelled() && store) {
        // A process that was transcribing at start-up may have ended since without finishing.
        recoverInterruptedNotes(store);
        purgeUsedNotes(store, Settings::usedNotesRetentionDays());
        co_await IntervalOrDestroyed(store.data(), interval);
    }
}

void NoteStore::purgeUsedNotes(NoteStore *store, int days)
{
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-qint64(std::max(days, 1)) * 86400);
    auto notes = used(store);
    if (!notes) {
        qCWarning(lcStorage).noquote() << QStringLiteral("Échec du nettoyage : %1").arg(notes.error().description);
        return;
    }
    QList<VoiceNote *> expired;
    for (VoiceNote *note : std::as_const(notes.value())) {
        const QDateTime when = note->usedAt().value_or(note->createdAt());
        if (when < cutoff)
            expired.append(note);
    }
    if (expired.isEmpty())
        return;
    for (VoiceNote *note : std::as_const(expired))
        store->remove(note);
    if (auto saved = store->save(); !saved) {
        qCWarning(lcStorage).noquote() << QStringLiteral("Échec du nettoyage : %1").arg(saved.error().description);
        return;
    }
    qCDebug(lcStorage).noquote() << QStringLiteral("%1 note(s) utilisée(s) supprimée(s)").arg(expired.size());
}

void NoteStore::saveAtQuit(NoteStore *store)
{
    if (!store->hasChanges())
        return;
    if (auto saved = store->save(); !saved)
        qCWarning(lcStorage).noquote()
            << QStringLiteral("Notes non enregistrées à la fermeture : %1").arg(saved.error().description);
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::allPending(NoteStore *store)
{
    return store->fetch({NoteStatusRaw::pending, true, std::nullopt});
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::recentPending(NoteStore *store)
{
    return store->fetch({NoteStatusRaw::pending, true, 5});
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::processing(NoteStore *store)
{
    return store->fetch({NoteStatusRaw::processing, false, std::nullopt});
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::used(NoteStore *store)
{
    return store->fetch({NoteStatusRaw::used, false, std::nullopt});
}

VoiceNote *NoteStore::newestSince(NoteStore *store, const QDateTime &since)
{
    // The newest note is the only candidate: anything older than it is older than since too.
    auto notes = store->fetch(NoteFetch{std::nullopt, true, 1});
    if (!notes || notes.value().isEmpty())
        return nullptr;
    VoiceNote *note = notes.value().first();
    return note->createdAt() < since ? nullptr : note;
}
