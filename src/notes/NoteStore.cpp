#include "notes/NoteStore.h"

#include "app/Logging.h"
#include "app/Settings.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <QCoroTimer>

#include <cstdlib>

QString NoteStore::storePath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Orvanta/Notes.store"));
}

Expected<std::unique_ptr<NoteContext>, StoreError> NoteStore::open()
{
    const QString path = storePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return StoreError{QStringLiteral("impossible de créer le dossier %1").arg(folder)};
    return NoteContext::open(path);
}

std::unique_ptr<NoteContext> NoteStore::makeContainer()
{
    auto opened = open();
    if (!opened) {
        qCWarning(lcStorage).noquote() << QStringLiteral("Impossible d'ouvrir la base de notes : ")
                + opened.error().description;
        // A normal exit, not a crash: the file stays as it is for the user to recover.
        std::exit(EXIT_FAILURE);
    }
    return std::move(opened).value();
}

void NoteStore::recoverInterruptedNotes(NoteContext *context)
{
    auto notes = processing(context);
    if (!notes) {
        qCWarning(lcStorage).noquote() << QStringLiteral("Échec de la récupération des notes interrompues : %1")
                                              .arg(notes.error().description);
        return;
    }
    if (notes->isEmpty())
        return;
    for (VoiceNote *note : std::as_const(notes.value())) {
        note->setStatus(NoteStatus::Failed);
        note->setTitle(tr("Interrupted dictation"));
    }
    if (auto saved = context->save(); !saved)
        qCWarning(lcStorage).noquote() << QStringLiteral("Échec de la récupération des notes interrompues : %1")
                                              .arg(saved.error().description);
}

QCoro::Task<> NoteStore::runRetentionLoop(QPointer<NoteContext> context, CancellationToken token,
                                           std::chrono::milliseconds interval)
{
    while (!token.isCancelled() && context) {
        purgeUsedNotes(context, Settings::usedNotesRetentionDays());
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::CoarseTimer);
        timer.start(interval);
        co_await qCoro(timer).waitForTimeout();
    }
}

void NoteStore::purgeUsedNotes(NoteContext *context, int days)
{
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-qint64(std::max(days, 1)) * 86400);
    auto notes = used(context);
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
        context->remove(note);
    if (auto saved = context->save(); !saved) {
        qCWarning(lcStorage).noquote() << QStringLiteral("Échec du nettoyage : %1").arg(saved.error().description);
        return;
    }
    qCDebug(lcStorage).noquote() << QStringLiteral("%1 note(s) utilisée(s) supprimée(s)").arg(expired.size());
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::allPending(NoteContext *context)
{
    return context->fetch({NoteStatusRaw::pending, true, std::nullopt});
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::recentPending(NoteContext *context)
{
    return context->fetch({NoteStatusRaw::pending, true, 5});
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::processing(NoteContext *context)
{
    return context->fetch({NoteStatusRaw::processing, false, std::nullopt});
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::used(NoteContext *context)
{
    return context->fetch({NoteStatusRaw::used, false, std::nullopt});
}
