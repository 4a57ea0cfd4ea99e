#pragma once

#include "core/CancellationToken.h"
#include "notes/NoteContext.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QPointer>

#include <chrono>
#include <memory>

// The store-level operations around VoiceNote: opening, start-up repair, the views' queries and
// the hourly removal of used notes. Main thread only.
class NoteStore
{
    Q_DECLARE_TR_FUNCTIONS(NoteStore)

public:
    // $XDG_DATA_HOME/Orvanta/Notes.store
    static QString storePath();
    // Creates the folder and opens the store at storePath().
    static Expected<std::unique_ptr<NoteContext>, StoreError> open();
    // As open(), and a store that cannot be opened is logged: "Impossible d'ouvrir la base de
    // notes : " and the reason. The application shows the error before it ends.
    static Expected<std::unique_ptr<NoteContext>, StoreError> openContainer();
    // As openContainer(), but a failure ends the process in an orderly way.
    static std::unique_ptr<NoteContext> makeContainer();

    static void recoverInterruptedNotes(NoteContext *context);
    // Purges once per interval until the token is cancelled or the context is gone.
    static QCoro::Task<> runRetentionLoop(QPointer<NoteContext> context, CancellationToken token,
                                          std::chrono::milliseconds interval = std::chrono::hours(1));
    static void purgeUsedNotes(NoteContext *context, int days);
    // Writes what failed saves left in the context; logs when even that fails.
    static void saveAtQuit(NoteContext *context);

    // SQLite's integrity check of the store file, which is opened read-only: nothing when it is
    // sound, else what is damaged, one problem a line.
    static Expected<QStringList, StoreError> checkIntegrity(const QString &path);
    // A rebuilt copy of a damaged store, written beside it (Notes.store.repaired-<time>) from what
    // can still be read; the store itself is opened read-only and never changed.
    struct RepairedCopy
    {
        QString path;
        int copied = 0;        // notes in the copy
        bool complete = false; // the whole table could be read
    };
    static Expected<RepairedCopy, StoreError> writeRepairedCopy(const QString &path);

    static Expected<QList<VoiceNote *>, StoreError> allPending(NoteContext *context);
    static Expected<QList<VoiceNote *>, StoreError> recentPending(NoteContext *context);
    static Expected<QList<VoiceNote *>, StoreError> processing(NoteContext *context);
    static Expected<QList<VoiceNote *>, StoreError> used(NoteContext *context);
    // The newest note when it was created at or after since; null when there is none or the
    // store cannot be read.
    static VoiceNote *newestSince(NoteContext *context, const QDateTime &since);
};
