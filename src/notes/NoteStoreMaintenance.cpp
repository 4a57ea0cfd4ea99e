#include "core/Logging.h"
#include "core/PrivateFiles.h"
#include "core/Settings.h"
#include "notes/NoteRow.h"
#include "notes/NoteStore.h"
#include "notes/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <coroutine>
#include <cstdlib>
#include <memory>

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

namespace {
struct Connection
{
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    StoreError error() const { return Sqlite::errorOf(db); }
};

// Read-only, and without creating a file that is missing.
Expected<Done, StoreError> openReadOnly(const QString &path, Connection &c)
{
    if (!QFileInfo(path).isFile())
        return StoreError{NoteStore::tr("There is no note store at %1").arg(path)};
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (sqlite3_open_v2(file.constData(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return c.error();
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 5000);
    return Done{};
}
} // namespace

Expected<QStringList, StoreError> NoteStore::checkIntegrity(const QString &path)
{
    Connection c;
    if (auto opened = openReadOnly(path, c); !opened)
        return opened.error();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check(100)", -1, &s, nullptr) != SQLITE_OK)
        return c.error();
    QStringList problems;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        problems.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))));
    if (rc != SQLITE_DONE) {
        // Damage bad enough to stop the check is its finding, not a failure to check.
        const StoreError e = c.error();
        sqlite3_finalize(s);
        if (!e.isDamage())
            return e;
        problems.append(e.description);
        return problems;
    }
    sqlite3_finalize(s);
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}

Expected<NoteStore::RepairedCopy, StoreError> NoteStore::writeRepairedCopy(const QString &path)
{
    Connection from;
    if (auto opened = openReadOnly(path, from); !opened)
        return opened.error();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    RepairedCopy result;
    result.path = path + QStringLiteral(".repaired-") + stamp;
    for (int n = 2; QFileInfo::exists(result.path); ++n)
        result.path = path + QStringLiteral(".repaired-%1-%2").arg(stamp).arg(n);

    // A fresh store of this version, then every row the damaged table still gives, read in the
    // table's own order and never through an index (the part that is most often damaged).
    // Owners are not copied: nothing runs for the copy, so its processing notes are interrupted.
    if (auto fresh = NoteStore::open(result.path); !fresh) {
        QFile::remove(result.path);
        return fresh.error();
    }
    const auto failed = [&](StoreError e) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(result.path + suffix);
        return e;
    };
    Connection to;
    const QByteArray target = QFile::encodeName(result.path);
    if (sqlite3_open_v2(target.constData(), &to.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return failed(to.error());
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    const char *columns = NoteRow::columns;
    if (sqlite3_prepare_v2(from.db, QByteArray("SELECT ").append(columns).append(" FROM notes NOT INDEXED").constData(),
                           -1, &read, nullptr) != SQLITE_OK)
        return failed(from.error());
    if (sqlite3_prepare_v2(to.db,
                           QByteArray("INSERT OR IGNORE INTO notes (")
                               .append(columns)
                               .append(") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
                               .constData(),
                           -1, &write, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        return failed(to.error());
    }
    sqlite3_exec(to.db, "BEGIN", nullptr, nullptr, nullptr);
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int i = 0; i < 9; ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        if (sqlite3_step(write) == SQLITE_DONE)
            ++result.copied;
        sqlite3_reset(write);
    }
    // Rows past a damaged table page are lost; the copy says how many it holds.
    result.complete = rc == SQLITE_DONE;
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    if (sqlite3_exec(to.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed(to.error());
    return result;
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
