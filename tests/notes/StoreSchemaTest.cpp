// The schema piece alone, on a plain SQLite connection to a real file.
#include "notes/StoreSchema.h"

#include "RawConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

class StoreSchemaTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("%1.store").arg(QTest::currentDataTag()));
        QFile::remove(m_path);
    }

    // A note written under any earlier version keeps its values, and the file then behaves as
    // one made today: revisions bumped by any writer, an owner column, this version recorded.
    void everyEarlierVersionIsBroughtUpToDate_data()
    {
        QTest::addColumn<int>("from");
        for (int from = 0; from < StoreSchema::version(); ++from)
            QTest::addRow("from %d", from) << from;
    }

    void everyEarlierVersionIsBroughtUpToDate()
    {
        QFETCH(int, from);
        {
            RawConnection old(m_path);
            QVERIFY(StoreSchema::prepare(old.db, from));
            QCOMPARE(old.value("PRAGMA user_version"), QString::number(from));
            if (from > 0)
                QVERIFY(old.exec("INSERT INTO notes (id, createdAt, title, rawText, statusRaw, audioDuration)"
                                 " VALUES ('a', 1, 'kept', 'raw', 'pending', 2.5)"));
        }
        RawConnection c(m_path);
        auto prepared = StoreSchema::prepare(c.db);
        QVERIFY2(prepared, prepared ? "" : qPrintable(prepared.error().description));
        QCOMPARE(c.value("PRAGMA user_version"), QString::number(StoreSchema::version()));
        QCOMPARE(c.value("PRAGMA journal_mode"), QStringLiteral("wal"));
        QCOMPARE(c.value("PRAGMA synchronous"), QStringLiteral("2")); // FULL
        if (from == 0)
            QVERIFY(c.exec("INSERT INTO notes (id, createdAt, title, rawText, statusRaw, audioDuration)"
                           " VALUES ('a', 1, 'kept', 'raw', 'pending', 2.5)"));
        QCOMPARE(c.value("SELECT title || '/' || revision || '/' || ifnull(owner, 'none') FROM notes"),
                 QStringLiteral("kept/0/none"));
        // A writer that knows nothing of revisions still moves them.
        QVERIFY(c.exec("UPDATE notes SET title = 'changed'"));
        QCOMPARE(c.value("SELECT revision FROM notes"), QStringLiteral("1"));
        QVERIFY(c.exec("SELECT rowid FROM notes INDEXED BY notes_revision"));
        // Preparing again changes nothing.
        QVERIFY(StoreSchema::prepare(c.db));
        QCOMPARE(c.value("SELECT title || '/' || revision FROM notes"), QStringLiteral("changed/1"));
    }

    // What cannot be a store of this version is refused before anything is written to it.
    void refusedFilesAreLeftAsTheyWere_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("newer");
        QTest::addRow("not a database") << QByteArray("these are not the notes\n").repeated(200) << false;
        QTest::addRow("newer version") << QByteArray() << true;
    }

    void refusedFilesAreLeftAsTheyWere()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, newer);
        if (newer) {
            RawConnection c(m_path);
            QVERIFY(c.exec("CREATE TABLE notes (id TEXT); PRAGMA user_version = " +
                           QByteArray::number(StoreSchema::version() + 1)));
        } else {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        {
            RawConnection c(m_path);
            auto prepared = StoreSchema::prepare(c.db);
            QVERIFY(!prepared);
            QVERIFY(!prepared.error().description.isEmpty());
            if (newer)
                QVERIFY2(prepared.error().description.contains(QString::number(StoreSchema::version() + 1)),
                         qPrintable(prepared.error().description));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFile::exists(m_path + QStringLiteral("-wal")));
    }
};

QTEST_GUILESS_MAIN(StoreSchemaTest)
#include "StoreSchemaTest.moc"
