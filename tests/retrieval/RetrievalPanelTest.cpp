#include "FakeNoteSource.h"
#include "QuickItems.h"
#include "WindowActivation.h"
#include "components/FloatingPanel.h"
#include "components/ScreenUnderMouse.h"
#include "core/Settings.h"
#include "hud/HudDouble.h"
#include "platform/NullPasteBackend.h"
#include "platform/PasteTargetProcess.h"
#include "retrieval/RetrievalPanelController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// The panel for real: an X server with a window manager, QTest key events into the window.
class RetrievalPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeNoteSource> source;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<HudDouble> hud;
    // Built on raw pointers to the three objects above, so it is created last and destroyed first.
    std::unique_ptr<RetrievalPanelController> controller;

    RetrievalModel *model() { return controller->model(); }
    QWindow *window() { return controller->panel(); }
    // Searches the scene by objectName and gives null when nothing matches, so the names used in
    // the tests must equal those set in the panel's scene.
    QQuickItem *find(const char *name) { return controller->panel()->contentRoot()->findChild<QQuickItem *>(name); }

    void open()
    {
        controller->show();
        // Showing alone is not enough: the panel has to be active, because it closes when it loses
        // the focus.
        QVERIFY(activateForTest(window()));
    }
    void typeText(const QString &text)
    {
        // Sends one key click per character, so the query grows letter by letter as in real
        // typing. toLatin1() limits this helper to Latin-1 text.
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    QString selectedTitle() const
    {
        // model() is not const; the cast lets this const helper read from it and nothing is
        // changed.
        const auto n = const_cast<RetrievalPanelTest *>(this)->model()->selectedNote();
        return n ? n->title : QString();
    }
    void threeNotes()
    {
        // Just the first note has a formatted text, so the copy rows can tell which text is taken:
        // the formatted one for row 0, the raw one for rows 1 and 2.
        source->pending = {
            FakeNoteSource::note(1, QStringLiteral("Call Anna"), QStringLiteral("raw anna"),
                                 QStringLiteral("Formatted: call Anna at noon."), QStringLiteral("en")),
            FakeNoteSource::note(2, QStringLiteral("Buy milk"), QStringLiteral("buy milk and bread")),
            FakeNoteSource::note(3, QStringLiteral("Idée"), QStringLiteral("une idée"), {}, QStringLiteral("fr")),
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A skip inside initTestCase() skips the test functions of the whole class, not merely
        // this one.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server and window manager that scripts/test starts");
    }

    void init()
    {
        source = std::make_unique<FakeNoteSource>();
        appState = std::make_unique<AppState>();
        hud = std::make_unique<HudDouble>();
        controller = std::make_unique<RetrievalPanelController>(source.get(), appState.get(), hud.get());
        // A known marker: finding "before" later proves that nothing was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void cleanup()
    {
        Settings::remove(SettingsKey::pasteAfterCopying);
        controller.reset();
        hud.reset();
        appState.reset();
        source.reset();
        // A focused window that closes makes the window manager move the focus elsewhere; let that
        // happen now rather than to the next test's freshly activated panel (which hides on it).
        QTest::qWait(200);
    }

    void panelIsAKeyableFloatingWindow()
    {
        auto *panel = controller->panel();
        QVERIFY(panel->allowsKey());
        QVERIFY(panel->flags() & Qt::Tool);
        QVERIFY(panel->flags() & Qt::FramelessWindowHint);
        QVERIFY(panel->flags() & Qt::WindowStaysOnTopHint);
        // The search field needs keyboard input, so the flag that refuses focus must be absent
        // although the panel floats above other windows.
        QVERIFY(!(panel->flags() & Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(panel->size(), QSize(720, 440));
    }

    void toggleOpensThenCloses()
    {
        threeNotes();
        controller->toggle();
        QVERIFY(activateForTest(window()));
        QVERIFY(model()->isVisible());
        // The available geometry leaves out areas reserved by the desktop, such as a task bar.
        const QRect frame = screenUnderMouse()->availableGeometry();
        QCOMPARE(window()->position(), RetrievalPanelController::placement(frame));
        // The top edge sits a fifth of the way down: on an available height of 1000 that is 200
        // pixels below the top, with fractions cut off.
        QCOMPARE(window()->position().y() - frame.top(), int(0.2 * frame.height()));
        controller->toggle();
        QVERIFY(!window()->isVisible());
        // The model has to be marked hidden together with the window, or it would go on reloading
        // at each save.
        QVERIFY(!model()->isVisible());
    }

    void keyTable_data()
    {
        QTest::addColumn<QString>("typed"); // typed into the search first
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("pending");
        QTest::addColumn<bool>("stays");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("down moves") << "" << int(Qt::Key_Down) << none << 1 << "Buy milk"
                                    << "" << 3 << true;
        // Four presses on three rows: the selection stops at the last one and does not wrap round.
        QTest::newRow("down on last stays") << "" << int(Qt::Key_Down) << none << 4 << "Idée"
                                            << "" << 3 << true;
        QTest::newRow("up on first stays") << "" << int(Qt::Key_Up) << none << 2 << "Call Anna"
                                           << "" << 3 << true;
        // With Shift or Alt held, an arrow key is not a list command, so the selection stays put.
        QTest::newRow("shift down reaches the field")
            << "" << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 1 << "Call Anna"
            << "" << 3 << true;
        QTest::newRow("alt up reaches the field") << "" << int(Qt::Key_Up) << int(Qt::AltModifier) << 1 << "Call Anna"
                                                  << "" << 3 << true;
        // "milk" selects "Buy milk"; clearing the query changes it, which puts the selection back
        // on the first note.
        QTest::newRow("escape clears the search") << "milk" << int(Qt::Key_Escape) << none << 1 << "Call Anna"
                                                  << "" << 3 << true;
        // The first press clears the text, the second finds it empty and closes the panel. The
        // selected and query values of this row are not compared, because keyTable() checks them
        // just for a panel that stays.
        QTest::newRow("second escape closes") << "milk" << int(Qt::Key_Escape) << none << 2 << "Call Anna"
                                              << "" << 3 << false;
        QTest::newRow("ctrl escape passes on") << "" << int(Qt::Key_Escape) << ctrl << 1 << "Call Anna"
                                               << "" << 3 << true;
        // Deletes the first note, leaving two, and "Buy milk" moves into its place.
        QTest::newRow("ctrl backspace deletes") << "" << int(Qt::Key_Backspace) << ctrl << 1 << "Buy milk"
                                                << "" << 2 << true;
        // "zzz" matches nothing, so there is no selected note to delete. The key then goes to the
        // field, where it removes the word, and the three notes come back.
        QTest::newRow("ctrl backspace on empty list edits the field")
            << "zzz" << int(Qt::Key_Backspace) << ctrl << 1 << "Call Anna"
            << "" << 3 << true;
        QTest::newRow("backspace edits the search") << "milkk" << int(Qt::Key_Backspace) << none << 1 << "Buy milk"
                                                    << "milk" << 3 << true;
        QTest::newRow("return does nothing") << "" << int(Qt::Key_Return) << none << 1 << "Call Anna"
                                             << "" << 3 << true;
    }

    void keyTable()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        QFETCH(QString, selected);
        QFETCH(QString, query);
        QFETCH(int, pending);
        QFETCH(bool, stays);
        threeNotes();
        open();
        typeText(typed);
        // Confirms that the typing arrived, so a failure further down points to the tested key.
        QCOMPARE(model()->query(), typed);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(model()->pendingCount(), pending);
        QCOMPARE(window()->isVisible(), stays);
        if (stays) {
            QCOMPARE(model()->query(), query);
            QCOMPARE(selectedTitle(), selected);
        }
        // No key in the table may copy, including Return.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void copy_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("formatted text") << 0 << false << "Formatted: call Anna at noon." << true;
        QTest::newRow("raw transcript") << 1 << false << "buy milk and bread" << true;
        // The third note is still copied and the panel still closes; a running recording
        // suppresses just the message.
        QTest::newRow("while recording: no confirmation") << 2 << true << "une idée" << false;
    }

    void copy()
    {
        QFETCH(int, moves);
        QFETCH(bool, recording);
        QFETCH(QString, clipboard);
        QFETCH(bool, confirmed);
        threeNotes();
        appState->setRecording(recording);
        open();
        for (int i = 0; i < moves; ++i)
            QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QVERIFY(!window()->isVisible());
        QCOMPARE(model()->pendingCount(), 3); // copying never removes the note
        if (confirmed) {
            QCOMPARE(hud->shown.size(), 1);
            QCOMPARE(hud->shown.first().content,
                     HUDContent::message(QStringLiteral("doc.on.clipboard"),
                                         QStringLiteral("Copied. The fennik stays in your list")));
            QCOMPARE(hud->shown.first().hideAfter, std::optional<std::chrono::milliseconds>(std::chrono::seconds(2)));
        } else {
            QVERIFY(hud->shown.isEmpty());
        }
    }

#ifdef PASTE_TARGET
    // With "Paste after copying", the copied text lands in the window the panel was opened over,
    // through the session's own backend (XTest here); without it, only on the clipboard. Opened
    // again before the keyboard left it, the paste would land in the panel: it is dropped.
    void pasteAfterCopying_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<QByteArray>("pasted");
        QTest::newRow("on") << true << false << QByteArray("buy milk and bread");
        QTest::newRow("off by default") << false << false << QByteArray();
        QTest::newRow("on, panel opened again at once") << true << true << QByteArray();
    }
    void pasteAfterCopying()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, reopened);
        QFETCH(QByteArray, pasted);
        if (enabled)
            Settings::setValue(SettingsKey::pasteAfterCopying, true);
        threeNotes();
        PasteTargetProcess target;
        QVERIFY(target.start());
        QSignalSpy finished(controller.get(), &RetrievalPanelController::pasteFinished);
        open();
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!window()->isVisible());
        if (reopened) {
            controller->show();
            QVERIFY(activateForTest(window()));
        }
        if (!pasted.isEmpty()) {
            QCOMPARE(target.waitForLine("text "), pasted);
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), true);
        } else {
            QVERIFY(target.waitForLine("text ", 1500).isNull());
            QVERIFY(finished.isEmpty());
        }
        QCOMPARE(find("searchField")->property("text").toString(), QString());
        // The copy is confirmed once, and nothing more is said.
        QCOMPARE(hud->shown.size(), 1);
    }
#endif

    // A desktop that lets nothing type into another window: the HUD says the text is only on the
    // clipboard.
    void pasteThatCannotHappenIsSaid()
    {
        Settings::setValue(SettingsKey::pasteAfterCopying, true);
        controller->setPasteBackend(std::make_unique<NullPasteBackend>());
        threeNotes();
        QSignalSpy finished(controller.get(), &RetrievalPanelController::pasteFinished);
        open();
        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(finished.wait(3000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Formatted: call Anna at noon."));
        QCOMPARE(hud->shown.size(), 2);
        QCOMPARE(hud->shown.last().content,
                 HUDContent::message(QStringLiteral("doc.on.clipboard"),
                                     QStringLiteral("Copied, but not pasted: this desktop lets no application type "
                                                    "into another. The fennik is on the clipboard.")));
    }

    // sendKeyEvent() takes the key code and the typed text separately, which imitates a different
    // keyboard layout. The shortcut has to follow the text, and because copying closes the panel,
    // its visibility shows whether a copy took place.
    void copyFollowsTheTypedCharacter()
    {
        threeNotes();
        open();
        // A layout where the key at the C position types "j": no copy.
        QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_C, QStringLiteral("j"), Qt::ControlModifier);
        QVERIFY(window()->isVisible());
        // A layout where another key types "c": copy.
        QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_I, QStringLiteral("c"), Qt::ControlModifier);
        QVERIFY(!window()->isVisible());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Formatted: call Anna at noon."));
    }

    void copyWithEmptyListReachesTheField()
    {
        // No notes are filled in, so there is nothing to copy: the panel stays, the clipboard
        // keeps its marker and no message appears.
        open();
        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(window()->isVisible());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(hud->shown.isEmpty());
    }

    void doubleClickCopiesThatRow()
    {
        threeNotes();
        open();
        QQuickItem *list = find("noteList");
        QVERIFY(list);
        QTRY_VERIFY(list->property("count").toInt() == 3);
        QQuickItem *contentItem = list->property("contentItem").value<QQuickItem *>();
        QQuickItem *second = nullptr;
        for (QQuickItem *child : contentItem->childItems()) {
            if (child->property("title").toString() == QLatin1String("Buy milk"))
                second = child;
        }
        QVERIFY(second);
        const QPoint p = QuickItems::centre(second);
        QTest::mouseClick(window(), Qt::LeftButton, {}, p);
        QCOMPARE(selectedTitle(), QStringLiteral("Buy milk"));
        QVERIFY(window()->isVisible()); // a single click only selects
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::mouseDClick(window(), Qt::LeftButton, {}, p);
        QTRY_VERIFY(!window()->isVisible());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("buy milk and bread"));
    }

    // On the real clock: a row that counts seconds moves on while the panel stays open.
    void openPanelKeepsSecondsCurrent()
    {
        RetrievalNote fresh = FakeNoteSource::note(0, QStringLiteral("Fresh"), QStringLiteral("just said"));
        fresh.createdAt = QDateTime::currentDateTime().addMSecs(-1500);
        source->pending = {fresh};
        open();
        const auto shownTime = [this]() -> QString {
            QList<QQuickItem *> items{controller->panel()->contentRoot()};
            while (!items.isEmpty()) {
                QQuickItem *item = items.takeLast();
                items.append(item->childItems());
                const QString text = item->property("text").toString();
                if (item->isVisible() && text.endsWith(QLatin1String("ago")))
                    return text;
            }
            return {};
        };
        QTRY_VERIFY(!shownTime().isEmpty());
        const QString first = shownTime();
        QVERIFY2(first.startsWith(u'1') || first.startsWith(u'2'), qPrintable(first));
        QTRY_VERIFY_WITH_TIMEOUT(shownTime() != first, 2500);
    }

    void focusLossCloses()
    {
        threeNotes();
        open();
        typeText(QStringLiteral("milk"));
        // An ordinary second window that takes the focus away from the panel.
        QWindow other;
        other.setGeometry(50, 50, 200, 200);
        other.show();
        other.requestActivate();
        // The focus change goes through the window manager and arrives later, so the check is
        // retried.
        QTRY_VERIFY(!window()->isVisible());
        QVERIFY(!model()->isVisible());
        open();
        QCOMPARE(model()->query(), QString());
        QCOMPARE(selectedTitle(), QStringLiteral("Call Anna"));
        // The field must be emptied along with the model's query, otherwise it would show "milk"
        // above an unfiltered list.
        QCOMPARE(find("searchField")->property("text").toString(), QString());
    }

    void contentStates()
    {
        controller->setCaptureShortcutText(QStringLiteral("Ctrl+Alt+S"));
        open();
        QVERIFY(find("emptyState")->isVisible());
        QVERIFY(!find("waitingBadge")->isVisible());
        // The notes are assigned without a save(), so the panel is closed and opened again to load
        // them.
        controller->hide();
        threeNotes();
        source->processing = 1;
        open();
        QVERIFY(find("waitingBadge")->isVisible());
        QVERIFY(find("preview")->isVisible());
        QVERIFY(find("processingIndicator")->isVisible());
        QCOMPARE(find("previewTitle")->property("text").toString(), QStringLiteral("Call Anna"));
        QCOMPARE(find("previewText")->property("text").toString(), QStringLiteral("Formatted: call Anna at noon."));
        QCOMPARE(find("previewDetails")->property("text").toString(), QStringLiteral("0:07 · English"));
        typeText(QStringLiteral("nothing"));
        QTRY_VERIFY(find("noResults")->isVisible());
        // The badge depends on the waiting notes, not on the matches, so it remains when the
        // search finds nothing.
        QVERIFY(find("waitingBadge")->isVisible());
        source->processing = 0;
        // The panel is still open here, so the save triggers a reload and the indicator can
        // disappear without reopening.
        source->save();
        QTRY_VERIFY(!find("processingIndicator")->isVisible());
    }

    void badInputStaysInItsBox()
    {
        // 210000 repeats of five characters make 1,050,000 characters. The title is 5000 letters
        // without a space, so it offers no word boundary to wrap at.
        const QString huge = QString(QStringLiteral("word ")).repeated(210000);
        const QString longWord = QString(5000, QLatin1Char('W'));
        source->pending = {
            FakeNoteSource::note(1, longWord, huge),
            FakeNoteSource::note(2, QStringLiteral("مرحبا 会議 🎉"), QStringLiteral("שלום 東京 🎉🎉")),
        };
        open();
        QQuickItem *title = find("previewTitle");
        QQuickItem *preview = find("preview");
        QVERIFY(title->width() <= preview->width());
        QVERIFY(title->height() < preview->height());
        // The preview may hold one character more than the limit, far less than the full text.
        QVERIFY(find("previewText")->property("text").toString().size() <= RetrievalModel::previewLimit + 1);
        // Steps onto the note with mixed scripts so that the preview has to show it, then back to
        // the huge one for the copy.
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(selectedTitle(), QStringLiteral("مرحبا 会議 🎉"));
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text().size(), huge.size()); // the whole text, not the preview
    }
};

// Windows and the clipboard need a GUI application, unlike the model tests.
QTEST_MAIN(RetrievalPanelTest)
#include "RetrievalPanelTest.moc"
