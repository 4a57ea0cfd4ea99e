#pragma once

#include "app/Expected.h"
#include "notes/StoreError.h"
#include "notes/VoiceNote.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// What to fetch: an optional statusRaw equality, an optional newest-first order and limit.
struct NoteFetch
{
    std::optional<QString> statusRaw;
    bool newestFirst = false;
    std::optional<int> limit;
};

// The store's main context, a unit of work over one SQLite connection (main thread only).
// Inserts, changes and deletes stay pending until save() commits them all in one transaction;
// a failed save rolls back and keeps them for the next one. Fetches see the pending state.
class NoteContext : public QObject
{
    Q_OBJECT

public:
    ~NoteContext() override;

    // Opens (creating when absent) the store file and brings its schema up to date.
    static Expected<std::unique_ptr<NoteContext>, StoreError> open(const QString &path);

    QString path() const { return m_path; }
    // The schema version this program writes.
    static int schemaVersion();

    // The context takes the note over.
    void insert(VoiceNote *note);
    // The note object stays valid until the save that deletes it has succeeded.
    void remove(VoiceNote *note);
    bool hasChanges() const;
    Expected<Done, StoreError> save();

    Expected<QList<VoiceNote *>, StoreError> fetch(const NoteFetch &request);
    // nullptr when no note has that id.
    Expected<VoiceNote *, StoreError> find(const QUuid &id);

Q_SIGNALS:
    // After every successful save that wrote something.
    void didSave();

private:
    friend class VoiceNote;
    struct Statements;
    NoteContext(QString path, sqlite3 *db);
    void noteChanged(VoiceNote *note);
    StoreError lastError() const;
    VoiceNote *registered(VoiceNote::Fields fields);
    Expected<Done, StoreError> writeChanges();

    QString m_path;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<Statements> m_stmts;
    QHash<QUuid, VoiceNote *> m_notes;
    QList<VoiceNote *> m_inserted;
    QSet<VoiceNote *> m_changed;
    QList<VoiceNote *> m_deleted;
};
