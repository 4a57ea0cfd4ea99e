#include "retrieval/NoteStoreSource.h"

#include "notes/NoteStore.h"
#include "retrieval/RetrievalModel.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

// The retrieval model over a real SQLite store file, through NoteStore itself.
class NoteStoreSourceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<NoteStore> store;

    VoiceNote *add(int minutesAgo, const QString &title, const QString &status, std::optional<QString> formatted = {})
    {
        VoiceNote::Fields f;
        f.id = QUuid::createUuid();
        f.createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        f.title = title;
        f.rawText = title.toLower() + QStringLiteral(" raw");
        f.formattedText = std::move(formatted);
        f.statusRaw = status;
        f.audioDuration = 3;
        f.languageCode = QStringLiteral("en");
        auto *n = new VoiceNote(f);
        store->insert(n);
        return n;
    }

private Q_SLOTS:
    void init()
    {
        auto opened = NoteStore::open(dir.filePath(QStringLiteral("Notes.store")));
        QVERIFY(opened);
        store = std::move(opened).value();
    }
    void cleanup()
    {
        store.reset();
        QFile::remove(dir.filePath(QStringLiteral("Notes.store")));
    }

    void listsPendingOnlyNewestFirst()
    {
        add(5, QStringLiteral("Old"), NoteStatusRaw::pending, QStringLiteral("formatted old"));
        add(1, QStringLiteral("New"), NoteStatusRaw::pending);
        add(2, QStringLiteral("Busy"), NoteStatusRaw::processing);
        add(3, QStringLiteral("Used"), NoteStatusRaw::used);
        add(4, QStringLiteral("Broken"), NoteStatusRaw::failed);
        QVERIFY(store->save());
        NoteStoreSource source(store.get());
        RetrievalModel model(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.prepareForOpen();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.filteredNotes().at(0).title, QStringLiteral("New"));
        QCOMPARE(model.filteredNotes().at(1).displayText(), QStringLiteral("formatted old"));
        QCOMPARE(model.processingCount(), 1);
    }

    void finishingAndDeletingGoThroughTheStore()
    {
        add(5, QStringLiteral("Old"), NoteStatusRaw::pending);
        VoiceNote *busy = add(2, QStringLiteral("Busy"), NoteStatusRaw::processing);
        QVERIFY(store->save());
        NoteStoreSource source(store.get());
        RetrievalModel model(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.prepareForOpen();
        QCOMPARE(model.rowCount(), 1);

        busy->setStatusRaw(NoteStatusRaw::pending); // the pipeline finishes it while the panel is open
        QVERIFY(store->save());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.processingCount(), 0);
        QCOMPARE(model.selectedNote()->title, QStringLiteral("Old")); // the selection did not move

        model.deleteNote(*model.selectedNote());
        QCOMPARE(model.rowCount(), 1);
        store.reset(); // reopen the file: the delete was saved
        auto reopened = NoteStore::open(dir.filePath(QStringLiteral("Notes.store")));
        QVERIFY(reopened);
        store = std::move(reopened).value();
        NoteStoreSource again(store.get());
        QCOMPARE(again.pendingNotes().value().size(), 1);
        QCOMPARE(again.pendingNotes().value().first().title, QStringLiteral("Busy"));
    }

    void closedStoreIsAnError()
    {
        NoteStoreSource source(store.get());
        store.reset();
        QVERIFY(!source.pendingNotes());
        QVERIFY(source.deleteNote(QUuid::createUuid()).has_value());
    }
};

QTEST_GUILESS_MAIN(NoteStoreSourceTest)
#include "NoteStoreSourceTest.moc"
