// The cross-process sync piece alone: one connection reads, another writes the same real file.
#include "notes/StoreSync.h"

#include "RawConnection.h"
#include "notes/StoreSchema.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {
// The plainest reader there is: the rows in a hash, with a count of what it was told.
class HashReader : public RowReader
{
public:
    struct Row
    {
        qint64 revision;
        QUuid id;
        QString title;
    };
    QHash<qint64, Row> rows;
    int reads = 0;
    int gone = 0;

    qsizetype rowCount() const override { return rows.size(); }
    QList<qint64> rowIds() const override { return rows.keys(); }
    std::optional<qint64> revisionOf(qint64 rowid) const override
    {
        const auto it = rows.constFind(rowid);
        return it == rows.cend() ? std::nullopt : std::optional<qint64>(it->revision);
    }
    bool holdsOtherNote(qint64 rowid, const QUuid &id) const override
    {
        const auto it = rows.constFind(rowid);
        return it != rows.cend() && it->id != id;
    }
    void rowRead(qint64 rowid, qint64 revision, VoiceNote::Fields fields) override
    {
        ++reads;
        rows.insert(rowid, {revision, fields.id, fields.title});
    }
    void rowGone(qint64 rowid) override
    {
        ++gone;
        rows.remove(rowid);
    }
    QStringList titles() const
    {
        QStringList result;
        for (const Row &row : rows)
            result << row.title;
        result.sort();
        return result;
    }
};

QByteArray insertSql(const QString &title)
{
    return QStringLiteral("INSERT INTO notes (id, createdAt, title, rawText, statusRaw, audioDuration)"
                          " VALUES ('%1', 1, '%2', 'raw', 'pending', 1)")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), title)
        .toUtf8();
}
} // namespace

class StoreSyncTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    // After another connection's commit the reader holds what the file holds, and only the rows
    // that changed were read again; its own connection's writes are not read back at all.
    void readsOnlyWhatAnotherRawConnectionChanged_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<bool>("ownRawConnection");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("gone");
        const QStringList three{"a", "b", "c"};
        QTest::addRow("nothing") << QByteArray() << false << three << 0 << 0;
        QTest::addRow("insert") << insertSql(QStringLiteral("d")) << false << QStringList{"a", "b", "c", "d"} << 1 << 0;
        QTest::addRow("update") << QByteArray("UPDATE notes SET title = 'B' WHERE title = 'b'") << false
                                << QStringList{"B", "a", "c"} << 1 << 0;
        QTest::addRow("update without change")
            << QByteArray("UPDATE notes SET title = title WHERE title = 'b'") << false << three << 1 << 0;
        QTest::addRow("delete") << QByteArray("DELETE FROM notes WHERE title = 'a'") << false << QStringList{"b", "c"}
                                << 0 << 1;
        QTest::addRow("delete and insert") << QByteArray("DELETE FROM notes WHERE title = 'a';") + insertSql("e")
                                           << false << QStringList{"b", "c", "e"} << 1 << 1;
        // The new note takes the deleted last row's rowid, at the same revision: only its id tells.
        QTest::addRow("last row replaced") << QByteArray("DELETE FROM notes WHERE title = 'c';") + insertSql("e")
                                           << false << QStringList{"a", "b", "e"} << 1 << 0;
        QTest::addRow("last rows replaced and one more")
            << QByteArray("DELETE FROM notes WHERE title IN ('b', 'c');") + insertSql("e") + ";" + insertSql("f") +
                   ";" + insertSql("g")
            << false << QStringList{"a", "e", "f", "g"} << 3 << 0;
        QTest::addRow("update and last row replaced")
            << QByteArray("UPDATE notes SET title = 'A' WHERE title = 'a'; DELETE FROM notes WHERE title = 'c';") +
                   insertSql("e")
            << false << QStringList{"A", "b", "e"} << 2 << 0;
        QTest::addRow("own connection") << QByteArray("UPDATE notes SET title = 'mine'") << true << three << 0 << 0;
    }

    void readsOnlyWhatAnotherRawConnectionChanged()
    {
        QFETCH(QByteArray, sql);
        QFETCH(bool, ownRawConnection);
        QFETCH(QStringList, titles);
        QFETCH(int, reads);
        QFETCH(int, gone);
        const QString path = m_dir.filePath(QStringLiteral("%1.store").arg(QTest::currentDataTag()));
        RawConnection reading(path);
        QVERIFY(StoreSchema::prepare(reading.db));
        QVERIFY(reading.exec(insertSql("a") + ";" + insertSql("b") + ";" + insertSql("c")));
        StoreSync sync;
        QVERIFY(sync.prepare(reading.db));
        HashReader reader;
        QVERIFY(sync.update(reader));
        QCOMPARE(reader.titles(), (QStringList{"a", "b", "c"}));
        reader.reads = 0;

        if (!sql.isEmpty()) {
            RawConnection other(path);
            QVERIFY(ownRawConnection ? reading.exec(sql) : other.exec(sql));
        }
        QVERIFY(sync.update(reader));
        QCOMPARE(reader.titles(), titles);
        QCOMPARE(reader.reads, reads);
        QCOMPARE(reader.gone, gone);
        // Nothing committed since: nothing is read.
        QVERIFY(sync.update(reader));
        QCOMPARE(reader.reads, reads);
    }

    // Past a few hundred changed rows one full read replaces the row-by-row reads, with the same
    // outcome, rows that are gone included.
    void manyChangesAreReadInOnePass()
    {
        const QString path = m_dir.filePath(QStringLiteral("many.store"));
        RawConnection reading(path);
        QVERIFY(StoreSchema::prepare(reading.db));
        QByteArray fill = "BEGIN;";
        for (int i = 0; i < 600; ++i)
            fill += insertSql(QStringLiteral("n%1").arg(i)) + ";";
        QVERIFY(reading.exec(fill + "COMMIT"));
        StoreSync sync;
        QVERIFY(sync.prepare(reading.db));
        HashReader reader;
        QVERIFY(sync.update(reader));
        QCOMPARE(reader.rows.size(), 600);

        RawConnection other(path);
        QVERIFY(other.exec("UPDATE notes SET title = 'changed' WHERE rowid % 2 = 0;"
                           "DELETE FROM notes WHERE rowid % 3 = 0"));
        QVERIFY(sync.update(reader));
        HashReader fresh;
        StoreSync freshSync;
        QVERIFY(freshSync.prepare(other.db));
        QVERIFY(freshSync.update(fresh));
        QCOMPARE(reader.rows.size(), 400);
        QCOMPARE(reader.titles(), fresh.titles());
        for (auto it = fresh.rows.cbegin(); it != fresh.rows.cend(); ++it)
            QCOMPARE(reader.revisionOf(it.key()), std::optional<qint64>(it->revision));
    }
};

QTEST_GUILESS_MAIN(StoreSyncTest)
#include "StoreSyncTest.moc"
