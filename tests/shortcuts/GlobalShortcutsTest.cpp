/*
 * Checks the shortcut service against a backend that the test presses by hand, so no display or
 * real key is needed. Each test gets a new service with cleared settings, registers handlers
 * through it, then emits presses and releases from the fake and compares what the handlers saw.
 * The backend's map shows whether a grab exists at that moment. The tests cover stored
 * combinations, handler lifetime, one-shot waits, commands that act without a key, key repeat and
 * the problem text.
 */
#include "shortcuts/GlobalShortcuts.h"

#include "FakeShortcutBackend.h"
#include "core/Settings.h"

#include <QSignalSpy>
#include <QTest>

class GlobalShortcutsTest : public QObject
{
    Q_OBJECT

    FakeShortcutBackend *backend = nullptr;
    // Owns the service, which in turn owns the backend; the raw pointer above is valid only while
    // this one is set.
    std::unique_ptr<GlobalShortcuts> shortcuts;

private Q_SLOTS:
    void init()
    {
        // Settings outlive a test, so they are cleared before the service is built; a combination
        // changed by one test could otherwise replace the default expected by the next.
        Settings::remove(QStringLiteral("shortcuts"));
        auto b = std::make_unique<FakeShortcutBackend>();
        // Taken before the move, because b is null once the service has received it.
        backend = b.get();
        shortcuts = std::make_unique<GlobalShortcuts>(std::move(b));
    }

    void cleanup() { shortcuts.reset(); }

    void defaults()
    {
        // The combination is optional, empty when the shortcut was removed, so dereferencing it
        // here relies on the default being present.
        QCOMPARE(*shortcuts->combination(GlobalShortcuts::dictation),
                 QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S));
        QCOMPARE(*shortcuts->combination(GlobalShortcuts::openPanel),
                 QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V));
        QCOMPARE(shortcuts->displayText(GlobalShortcuts::dictation), QStringLiteral("Ctrl+Alt+S"));
        QCOMPARE(shortcuts->displayText(GlobalShortcuts::openPanel), QStringLiteral("Ctrl+Alt+V"));
    }

    void storedAsPortableTextAndRebound()
    {
        int downs = 0;
        QObject owner;
        shortcuts->onKeyDown(GlobalShortcuts::dictation, &owner, [&] { ++downs; });
        // Registering a handler is enough to make the grab; the test never asks for a bind itself.
        QCOMPARE(backend->bound.at(GlobalShortcuts::dictation), *shortcuts->combination(GlobalShortcuts::dictation));
        // Attached after the registration and read before the reset, so the expected count of one
        // covers the single setCombination call.
        QSignalSpy changed(shortcuts.get(), &GlobalShortcuts::combinationChanged);
        const QKeyCombination f8(Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_F8);
        shortcuts->setCombination(GlobalShortcuts::dictation, f8);
        QCOMPARE(Settings::value(QStringLiteral("shortcuts/dictation")).toString(), QStringLiteral("Meta+Shift+F8"));
        QCOMPARE(*shortcuts->combination(GlobalShortcuts::dictation), f8);
        QCOMPARE(backend->bound.at(GlobalShortcuts::dictation), f8);
        QCOMPARE(changed.count(), 1);
        // Pressing by combination rather than by id proves that the new keys lead to the handler
        // registered before the change.
        backend->press(f8);
        QCOMPARE(downs, 1);
        shortcuts->resetToDefault(GlobalShortcuts::dictation);
        QCOMPARE(shortcuts->displayText(GlobalShortcuts::dictation), QStringLiteral("Ctrl+Alt+S"));
    }

    void removedCombinationGrabsNothing()
    {
        QObject owner;
        shortcuts->onKeyDown(GlobalShortcuts::dictation, &owner, [] {});
        // An empty optional means no shortcut at all, not a return to the default: the handler
        // stays registered, yet the id leaves the backend's map.
        shortcuts->setCombination(GlobalShortcuts::dictation, std::nullopt);
        QVERIFY(!shortcuts->combination(GlobalShortcuts::dictation));
        QVERIFY(shortcuts->displayText(GlobalShortcuts::dictation).isEmpty());
        QVERIFY(!backend->bound.count(GlobalShortcuts::dictation));
    }

    void handlersHoldTheirOwnerWeakly()
    {
        int downs = 0, ups = 0;
        // Held on the heap so that the test can destroy it halfway, while the counters captured by
        // the handlers live on.
        auto owner = std::make_unique<QObject>();
        shortcuts->onKeyDown(GlobalShortcuts::dictation, owner.get(), [&] { ++downs; });
        shortcuts->onKeyUp(GlobalShortcuts::dictation, owner.get(), [&] { ++ups; });
        backend->pressId(GlobalShortcuts::dictation);
        backend->releaseId(GlobalShortcuts::dictation);
        QCOMPARE(downs, 1);
        QCOMPARE(ups, 1);
        owner.reset();
        // pressId emits the signal without looking at the map, so counters that stay at one show
        // that the handlers themselves are gone, whether or not the grab is.
        backend->pressId(GlobalShortcuts::dictation);
        backend->releaseId(GlobalShortcuts::dictation);
        QCOMPARE(downs, 1);
        QCOMPARE(ups, 1);
    }

    void removingHandlersReleasesTheGrab()
    {
        QObject owner;
        shortcuts->onKeyDown(GlobalShortcuts::openPanel, &owner, [] {});
        QVERIFY(backend->bound.count(GlobalShortcuts::openPanel));
        // Works while the owner is still alive, unlike the release that follows an owner's
        // destruction.
        shortcuts->removeHandlers(GlobalShortcuts::openPanel);
        QVERIFY(!backend->bound.count(GlobalShortcuts::openPanel));
    }

    void waitGrabsOnlyWhileItExistsAndFiresOnce()
    {
        QObject owner;
        int events = 0;
        const QKeyCombination escape(Qt::Key_Escape);
        // The returned object stands for the grab: it lasts until the key is pressed or the object
        // is destroyed, whichever comes first.
        auto wait = shortcuts->waitForKeyDown(escape, &owner, [&] { ++events; });
        QVERIFY(wait);
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 1);
        backend->press(escape);
        // The first press already released the grab, so this one finds no entry for Escape in the
        // map and events stays at 1.
        backend->press(escape);
        QCOMPARE(events, 1);
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 0);

        auto cancelled = shortcuts->waitForKeyDown(escape, &owner, [&] { ++events; });
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 1);
        // Destroying a wait that has not fired cancels it; the later press must not raise the
        // count, which is still 1 from the first wait.
        cancelled.reset();
        QCOMPARE(backend->boundWithKey(Qt::Key_Escape), 0);
        backend->press(escape);
        QCOMPARE(events, 1);
    }

    void waitMayBeDroppedFromItsOwnHandler()
    {
        QObject owner;
        // Declared before the handler that captures it by reference, so the handler can destroy
        // the very wait that is calling it. The service must not touch the wait after that call
        // returns.
        std::unique_ptr<KeyDownWait> wait;
        int events = 0;
        wait = shortcuts->waitForKeyDown(QKeyCombination(Qt::Key_Escape), &owner, [&] {
            ++events;
            wait.reset();
        });
        backend->press(QKeyCombination(Qt::Key_Escape));
        QCOMPARE(events, 1);
        QVERIFY(!wait);
    }

    void toggleAlternatesPressAndRelease()
    {
        QObject owner;
        QStringList seen;
        shortcuts->onKeyDown(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("down"); });
        shortcuts->onKeyUp(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("up"); });
        // With no key involved, the calls give down, up, down; an odd number of toggles leaves the
        // shortcut on.
        shortcuts->toggle(GlobalShortcuts::dictation);
        shortcuts->toggle(GlobalShortcuts::dictation);
        shortcuts->toggle(GlobalShortcuts::dictation);
        QCOMPARE(seen, (QStringList{QStringLiteral("down"), QStringLiteral("up"), QStringLiteral("down")}));
        QVERIFY(shortcuts->isToggledOn(GlobalShortcuts::dictation));
    }

    // `orvanta dictation start|stop` from a key's press and release: a hold, not a toggle.
    void startAndStopMakeAHold()
    {
        QObject owner;
        QStringList seen;
        shortcuts->onKeyDown(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("down"); });
        shortcuts->onKeyUp(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("up"); });
        shortcuts->stop(GlobalShortcuts::dictation); // nothing to release
        shortcuts->start(GlobalShortcuts::dictation);
        shortcuts->start(GlobalShortcuts::dictation); // a repeated press
        // A hold made by start is not counted as toggled on, even though the key-down handler has
        // run.
        QVERIFY(!shortcuts->isToggledOn(GlobalShortcuts::dictation));
        shortcuts->stop(GlobalShortcuts::dictation);
        shortcuts->stop(GlobalShortcuts::dictation);
        QCOMPARE(seen, (QStringList{QStringLiteral("down"), QStringLiteral("up")}));
        // A toggle's recording is stopped by stop too.
        shortcuts->toggle(GlobalShortcuts::dictation);
        // The toggle adds a down and this stop adds an up, so the list grows from two entries to
        // four.
        shortcuts->stop(GlobalShortcuts::dictation);
        QVERIFY(!shortcuts->isToggledOn(GlobalShortcuts::dictation));
        QCOMPARE(seen.size(), 4);
        // The panel command is one press and its release.
        int panelDowns = 0, panelUps = 0;
        shortcuts->onKeyDown(GlobalShortcuts::openPanel, &owner, [&] { ++panelDowns; });
        shortcuts->onKeyUp(GlobalShortcuts::openPanel, &owner, [&] { ++panelUps; });
        // Unlike toggle, one call gives both the key-down and the key-up, and so leaves nothing
        // held.
        shortcuts->tap(GlobalShortcuts::openPanel);
        QCOMPARE(panelDowns, 1);
        QCOMPARE(panelUps, 1);
    }

    // One key-down per hold, whichever backend repeats it: "d" a key-down, "u" its key-up, "w"
    // a pause longer than the repeat window (a release that never came).
    void oneKeyDownPerHold_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("seen");
        // The four presses count as one hold, since no release or long pause lies between them.
        QTest::newRow("auto-repeat") << "ddddu"
                                     << "du";
        // The first three presses give one d, the release gives u, and the last press and release
        // give another pair: dudu.
        QTest::newRow("two holds") << "dddudu"
                                   << "dudu";
        // The second d is a repeat and is dropped. The pause then outlasts the repeat window, so
        // the next d starts a new hold though no release was seen, giving ddu.
        QTest::newRow("missed release") << "ddwdu"
                                        << "ddu";
        // A release with no press before it is still passed on to the key-up handler.
        QTest::newRow("release alone") << "u"
                                       << "u";
    }
    void oneKeyDownPerHold()
    {
        QFETCH(QString, events);
        QFETCH(QString, seen);
        QObject owner;
        QString dictation, panel;
        for (const QString &name : {GlobalShortcuts::dictation, GlobalShortcuts::openPanel}) {
            // The reference is bound to one of the two strings outside the loop, so the handlers
            // that capture it stay valid after this iteration ends.
            QString &log = name == GlobalShortcuts::dictation ? dictation : panel;
            shortcuts->onKeyDown(name, &owner, [&log] { log += u'd'; });
            shortcuts->onKeyUp(name, &owner, [&log] { log += u'u'; });
        }
        for (const QChar event : events) {
            if (event == u'd') {
                // The panel's key is pressed between two repeats: each hold is its own.
                backend->pressId(GlobalShortcuts::dictation);
                backend->pressId(GlobalShortcuts::openPanel);
            } else if (event == u'u') {
                backend->releaseId(GlobalShortcuts::dictation);
                backend->releaseId(GlobalShortcuts::openPanel);
            } else {
                // The extra 100 ms puts the pause clearly beyond the window, and qWait keeps the
                // event loop running so that timers can fire.
                QTest::qWait(int(GlobalShortcuts::repeatWindow.count()) + 100);
            }
        }
        QCOMPARE(dictation, seen);
        QCOMPARE(panel, seen);
    }

    void refusedGrabBecomesTheTrayHint()
    {
        // Set before the handler is registered, because that registration is what tries the grab
        // and meets the refusal.
        backend->refuse << GlobalShortcuts::dictation;
        QSignalSpy problem(shortcuts.get(), &GlobalShortcuts::problemChanged);
        QObject owner;
        shortcuts->onKeyDown(GlobalShortcuts::dictation, &owner, [] {});
        QCOMPARE(problem.count(), 1);
        QVERIFY(shortcuts->problem().contains(QStringLiteral("Ctrl+Alt+S")));
        // Another combination that can be grabbed clears it.
        backend->refuse.clear();
        shortcuts->setCombination(GlobalShortcuts::dictation,
                                  QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D));
        QVERIFY(shortcuts->problem().isEmpty());
    }

    void noBackendSaysHowToDictate()
    {
        auto b = std::make_unique<FakeShortcutBackend>();
        // Changed before the move, while the test still holds the backend; the problem text is
        // then expected without any handler being registered.
        b->functional = false;
        GlobalShortcuts none(std::move(b));
        QVERIFY(none.problem().contains(QStringLiteral("orvanta dictation toggle")));
    }
};

// Runs with a core application only, so these tests need no display.
QTEST_GUILESS_MAIN(GlobalShortcutsTest)
#include "GlobalShortcutsTest.moc"
