#include "tray/TrayController.h"

#include "../retrieval/FakeNoteSource.h"
#include "QuickItems.h"
#include "WindowActivation.h"
#include "components/FloatingPanel.h"
#include "core/TimeFormat.h"
#include "tray/TrayIcon.h"
#include "tray/TrayStatusIcon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

class TrayControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeNoteSource> source;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<TrayController> tray;

    QQuickItem *find(const char *name) { return tray->window()->contentRoot()->findChild<QQuickItem *>(name); }
    bool onX() const { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    void fillNotes(int count)
    {
        source->pending.clear();
        for (int i = 0; i < count; ++i)
            source->pending << FakeNoteSource::note(i + 1, QStringLiteral("Note %1").arg(i + 1),
                                                    QStringLiteral("raw %1").arg(i + 1),
                                                    i == 0 ? QStringLiteral("formatted 1") : QString());
        source->save();
    }

private Q_SLOTS:
    // Percent and time texts follow the default locale, so it is fixed here for expected strings
    // such as "Downloading 42%".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        source = std::make_unique<FakeNoteSource>();
        appState = std::make_unique<AppState>();
        tray = std::make_unique<TrayController>(source.get(), appState.get());
    }
    void cleanup()
    {
        // The controller was given plain pointers to the other two, so it goes first. A test may
        // already have reset it; a second reset() does nothing.
        tray.reset();
        appState.reset();
        source.reset();
    }

    void statusChip_data()
    {
        using State = ModelState::Kind;
        using Tint = TrayController::StatusTint;
        QTest::addColumn<bool>("recording");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Tint>("tint");
        QTest::addColumn<bool>("needsModel");
        QTest::newRow("recording wins") << true << State::Failed << true << "Recording" << Tint::Red << true;
        QTest::newRow("downloading") << false << State::Downloading << false << "Downloading 42%" << Tint::Blue
                                     << false;
        QTest::newRow("failed") << false << State::Failed << true << "Model unavailable" << Tint::Orange << true;
        QTest::newRow("idle, installed") << false << State::Idle << true << "Setting up" << Tint::Secondary << false;
        QTest::newRow("idle, no model") << false << State::Idle << false << "No speech model" << Tint::Orange << true;
        QTest::newRow("loading") << false << State::Loading << true << "Optimizing…" << Tint::Blue << false;
        QTest::newRow("ready") << false << State::Ready << true << "Ready · works offline" << Tint::Green << false;
    }

    void statusChip()
    {
        QFETCH(bool, recording);
        QFETCH(ModelState::Kind, state);
        QFETCH(bool, installed);
        QFETCH(QString, text);
        QFETCH(TrayController::StatusTint, tint);
        QFETCH(bool, needsModel);
        tray->setSelectedModelInstalled(installed);
        appState->setRecording(recording);
        tray->setModelProgress(0.42);
        tray->setModelState(state);
        QCOMPARE(tray->statusText(), text);
        QCOMPARE(tray->statusTint(), tint);
        QCOMPARE(tray->needsModel(), needsModel);
    }

    void percentFollowsTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QString s = TrayController::percentText(0.42);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave French set for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // French puts a no-break space before the percent sign, narrow or full width depending on
        // the locale data; both become a plain space.
        s.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' '));
        QCOMPARE(s, QStringLiteral("42 %"));
    }

    void settersNotifyOnlyOnChange()
    {
        QSignalSpy status(tray.get(), &TrayController::statusChanged);
        QSignalSpy version(tray.get(), &TrayController::pendingVersionChanged);
        tray->setModelState(ModelState::Kind::Ready);
        tray->setModelState(ModelState::Kind::Ready);
        tray->setPendingVersion(QStringLiteral("1.2"));
        tray->setPendingVersion(QStringLiteral("1.2"));
        QCOMPARE(status.count(), 1);
        QCOMPARE(version.count(), 1);
    }

    // The count covers all waiting notes, while the list stops at five and keeps the source's
    // order.
    void fiveNewestOfSeven()
    {
        fillNotes(7);
        QCOMPARE(tray->pendingCount(), 7);
        QCOMPARE(tray->recentNotes().size(), 5);
        QCOMPARE(tray->recentNotes().first().toMap().value("title").toString(), QStringLiteral("Note 1"));
        QCOMPARE(tray->recentNotes().last().toMap().value("title").toString(), QStringLiteral("Note 5"));
        QSignalSpy notes(tray.get(), &TrayController::notesChanged);
        source->save(); // unrelated save: nothing changes
        QCOMPARE(notes.count(), 0);
    }

    void relativeTimesFollowTheClock()
    {
        QDateTime now(QDate(2025, 3, 1), QTime(12, 0, 10));
        // The lambda captures now by reference, so assigning to now later moves the controller's
        // clock.
        tray->setClock([&now] { return now; });
        fillNotes(2); // 1 and 2 minutes before 12:00
        const auto timeOf = [this](int row) {
            return tray->recentNotes().at(row).toMap().value("relativeTime").toString();
        };
        QCOMPARE(timeOf(0), TimeFormat::relative(now.addSecs(-70), now));
        QSignalSpy notes(tray.get(), &TrayController::notesChanged);
        now = now.addSecs(20); // same minute: the texts are unchanged, nothing is sent
        tray->refreshRelativeTimes();
        QCOMPARE(notes.count(), 0);
        // Note 1 dates from 11:59:00 and note 2 from 11:58:00, so at 12:05:00 they are 360 and 420
        // seconds old. Both texts change, yet one signal covers them.
        now = QDateTime(QDate(2025, 3, 1), QTime(12, 5, 0));
        tray->refreshRelativeTimes();
        QCOMPARE(notes.count(), 1);
        QCOMPARE(timeOf(0), TimeFormat::relative(now.addSecs(-360), now));
        QCOMPARE(timeOf(1), TimeFormat::relative(now.addSecs(-420), now));
        QCOMPARE(tray->recentNotes().size(), 2);
    }

    void timesRefreshOnlyWhileOpen()
    {
        if (!onX())
            QSKIP("needs the X server of scripts/test");
        QVERIFY(!tray->isRefreshingTimes());
        tray->show();
        QVERIFY(tray->isRefreshingTimes());
        tray->hide();
        QVERIFY(!tray->isRefreshingTimes());
        // The second opening shows that refreshing starts again after a stop.
        tray->show();
        QVERIFY(tray->isRefreshingTimes());
        tray->window()->hide(); // closed by other means than hide()
        QVERIFY(!tray->isRefreshingTimes());
    }

    void copyMarksTheRowThenClears()
    {
        fillNotes(2);
        const QString first = tray->recentNotes().at(0).toMap().value("noteId").toString();
        const QString second = tray->recentNotes().at(1).toMap().value("noteId").toString();
        // Formatted text is preferred; a note without it is copied as raw text. Marks are listed
        // in click order.
        tray->copy(first);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("formatted 1"));
        tray->copy(second);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("raw 2")); // never the title
        QCOMPARE(tray->justCopied(), (QStringList{first, second}));
        // Replaces the earlier copy, so the text checked next can only come from the new call.
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        tray->copy(first); // a second click copies again
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("formatted 1"));
        QTRY_VERIFY_WITH_TIMEOUT(tray->justCopied().isEmpty(), 5000);
        QCOMPARE(source->pending.size(), 2); // the notes are not changed
    }

    void copyMarkOfDestroyedControllerIsDropped()
    {
        fillNotes(1);
        tray->copy(tray->recentNotes().at(0).toMap().value("noteId").toString());
        tray.reset();
        // This wait must outlast the mark's timer: if the mark is made to last longer, lengthen it
        // too, or the test ends before the timer fires.
        QTest::qWait(1400); // the timer wakes and finds no owner
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("expected");
        // The window is 340 by 400 and keeps a gap of 6. Centred on the icon, x is 1000 + 12 - 170
        // = 842; y is 24 + 6 = 30 below it, or 1056 - 400 - 6 = 650 above it. At the right edge,
        // 1910 - 170 = 1740 is held to 1920 - 340 - 6 = 1574.
        QTest::newRow("icon in a top panel: below it") << QRect(1000, 0, 24, 24) << QPoint() << QPoint(842, 30);
        QTest::newRow("icon in a bottom panel: above it") << QRect(1000, 1056, 24, 24) << QPoint() << QPoint(842, 650);
        QTest::newRow("icon at the right edge: kept on screen")
            << QRect(1900, 0, 20, 24) << QPoint() << QPoint(1574, 30);
        // A null rectangle means the icon's place is unknown. Only the pointer's x counts, 300 -
        // 170 = 130; y is the top gap.
        QTest::newRow("no icon geometry: near the pointer at the top") << QRect() << QPoint(300, 700) << QPoint(130, 6);
    }

    void placement()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, expected);
        QCOMPARE(TrayController::placement(icon, pointer, QRect(0, 0, 1920, 1080), QSize(340, 400)), expected);
    }

    void iconStates_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("recording even with jobs") << true << 2 << "mic.fill";
        QTest::newRow("jobs") << false << 1 << "waveform";
        QTest::newRow("idle") << false << 0 << "sparkle";
    }

    void iconStates()
    {
        QFETCH(bool, recording);
        QFETCH(int, jobs);
        QFETCH(QString, symbol);
        QCOMPARE(TrayIcon::symbolFor(recording, jobs), symbol);
        QVERIFY(!TrayIcon::iconFor(recording, jobs).isNull());
        // An icon can be non-null and still draw nothing, so a pixmap is asked for too.
        QVERIFY(!TrayIcon::iconFor(recording, jobs).pixmap(22).isNull());
    }

    void windowShowsItsParts()
    {
        if (!onX())
            QSKIP("needs the X server of scripts/test");
        tray->show();
        QVERIFY(activateForTest(tray->window()));
        QCOMPARE(tray->window()->width(), 340);
        QVERIFY(find("emptyNotes")->isVisible());
        QVERIFY(!find("waitingCaption")->isVisible());
        QVERIFY(!find("updateBanner")->isVisible());
        // Baseline for the checks below: the window grows for an extra row and must return to
        // exactly this height. Layout settles in the event loop, hence the QTRY macros.
        const int heightWithout = tray->window()->height();
        tray->setPendingVersion(QStringLiteral("1.4.0"));
        QTRY_VERIFY(tray->window()->height() > heightWithout);
        QVERIFY(find("updateBanner")->isVisible());
        tray->setPendingVersion(QString());
        QTRY_COMPARE(tray->window()->height(), heightWithout); // no gap is left
        // Notes that cannot be saved are said until a save works again.
        QVERIFY(!find("storeProblemRow")->isVisible());
        tray->setStoreFailure(QStringLiteral("database or disk is full"));
        QTRY_VERIFY(find("storeProblemRow")->isVisible());
        QCOMPARE(find("storeProblem")->property("text").toString(),
                 QStringLiteral("Fenniks are not being saved: database or disk is full. Orvanta keeps them and "
                                "tries again."));
        QTRY_VERIFY(tray->window()->height() > heightWithout);
        // With the second argument set, the text has to name the repair command.
        tray->setStoreFailure(QStringLiteral("database disk image is malformed"), true);
        QTRY_VERIFY(find("storeProblem")->property("text").toString().contains(QLatin1String("orvanta notes repair")));
        tray->setStoreFailure(QString());
        QTRY_VERIFY(!find("storeProblemRow")->isVisible());
        QTRY_COMPARE(tray->window()->height(), heightWithout);
        // Angle brackets in a shortcut must arrive escaped, or a text item that renders markup
        // would read the key name as a tag.
        tray->setCaptureShortcutText(QStringLiteral("Ctrl+Alt+<S>"));
        QVERIFY(find("captureText")->property("text").toString().contains(QLatin1String("&lt;S&gt;")));
        // A failed model swaps the shortcut hint for the retry item.
        tray->setModelState(ModelState::Kind::Failed);
        QVERIFY(find("tryAgain")->isVisible());
        QVERIFY(!find("captureText")->isVisible());
    }

    // A desktop without tray icons: an ordinary window that stays open when another takes the
    // keyboard and says how to get the tray; once a tray appears, the drop-down again.
    void withoutTrayTheWindowStays()
    {
        if (!onX())
            QSKIP("needs the X server and window manager of scripts/test");
        QSignalSpy changed(tray.get(), &TrayController::trayMissingChanged);
        tray->setTrayMissing(true);
        tray->setTrayMissing(true);
        QCOMPARE(changed.count(), 1);
        tray->show();
        QVERIFY(activateForTest(tray->window()));
        QCOMPARE(tray->window()->type(), Qt::Window);
        QVERIFY(!(tray->window()->flags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)));
        QVERIFY(find("trayMissingNote")->isVisible());
        QVERIFY(find("trayMissingText")->property("text").toString().contains(QLatin1String("AppIndicator")));
        QVERIFY(tray->window()->color().alpha() == 255);

        QWindow other;
        other.resize(200, 100);
        other.show();
        QVERIFY(activateForTest(&other));
        QTest::qWait(300);
        QVERIFY(tray->isVisible());
        // Shown again (a second launch), it stays where it was.
        const QPoint where = tray->window()->position();
        tray->hide();
        tray->show();
        QCOMPARE(tray->window()->position(), where);

        // The tray is back: the icon stands for the window again.
        tray->setTrayMissing(false);
        QVERIFY(!tray->isVisible());
        QCOMPARE(tray->window()->type(), Qt::Tool);
        QVERIFY(tray->window()->flags() & Qt::FramelessWindowHint);
        QCOMPARE(tray->window()->color().alpha(), 0);
        tray->show();
        QVERIFY(activateForTest(tray->window()));
        QVERIFY(!find("trayMissingNote")->isVisible());
        QVERIFY(activateForTest(&other));
        QTRY_VERIFY(!tray->isVisible()); // a click elsewhere closes the drop-down
    }

    void clickOnRowCopies()
    {
        if (!onX())
            QSKIP("needs the X server of scripts/test");
        fillNotes(7);
        tray->show();
        QVERIFY(activateForTest(tray->window()));
        QCOMPARE(find("waitingCaption")->property("text").toString(), QStringLiteral("Waiting · 7"));
        QList<QQuickItem *> rows = QuickItems::findAll(tray->window()->contentRoot(), QStringLiteral("noteRow"));
        QCOMPARE(rows.size(), 5);
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QQuickItem *row = rows.at(1);
        QTest::mouseClick(tray->window(), Qt::LeftButton, {}, QuickItems::centre(row));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("raw 2"));
        QVERIFY(tray->window()->isVisible()); // the window stays open
        const QList<QQuickItem *> marks = QuickItems::findAll(row, QStringLiteral("copiedMark"));
        QCOMPARE(marks.size(), 1);
        QVERIFY(marks.first()->isVisible());
        QWindow other;
        other.setGeometry(40, 40, 100, 100);
        other.show();
        other.requestActivate();
        QTRY_VERIFY(!tray->window()->isVisible());
    }

    void badInputIsCut()
    {
        source->pending = {FakeNoteSource::note(1, QString(5000, QLatin1Char('W')),
                                                QString(QStringLiteral("lorem ")).repeated(200000))};
        source->save();
        QVERIFY(tray->recentNotes().first().toMap().value("line").toString().size() <= 300);
        if (!onX())
            return;
        tray->show();
        QVERIFY(activateForTest(tray->window()));
        QCOMPARE(tray->window()->width(), 340);
    }
    void toolTip_data()
    {
        using State = ModelState::Kind;
        QTest::addColumn<bool>("recording");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("tip");
        QTest::newRow("recording first") << true << 2 << State::Failed << "Orvanta · Recording";
        QTest::newRow("transcribing one") << false << 1 << State::Ready << "Orvanta · Transcribing a fennik";
        QTest::newRow("transcribing three") << false << 3 << State::Ready << "Orvanta · Transcribing 3 fenniks";
        QTest::newRow("downloading") << false << 0 << State::Downloading
                                     << "Orvanta · Downloading the speech model (42%)";
        QTest::newRow("failed") << false << 0 << State::Failed << "Orvanta · The speech model couldn't load";
        QTest::newRow("loading") << false << 0 << State::Loading << "Orvanta · Loading the speech model…";
        QTest::newRow("ready") << false << 0 << State::Ready << "Orvanta · Ready";
    }
    void toolTip()
    {
        QFETCH(bool, recording);
        QFETCH(int, jobs);
        QFETCH(ModelState::Kind, state);
        QFETCH(QString, tip);
        appState->setRecording(recording);
        appState->setPendingJobs(jobs);
        TrayStatusIcon icon(appState.get());
        icon.setModelState(state, 0.42);
        QCOMPARE(icon.toolTip(), tip);
        icon.setProblem(QStringLiteral("The shortcut is taken."));
        QCOMPARE(icon.toolTip(), tip + QStringLiteral("\nThe shortcut is taken."));
    }

    // Without a model the window says that dictation needs one, and offers the ways to get one.
    void windowSaysDictationNeedsAModel()
    {
        if (!onX())
            QSKIP("needs the X server of scripts/test");
        tray->setModelState(ModelState::Kind::Idle);
        tray->show();
        QVERIFY(activateForTest(tray->window()));
        QTRY_VERIFY(find("needsModel")->isVisible());
        QVERIFY(!find("captureText")->isVisible());
        QVERIFY(find("trayModelStatus")->isVisible());
        const QList<QQuickItem *> files =
            QuickItems::findAll(tray->window()->contentRoot(), QStringLiteral("useModelFile"));
        QVERIFY(std::any_of(files.begin(), files.end(), [](QQuickItem *i) { return i->isVisible(); }));
        tray->setModelState(ModelState::Kind::Ready);
        QTRY_VERIFY(find("captureText")->isVisible());
        QVERIFY(!find("needsModel")->isVisible());
        QVERIFY(!find("trayModelStatus")->isVisible());
    }
};

// The clipboard, pixmaps and windows need a GUI application object, so the guiless main will not
// do.
QTEST_MAIN(TrayControllerTest)
#include "TrayControllerTest.moc"
