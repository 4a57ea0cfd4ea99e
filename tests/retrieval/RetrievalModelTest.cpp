#include "retrieval/RetrievalModel.h"

#include "FakeNoteSource.h"
#include "core/TimeFormat.h"
#include "notes/SearchText.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class RetrievalModelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeNoteSource> source;
    // Built on a raw pointer to the source, so the source has to outlive it.
    std::unique_ptr<RetrievalModel> model;
    // Listens to the model's signals during a test and checks that they agree with its rows, so it
    // must go before the model does.
    std::unique_ptr<QAbstractItemModelTester> tester;

    // Newest first, as the store returns them.
    void fill(const QList<RetrievalNote> &notes)
    {
        // Changes the fake alone. The model sees the notes at its next fetch, so fill() comes
        // before prepareForOpen().
        source->pending = notes;
    }
    QStringList titles() const
    {
        QStringList out;
        for (const auto &n : model->filteredNotes())
            out << n.title;
        return out;
    }
    QString selectedTitle() const
    {
        // Without a selection this gives an empty string, which lets tests compare against ""
        // instead of handling an optional.
        const auto n = model->selectedNote();
        return n ? n->title : QString();
    }
    void selectTitle(const QString &title)
    {
        // Looks among the filtered notes, so a title hidden by the current query leaves the
        // selection as it was.
        for (const auto &n : model->filteredNotes()) {
            if (n.title == title)
                model->setSelectedID(n.id);
        }
    }
    void standardNotes()
    {
        // The first argument acts as the note's age in minutes (relativeTimesRefresh expects 5 to
        // read as 300 seconds ago), so it has to rise down the list to keep newest first. The
        // third note has both a raw and a formatted text, which the filtering rows need to tell
        // the two apart.
        fill({
            FakeNoteSource::note(1, QStringLiteral("Buy a car"), QStringLiteral("a red one")),
            FakeNoteSource::note(2, QStringLiteral("Shopping list"), QStringLiteral("milk only")),
            FakeNoteSource::note(3, QStringLiteral("Été"), QStringLiteral("banana raw transcript"),
                                 QStringLiteral("Vacances à la plage"), QStringLiteral("fr")),
            FakeNoteSource::note(4, QStringLiteral("Meeting notes"), QStringLiteral("discuss budget")),
            FakeNoteSource::note(5, QStringLiteral("Buy groceries"), QStringLiteral("we need milk and eggs")),
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Expected strings such as "0:07 · French" are English, so the default locale is fixed
        // here instead of being taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // QtTest calls this before each data row as well as each plain test, so the fetch counter, the
    // injected errors and the open count start fresh.
    void init()
    {
        source = std::make_unique<FakeNoteSource>();
        model = std::make_unique<RetrievalModel>(source.get());
        // QtTest mode reports an inconsistent signal or index as a failure of the running test.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup()
    {
        // Dependents go first: the tester watches the model, and the model points at the source.
        tester.reset();
        model.reset();
        source.reset();
    }

    void filtering_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"Buy a car", "Shopping list", "Été", "Meeting notes", "Buy groceries"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("only spaces") << "   " << all;
        // Each word must occur somewhere in the note, in any order. "Buy groceries" has "buy" in
        // its title and "milk" in its text; "Shopping list" has milk but no "buy", and "Buy a car"
        // has no milk.
        QTest::newRow("tokens in title and text") << "  buy   milk " << QStringList{"Buy groceries"};
        QTest::newRow("tabs and newlines split") << "\tmilk\nbuy\n" << QStringList{"Buy groceries"};
        QTest::newRow("inside a word") << "mee" << QStringList{"Meeting notes"};
        QTest::newRow("case") << "SHOP" << QStringList{"Shopping list"};
        QTest::newRow("diacritics ignored in the note") << "ete" << QStringList{"Été"};
        QTest::newRow("diacritics ignored in the query") << "plagé" << QStringList{"Été"};
        // The query folds to a plain "e". "Shopping list" with "milk only" is the one note without
        // that letter, so it alone is missing.
        QTest::newRow("é finds e and E") << "é" << QStringList{"Buy a car", "Été", "Meeting notes", "Buy groceries"};
        QTest::newRow("formatted text searched") << "vacances" << QStringList{"Été"};
        // "banana" occurs in the raw text of "Été", but that note has a formatted text, and this
        // is what gets searched.
        QTest::newRow("raw text of a formatted note not searched") << "banana" << QStringList{};
        QTest::newRow("no match") << "zebra" << QStringList{};
        QTest::newRow("order kept") << "buy" << QStringList{"Buy a car", "Buy groceries"};
    }

    void filtering()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        standardNotes();
        // Opening loads the notes and clears the query, so setQuery() has to follow it.
        model->prepareForOpen();
        model->setQuery(query);
        QCOMPARE(titles(), expected);
        QCOMPARE(model->rowCount(), expected.size());
        // value(0) gives an empty string for an empty list, the same as selectedTitle() without a
        // selection, so one comparison covers the rows with no match too.
        QCOMPARE(selectedTitle(), expected.value(0));
    }

    void typingNarrowsThenWidens()
    {
        standardNotes();
        model->prepareForOpen();
        // One model runs through the whole sequence. Going from "mil bu" back to "mi" must bring
        // "Shopping list" back, and "me" must find a note that "mi" had dropped, so searching
        // within the previous result is valid only while the query gets stricter.
        const QList<QPair<QString, QStringList>> steps{
            {"m", {"Shopping list", "Meeting notes", "Buy groceries"}},
            {"mi", {"Shopping list", "Buy groceries"}},
            {"mil", {"Shopping list", "Buy groceries"}},
            {"mil buy", {"Buy groceries"}},
            {"mil bu", {"Buy groceries"}},
            {"mi", {"Shopping list", "Buy groceries"}},
            {"me", {"Meeting notes"}},
            {"", {"Buy a car", "Shopping list", "Été", "Meeting notes", "Buy groceries"}},
        };
        for (const auto &[query, expected] : steps) {
            model->setQuery(query);
            QCOMPARE(titles(), expected);
        }
    }

    void foldingFollowsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        QTest::newRow("sharp s") << "de_DE" << "Straße" << "strasse" << true;
        QTest::newRow("ligature") << "en_US" << "ﬁnal" << "fin" << true;
        QTest::newRow("full width") << "ja_JP" << "ＡＢＣ" << "abc" << true;
        QTest::newRow("turkish dotted capital") << "tr_TR" << "İstanbul" << "istanbul" << true;
        // Turkish lowercases "I" to "ı" and "İ" to "i", so this row and the one above depend on
        // folding with the row's locale.
        QTest::newRow("turkish dotless") << "tr_TR" << "ISPARTA" << "ısparta" << true;
        QTest::newRow("cjk") << "en_US" << "東京で会議" << "会議" << true;
        QTest::newRow("arabic") << "ar_EG" << "مرحبا بالعالم" << "العالم" << true;
        QTest::newRow("emoji") << "en_US" << "party 🎉 tonight" << "🎉" << true;
        // Containment runs one way: the longer query "cafes" is not found in "cafe", though the
        // reverse would match.
        QTest::newRow("different letters") << "en_US" << "cafe" << "cafes" << false;
    }

    void foldingFollowsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, matches);
        const QLocale l(locale);
        // Text and query have to be folded with the same locale, since containsAll() receives
        // strings that are already folded.
        QCOMPARE(SearchText::containsAll(SearchText::fold(text, l), {SearchText::fold(query, l)}), matches);
    }

    void openingResetsSearchAndSelectsNewest()
    {
        standardNotes();
        model->prepareForOpen();
        model->setQuery(QStringLiteral("buy"));
        // Moves to the second match, so that finding the first note selected after reopening
        // proves a reset.
        model->moveSelection(1);
        QCOMPARE(selectedTitle(), QStringLiteral("Buy groceries"));
        model->setVisible(false);
        // Created after the first opening, so the spy counts one signal while openCount() has
        // reached 2.
        QSignalSpy opens(model.get(), &RetrievalModel::openCountChanged);
        model->prepareForOpen();
        QCOMPARE(model->query(), QString());
        QCOMPARE(selectedTitle(), QStringLiteral("Buy a car"));
        QCOMPARE(model->openCount(), 2);
        QCOMPARE(opens.count(), 1);
        QVERIFY(model->isVisible());
    }

    void queryRule()
    {
        standardNotes();
        model->prepareForOpen();
        selectTitle(QStringLiteral("Meeting notes"));
        model->setQuery(QStringLiteral("milk"));
        // "Meeting notes" does not match "milk", so the selection falls to the first match.
        QCOMPARE(selectedTitle(), QStringLiteral("Shopping list"));
        model->moveSelection(1);
        QSignalSpy queries(model.get(), &RetrievalModel::queryChanged);
        QSignalSpy selections(model.get(), &RetrievalModel::selectedIDChanged);
        model->setQuery(QStringLiteral("milk")); // same value: nothing happens
        QCOMPARE(queries.count(), 0);
        QCOMPARE(selections.count(), 0);
        QCOMPARE(selectedTitle(), QStringLiteral("Buy groceries"));
        // "Buy groceries" is still listed once the query is cleared, yet the selection goes to the
        // top: a changed query selects the first match even if the old selection remains visible.
        model->setQuery(QString());
        QCOMPARE(selectedTitle(), QStringLiteral("Buy a car"));
        model->setQuery(QStringLiteral("nothing matches this"));
        QCOMPARE(model->selectedID(), std::nullopt);
        QCOMPARE(model->selectedNote(), std::nullopt);
        QCOMPARE(model->selectedRow(), -1);
    }

    void selectedNoteFallsBackToFirst()
    {
        standardNotes();
        model->prepareForOpen();
        // A fresh UUID belongs to no note in the list. The selected note and row must then both
        // resolve to the first entry, so that they agree with each other.
        model->setSelectedID(QUuid::createUuid());
        QCOMPARE(selectedTitle(), QStringLiteral("Buy a car"));
        QCOMPARE(model->selectedRow(), 0);
    }

    void moveSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("expected");
        // With rows 0 to 2, starting at 1, the first step reaches 2 and the second stays there.
        QTest::newRow("down twice from second stops at last") << 1 << QList<int>{1, 1} << 2;
        QTest::newRow("up three times from third stops at first") << 2 << QList<int>{-1, -1, -1} << 0;
        QTest::newRow("big step clamps") << 0 << QList<int>{50} << 2;
        // A missing selection is treated as row 0, so one step down lands on row 1, not on row 0.
        QTest::newRow("no selection counts as first") << -1 << QList<int>{1} << 1;
    }

    void moveSelection()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, steps);
        QFETCH(int, expected);
        fill({FakeNoteSource::note(1, "A", "a"), FakeNoteSource::note(2, "B", "b"), FakeNoteSource::note(3, "C", "c")});
        model->prepareForOpen();
        // Opening has already selected the first note, so the case without a selection has to
        // clear it explicitly.
        if (start < 0)
            model->setSelectedID(std::nullopt);
        else
            model->selectRow(start);
        for (int s : steps)
            model->moveSelection(s);
        QCOMPARE(model->selectedRow(), expected);
        // The row's own role must agree with selectedRow(), because the two are read separately.
        QCOMPARE(model->data(model->index(expected), RetrievalModel::IsSelectedRole).toBool(), true);
    }

    void moveOnEmptyListDoesNothing()
    {
        // No notes were filled in, so there is no row to clamp to and the move must not emit a
        // selection change.
        model->prepareForOpen();
        QSignalSpy selections(model.get(), &RetrievalModel::selectedIDChanged);
        model->moveSelection(1);
        QCOMPARE(selections.count(), 0);
    }

    void deleteSelectsNeighbour_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("second of three selects former third") << 3 << 1 << "C";
        // Deleting row 2 of A, B, C leaves rows 0 and 1, so the selection steps back to row 1,
        // "B". In the other rows with notes left, the position is kept and the following note
        // moves into it.
        QTest::newRow("last of three selects new last") << 3 << 2 << "B";
        QTest::newRow("first of three selects former second") << 3 << 0 << "B";
        QTest::newRow("only note leaves nothing") << 1 << 0 << "";
    }

    void deleteSelectsNeighbour()
    {
        QFETCH(int, count);
        QFETCH(int, deleted);
        QFETCH(QString, expected);
        const QStringList names{"A", "B", "C"};
        QList<RetrievalNote> notes;
        for (int i = 0; i < count; ++i)
            notes << FakeNoteSource::note(i + 1, names[i], names[i].toLower());
        fill(notes);
        model->prepareForOpen();
        model->selectRow(deleted);
        // Dereferencing is valid because selectRow() has just selected an existing row.
        model->deleteNote(*model->selectedNote());
        QCOMPARE(model->rowCount(), count - 1);
        QCOMPARE(selectedTitle(), expected);
        QCOMPARE(model->selectedID().has_value(), !expected.isEmpty());
    }

    void deleteOfNoteOutsideFilterUsesFirstPosition()
    {
        standardNotes();
        model->prepareForOpen();
        // Taken as a copy before the query is set, because afterwards this note is no longer among
        // the filtered ones.
        const RetrievalNote hidden = model->notes().at(3); // Meeting notes
        model->setQuery(QStringLiteral("buy"));
        model->moveSelection(1);
        model->deleteNote(hidden);
        QCOMPARE(model->pendingCount(), 4);
        // The deleted note has no position in the filtered list, so there is no neighbour to
        // choose. The selection goes to the first match although "Buy groceries" was selected and
        // still exists.
        QCOMPARE(selectedTitle(), QStringLiteral("Buy a car"));
    }

    void failedSaveAfterDeleteIsLoggedAndReloads()
    {
        standardNotes();
        source->saveError = QStringLiteral("disk full");
        model->prepareForOpen();
        // Has to be registered before the call that logs. The text is matched exactly, and the
        // test fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "Enregistrement impossible : disk full");
        model->deleteNote(*model->selectedNote());
        // The note stays gone from the model even though the save reported an error, and the next
        // one is selected.
        QCOMPARE(model->pendingCount(), 4);
        QCOMPARE(selectedTitle(), QStringLiteral("Shopping list"));
    }

    void failedFetchKeepsTheList()
    {
        standardNotes();
        source->processing = 2;
        model->prepareForOpen();
        selectTitle(QStringLiteral("Été"));
        // The source drops the selected note and its processing count, but the failing fetch must
        // keep both changes from reaching the model.
        source->pending.removeAt(2);
        source->fetchError = QStringLiteral("database is locked");
        source->processing = 0;
        QTest::ignoreMessage(QtWarningMsg, "Lecture des notes impossible : database is locked");
        model->reload();
        QCOMPARE(model->pendingCount(), 5);
        QCOMPARE(model->processingCount(), 2); // step 2 skipped
        QCOMPARE(selectedTitle(), QStringLiteral("Été"));

        source->fetchError.clear();
        // Now the fetch works and the count fails. The note list is updated to 4 while the
        // processing count keeps its old value 2, so the two steps fail independently once the
        // first has passed.
        source->countError = QStringLiteral("disk I/O error");
        QTest::ignoreMessage(QtWarningMsg, "Lecture des notes impossible : disk I/O error");
        model->reload();
        QCOMPARE(model->pendingCount(), 4);
        QCOMPARE(model->processingCount(), 2);
        QCOMPARE(selectedTitle(), QStringLiteral("Buy a car")); // selected note left: first
    }

    void unchangedReloadTouchesNothing()
    {
        standardNotes();
        source->processing = 1;
        model->prepareForOpen();
        QSignalSpy notes(model.get(), &RetrievalModel::notesChanged);
        QSignalSpy counts(model.get(), &RetrievalModel::processingCountChanged);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
        source->save();
        // One fetch came from opening and one from save(). This shows that the reload really ran,
        // so the zero signals below are not the result of an ignored save.
        QCOMPARE(source->fetches, 2);
        QCOMPARE(notes.count() + counts.count() + resets.count() + inserts.count() + removes.count() + changes.count(), 0);
    }

    void noteFinishingWhileOpenJoinsInPlace()
    {
        fill({FakeNoteSource::note(1, "A", "a"), FakeNoteSource::note(5, "C", "c")});
        source->processing = 1;
        model->prepareForOpen();
        selectTitle(QStringLiteral("C"));
        QSignalSpy inserts(model.get(), &QAbstractItemModel::rowsInserted);
        // Goes between ages 1 and 5, so the model has to insert at row 1 instead of appending.
        source->pending.insert(1, FakeNoteSource::note(3, "B", "b"));
        source->processing = 0;
        source->save();
        QCOMPARE(titles(), (QStringList{"A", "B", "C"}));
        QCOMPARE(model->processingCount(), 0);
        QCOMPARE(selectedTitle(), QStringLiteral("C"));
        // Exactly one insertion, and no reset. Argument 1 of rowsInserted is the first new row.
        // "C" moves from row 1 to row 2 and stays selected, so the selection follows the note and
        // not the row number.
        QCOMPARE(inserts.count(), 1);
        QCOMPARE(inserts.first().at(1).toInt(), 1);

        source->pending.removeLast(); // the selected note leaves (deleted from the tray window)
        source->save();
        // When the selected note vanishes through a reload the first note is chosen, unlike
        // deleteNote(), which would pick the neighbour "B".
        QCOMPARE(selectedTitle(), QStringLiteral("A"));
    }

    void savesWhileClosedAreIgnored()
    {
        fill({FakeNoteSource::note(1, "A", "a")});
        model->prepareForOpen();
        model->setVisible(false);
        const int before = source->fetches;
        source->pending.prepend(FakeNoteSource::note(0, "New", "n"));
        source->save();
        // A hidden model must not even query the source; the new note is left for the next
        // opening.
        QCOMPARE(source->fetches, before);
        QCOMPARE(model->pendingCount(), 1);
    }

    void changedNoteContentUpdatesItsRow()
    {
        fill({FakeNoteSource::note(1, "A", "a")});
        model->prepareForOpen();
        QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy preview(model.get(), &RetrievalModel::selectedNoteChanged);
        source->pending[0].formattedText = QStringLiteral("formatted");
        source->save();
        QCOMPARE(changes.count(), 1);
        // The selected note keeps its id, so the preview needs a signal of its own to learn that
        // the content changed.
        QCOMPARE(preview.count(), 1);
        QCOMPARE(model->selectedNoteMap().value("displayText").toString(), QStringLiteral("formatted"));
    }

    void detailsLine_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short with language") << 7.4 << "fr" << "0:07 · French";
        // 750 seconds are 12 × 60 + 30, giving "12:30". An empty language code drops the separator
        // as well, as does the unknown code in the next row.
        QTest::newRow("long") << 750.0 << "" << "12:30";
        QTest::newRow("unknown code") << 61.0 << "qq" << "1:01";
        // A negative length is shown as zero.
        QTest::newRow("negative length") << -3.0 << "" << "0:00";
    }

    void detailsLine()
    {
        QFETCH(double, seconds);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        RetrievalNote n = FakeNoteSource::note(0, "t", "r", {}, code);
        n.audioDuration = seconds;
        QCOMPARE(RetrievalModel::detailsLine(n), expected);
    }

    void relativeTimesRefresh()
    {
        fill({FakeNoteSource::note(5, "A", "a")});
        QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
        // The clock captures now by reference, so advancing the variable below also advances the
        // model's time.
        model->setClock([&now] { return now; });
        model->prepareForOpen();
        const auto role = RetrievalModel::RelativeTimeRole;
        QCOMPARE(model->data(model->index(0), role).toString(), TimeFormat::relative(now.addSecs(-300), now));
        // 300 seconds are 5 minutes. Checking for the digit keeps the test from relying on
        // TimeFormat alone for its expected value.
        QVERIFY(model->data(model->index(0), role).toString().contains(QLatin1String("5")));
        QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
        now = now.addSecs(60);
        model->refreshRelativeTimes();
        // Time passing emits nothing by itself; refreshRelativeTimes() announces the change, and
        // 360 seconds then read as 6 minutes.
        QCOMPARE(changes.count(), 1);
        QVERIFY(model->data(model->index(0), role).toString().contains(QLatin1String("6")));
    }

    // The list follows its finest unit: a note seconds old is looked at again within a second,
    // so neither "8 sec. ago" 75 s later nor "38 sec. ago" for a 92 s old note can stay up.
    void relativeTimesFollowTheClock_data()
    {
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<int>("advanceMs");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("seconds tick") << 8300 << 1000 << "8 sec. ago"
                                      << "9 sec. ago";
        QTest::newRow("seconds become a minute") << 8300 << 75000 << "8 sec. ago"
                                                 << "1 min. ago";
        QTest::newRow("92 s old") << 38000 << 54000 << "38 sec. ago"
                                  << "1 min. ago";
        QTest::newRow("minutes") << 150000 << 30000 << "2 min. ago"
                                 << "3 min. ago";
    }
    void relativeTimesFollowTheClock()
    {
        QFETCH(int, ageMs);
        QFETCH(int, advanceMs);
        QFETCH(QString, before);
        QFETCH(QString, after);
        RetrievalNote n = FakeNoteSource::note(0, "A", "a");
        QDateTime now = n.createdAt.addMSecs(ageMs);
        fill({n});
        model->setClock([&now] { return now; });
        model->prepareForOpen();
        const auto text = [this] {
            return model->data(model->index(0), RetrievalModel::RelativeTimeRole)
                .toString()
                .replace(QChar(0x202F), u' ')
                .replace(QChar(0xA0), u' ');
        };
        QCOMPARE(text(), before);
        // Each refresh lands after a change and never skips past the next one.
        const QDateTime target = now.addMSecs(advanceMs);
        QString last = text();
        int refreshes = 0;
        while (now < target) {
            const auto wait = model->untilRelativeTimesChange();
            QVERIFY(wait.count() > 0 && wait.count() <= 60050);
            now = std::min(target, now.addMSecs(wait.count()));
            model->refreshRelativeTimes();
            const QString shown = text();
            QVERIFY2(
                now == target || shown != last,
                qPrintable(QStringLiteral("woke at %1 ms for nothing: %2").arg(n.createdAt.msecsTo(now)).arg(shown)));
            last = shown;
            ++refreshes;
        }
        QCOMPARE(text(), after);
        QVERIFY(refreshes >= 1);
    }

    void untilRelativeChange_data()
    {
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<int>("expected");
        QTest::newRow("8.3 s: the rest of the second") << 8300 << 750;
        QTest::newRow("59.9 s: the minute") << 59900 << 150;
        QTest::newRow("92 s: the next whole minute of age") << 92000 << 28050;
        QTest::newRow("2 h: a minute at most") << 7200000 << 60000;
        QTest::newRow("2.5 s ahead (clock set back)") << -2500 << 550;
    }
    void untilRelativeChange()
    {
        QFETCH(int, ageMs);
        QFETCH(int, expected);
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
        QCOMPARE(TimeFormat::untilRelativeChange(now.addMSecs(-ageMs), now).count(), expected);
    }

    // A list of notes also wakes at the start of each minute, whatever its rows.
    void untilRelativeChangeOfAList()
    {
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0, 40));
        RetrievalNote old = FakeNoteSource::note(0, "old", "o");
        old.createdAt = now.addSecs(-3 * 3600 - 10);
        RetrievalNote fresh = old;
        fresh.createdAt = now.addMSecs(-4200);
        QCOMPARE(TimeFormat::untilRelativeChange(QList<RetrievalNote>{old}, now).count(), 20050);
        QCOMPARE(TimeFormat::untilRelativeChange(QList<RetrievalNote>{old, fresh}, now).count(), 850);
        QCOMPARE(TimeFormat::untilRelativeChange(QList<RetrievalNote>{}, now).count(), 20050);
    }

    void relativeTimeUnits_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seconds") << qint64(20) << "en_US" << "20 sec. ago";
        // 150 seconds are two and a half minutes, cut down to 2 and not rounded up.
        QTest::newRow("minutes") << qint64(150) << "en_US" << "2 min. ago";
        QTest::newRow("hours") << qint64(3 * 3600) << "en_US" << "3 hr. ago";
        QTest::newRow("days") << qint64(2 * 86400) << "en_US" << "2 days ago";
        QTest::newRow("french") << qint64(300) << "fr_FR" << "il y a 5 min";
    }

    void relativeTimeUnits()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
        // Locale data may put no-break spaces (U+00A0, U+202F) between number and unit. They
        // become plain spaces so the expected strings can be typed normally.
        QCOMPARE(TimeFormat::relative(now.addSecs(-secondsAgo), now, QLocale(locale)).replace(QChar(0x202F), ' ').replace(QChar(0xA0), ' '),
                 expected);
    }

    void untilNextMinute_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("expected");
        // The result is the time left in the minute plus 50 ms, so a timer fires just after the
        // change. Exactly on the minute the wait is a full one: 60000 + 50. At 30.5 seconds it is
        // 29500 + 50, and at the last millisecond 1 + 50.
        QTest::newRow("on the minute") << QTime(12, 0, 0, 0) << 60050;
        QTest::newRow("half way") << QTime(12, 0, 30, 500) << 29550;
        QTest::newRow("last millisecond") << QTime(12, 0, 59, 999) << 51;
    }

    void untilNextMinute()
    {
        QFETCH(QTime, now);
        QFETCH(int, expected);
        QCOMPARE(TimeFormat::untilNextMinute(now).count(), expected);
    }

    void badInputStaysSearchable()
    {
        // The 18-character phrase repeats 58254 times, about a million characters, with the
        // searched word at the very end, so a search that stopped early would miss it.
        const QString huge = QString(QStringLiteral("lorem ipsum dolor ")).repeated(1024 * 1024 / 18) + QStringLiteral("needle");
        const QString word = QString(5000, QLatin1Char('x'));
        fill({FakeNoteSource::note(1, word, QStringLiteral("short")),
              FakeNoteSource::note(2, QStringLiteral("Big"), huge),
              FakeNoteSource::note(3, QStringLiteral("שלום עולם"), QStringLiteral("מה שלומך")),
              FakeNoteSource::note(4, QStringLiteral("会議のメモ 🎉"), QStringLiteral("明日の会議"))});
        model->prepareForOpen();
        model->setQuery(QStringLiteral("needle"));
        QCOMPARE(titles(), QStringList{"Big"});
        model->setQuery(QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
        QCOMPARE(titles(), QStringList{word});
        model->setQuery(QStringLiteral("עולם"));
        QCOMPARE(titles(), QStringList{"שלום עולם"});
        // The two words stand in the opposite order in the title, and "会議" is part of a longer run
        // without spaces.
        model->setQuery(QStringLiteral("🎉 会議"));
        QCOMPARE(titles(), QStringList{"会議のメモ 🎉"});
    }
};

// The model needs no display, so a core application is enough.
QTEST_GUILESS_MAIN(RetrievalModelTest)
#include "RetrievalModelTest.moc"
