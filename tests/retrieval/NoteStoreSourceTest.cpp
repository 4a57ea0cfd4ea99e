/*
 * Checks RetrievalModel and NoteStoreSource against a real store file instead of a fake. Each test
 * gets a fresh file through init(), adds notes to the shared context and saves them, then reads
 * them back through the source or a model on top of it. Saving matters: the model is expected to
 * follow the store through its saves.
 */
#include "notes/NoteContext.h"
#include "retrieval/NoteStoreSource.h"
#include "retrieval/RetrievalModel.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

// The retrieval model over a real SQLite store file, through the store's own context.
class NoteStoreSourceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<NoteContext> context;

    // Adds an unsaved note to the context. The returned pointer lets a test change the note later;
    // the raw text is derived from the title, so "Old" gives "old raw".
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
        context->insert(n);
        return n;
    }

private Q_SLOTS:
    void init()
    {
        auto opened = NoteContext::open(dir.filePath(QStringLiteral("Notes.store")));
        QVERIFY(opened);
        context = std::move(opened).value();
    }
    void cleanup()
    {
        // The store is closed before its file is removed, so the next test starts empty.
        context.reset();
        QFile::remove(dir.filePath(QStringLiteral("Notes.store")));
    }

    void listsPendingOnlyNewestFirst()
    {
        // The notes go in out of time order and with one of each other status, so both the sorting
        // and the filter are put to work.
        add(5, QStringLiteral("Old"), NoteStatusRaw::pending, QStringLiteral("formatted old"));
        add(1, QStringLiteral("New"), NoteStatusRaw::pending);
        add(2, QStringLiteral("Busy"), NoteStatusRaw::processing);
        add(3, QStringLiteral("Used"), NoteStatusRaw::used);
        add(4, QStringLiteral("Broken"), NoteStatusRaw::failed);
        QVERIFY(context->save());
        NoteStoreSource source(context.get());
        RetrievalModel model(&source);
        // Checks the model's signals and indexes on every change and reports a breach as a test
        // failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.prepareForOpen();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.filteredNotes().at(0).title, QStringLiteral("New"));
        // The formatted text wins over the raw one when a note has both.
        QCOMPARE(model.filteredNotes().at(1).displayText(), QStringLiteral("formatted old"));
        QCOMPARE(model.processingCount(), 1);
    }

    void finishingAndDeletingGoThroughTheStore()
    {
        add(5, QStringLiteral("Old"), NoteStatusRaw::pending);
        VoiceNote *busy = add(2, QStringLiteral("Busy"), NoteStatusRaw::processing);
        QVERIFY(context->save());
        NoteStoreSource source(context.get());
        RetrievalModel model(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.prepareForOpen();
        QCOMPARE(model.rowCount(), 1);

        busy->setStatusRaw(NoteStatusRaw::pending); // the pipeline finishes it while the panel is open
        QVERIFY(context->save());
        // Nothing reloads the model here; the save alone has to bring the new row in.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.processingCount(), 0);
        // Busy is newer, two minutes against five, so it enters above Old. The selection must
        // follow the note and not the row number.
        QCOMPARE(model.selectedNote()->title, QStringLiteral("Old")); // the selection did not move

        model.deleteNote(*model.selectedNote());
        QCOMPARE(model.rowCount(), 1);
        context.reset(); // reopen the file: the delete was saved
        auto reopened = NoteContext::open(dir.filePath(QStringLiteral("Notes.store")));
        QVERIFY(reopened);
        context = std::move(reopened).value();
        NoteStoreSource again(context.get());
        QCOMPARE(again.pendingNotes().value().size(), 1);
        QCOMPARE(again.pendingNotes().value().first().title, QStringLiteral("Busy"));
    }

    void closedStoreIsAnError()
    {
        // The source outlives its context here and has to answer with errors instead of touching
        // the closed store.
        NoteStoreSource source(context.get());
        context.reset();
        QVERIFY(!source.pendingNotes());
        QVERIFY(source.deleteNote(QUuid::createUuid()).has_value());
    }
};

QTEST_GUILESS_MAIN(NoteStoreSourceTest)
#include "NoteStoreSourceTest.moc"
