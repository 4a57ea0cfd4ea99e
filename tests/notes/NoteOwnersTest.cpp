// The owner marks of processing notes alone, on a real store file and real lock files.
#include "notes/NoteOwners.h"

#include "RawConnection.h"
#include "notes/NoteRow.h"
#include "notes/StoreSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Writes the note's row the way the store does: the nine properties, then the owner.
bool writeRow(sqlite3 *db, NoteOwners &owners, const VoiceNote &note)
{
    sqlite3_stmt *s = nullptr;
    const QByteArray sql = QByteArray("INSERT INTO notes (") + NoteRow::columns +
                           ", owner) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        return false;
    NoteRow::bind(s, note.fields());
    owners.bind(s, 10, note);
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return done;
}

// The owner column of the note's row; a null QString for NULL.
QString ownerOf(sqlite3 *db, const QUuid &id)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT owner FROM notes WHERE id = ?1", -1, &s, nullptr);
    const QByteArray text = id.toString(QUuid::WithoutBraces).toUtf8();
    sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    QString owner;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        owner = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return owner;
}
} // namespace

class NoteOwnersTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<RawConnection> m_db;

    QString lockFolder() const { return m_path + QStringLiteral("-owners"); }
    QStringList lockFiles() const { return QDir(lockFolder()).entryList({QStringLiteral("*.lock")}, QDir::Files); }

private Q_SLOTS:
    void init()
    {
        m_db.reset();
        m_path = m_dir.filePath(
            QStringLiteral("%1-%2.store")
                .arg(QString::fromLatin1(QTest::currentTestFunction()), QString::fromLatin1(QTest::currentDataTag())));
        m_db = std::make_unique<RawConnection>(m_path);
        QVERIFY(StoreSchema::prepare(m_db->db));
    }

    // Only a processing note carries the writer's token, the name of a lock file it holds.
    void onlyProcessingNotesAreMarked_data()
    {
        QTest::addColumn<QString>("statusRaw");
        QTest::addColumn<bool>("marked");
        QTest::addRow("processing") << QStringLiteral("processing") << true;
        QTest::addRow("pending") << QStringLiteral("pending") << false;
        QTest::addRow("used") << QStringLiteral("used") << false;
        QTest::addRow("failed") << QStringLiteral("failed") << false;
        QTest::addRow("unknown") << QStringLiteral("processing ") << false;
    }

    void onlyProcessingNotesAreMarked()
    {
        QFETCH(QString, statusRaw);
        QFETCH(bool, marked);
        NoteOwners owners(m_path);
        QVERIFY(owners.prepare(m_db->db));
        VoiceNote note(QStringLiteral("t"), QString(), NoteStatus::Pending, 1);
        note.setStatusRaw(statusRaw);
        QVERIFY(writeRow(m_db->db, owners, note));
        const QString owner = ownerOf(m_db->db, note.id());
        QCOMPARE(!owner.isNull(), marked);
        QCOMPARE(owners.wroteProcessing(note.id()), marked);
        QCOMPARE(lockFiles(), marked ? QStringList{owner + QStringLiteral(".lock")} : QStringList());
        QCOMPARE(owners.hasLiveOwner(note.id()), marked);
    }

    // Another store of the same file sees the owner alive exactly as long as the writer lives;
    // what else the column may hold names nobody.
    void anotherStoreSeesTheOwnerWhileItLives()
    {
        auto writer = std::make_unique<NoteOwners>(m_path);
        QVERIFY(writer->prepare(m_db->db));
        VoiceNote note(QStringLiteral("t"), QString(), NoteStatus::Processing, 1);
        QVERIFY(writeRow(m_db->db, *writer, note));

        RawConnection second(m_path);
        NoteOwners reader(m_path);
        QVERIFY(reader.prepare(second.db));
        QVERIFY(!reader.wroteProcessing(note.id()));
        QVERIFY(reader.hasLiveOwner(note.id()));
        QVERIFY(!reader.hasLiveOwner(QUuid::createUuid())); // no such row

        writer.reset();
        QVERIFY(!reader.hasLiveOwner(note.id()));
        QCOMPARE(lockFiles(), QStringList());

        for (const char *forged : {"../../etc/passwd", "", "6f1c1c2e-0000-4000-8000-000000000000"}) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(second.db, "UPDATE notes SET owner = ?1", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, forged, -1, SQLITE_STATIC);
            QCOMPARE(sqlite3_step(s), SQLITE_DONE);
            sqlite3_finalize(s);
            QVERIFY2(!reader.hasLiveOwner(note.id()), forged);
        }
    }

    // Without a lock there is no way to tell the job is alive: the row names nobody, while this
    // store still knows the note is its own.
    void withoutALockTheNoteIsNobodys()
    {
        QFile blocker(lockFolder()); // a file where the lock folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        NoteOwners owners(m_path);
        QVERIFY(owners.prepare(m_db->db));
        VoiceNote note(QStringLiteral("t"), QString(), NoteStatus::Processing, 1);
        QVERIFY(writeRow(m_db->db, owners, note));
        QVERIFY(ownerOf(m_db->db, note.id()).isNull());
        QVERIFY(owners.wroteProcessing(note.id()));
        QVERIFY(!owners.hasLiveOwner(note.id()));
    }
};

QTEST_GUILESS_MAIN(NoteOwnersTest)
#include "NoteOwnersTest.moc"
