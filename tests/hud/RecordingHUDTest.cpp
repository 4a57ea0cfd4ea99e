#include "hud/RecordingHUD.h"

#include "components/ScreenUnderMouse.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {
// Stands in for the floating panel and records what the HUD asked of it.
struct WindowLog
{
    // Counted by the factory in init(), not by the window, so it shows how often the HUD asked for
    // a panel.
    int built = 0;
    QList<QPoint> moves;
    int fronts = 0;
    int outs = 0;
    // Also the answer isShown() gives, so the HUD reads back the effect of its own orderFront()
    // and orderOut() calls.
    bool shown = false;
};

class FakeWindow : public HudWindow
{
public:
    explicit FakeWindow(WindowLog *log) : m_log(log) {}
    bool isShown() const override { return m_log->shown; }
    void moveTo(QPoint p) override { m_log->moves.append(p); }
    void orderFront() override
    {
        ++m_log->fronts;
        m_log->shown = true;
    }
    void orderOut() override
    {
        ++m_log->outs;
        m_log->shown = false;
    }

private:
    // Not owned. The log belongs to the test object and has to outlive the window.
    WindowLog *m_log;
};
} // namespace

class RecordingHUDTest : public QObject
{
    Q_OBJECT

    WindowLog log;
    // Declared after the log, so it is destroyed first, while the log its window points to still
    // exists.
    std::unique_ptr<RecordingHUD> hud;

    HUDModel *model() { return hud->model(); }

private Q_SLOTS:
    void init()
    {
        // Assigned in place, so the address handed to the windows stays the same from test to
        // test. cleanup() has already destroyed the previous HUD.
        log = {};
        hud = std::make_unique<RecordingHUD>([this](HUDModel *) {
            ++log.built;
            return std::make_unique<FakeWindow>(&log);
        });
    }
    void cleanup() { hud.reset(); }

    // The window is built by the first show, not by the constructor. It is placed with its left
    // edge 240 to the left of the screen's centre and its top at the top of the available area: on
    // a screen 1920 wide starting at 0, x is 960 - 240 = 720.
    void firstShowBuildsAndPlacesThePanel()
    {
        QVERIFY(!hud->hasWindow());
        hud->show(HUDContent::progress(QStringLiteral("Transcribing…")));
        QCOMPARE(log.built, 1);
        QVERIFY(log.shown);
        const QRect frame = screenUnderMouse()->availableGeometry();
        QCOMPARE(log.moves, QList<QPoint>{QPoint(frame.left() + frame.width() / 2 - 240, frame.top())});
        // The capsule is presented in a later turn, so it can animate from its hidden pose.
        QVERIFY(!model()->isPresented());
        QTRY_VERIFY(model()->isPresented());
    }

    // A second show on a visible window replaces the content and nothing else: no second build and
    // no second move.
    void showWhileVisibleStaysInPlace()
    {
        hud->show(HUDContent::progress(QStringLiteral("a")));
        hud->show(HUDContent::progress(QStringLiteral("b")));
        QCOMPARE(log.moves.size(), 1);
        QCOMPARE(log.built, 1);
        QCOMPARE(model()->text(), QStringLiteral("b"));
    }

    void timedMessageHidesThenOrdersOut()
    {
        hud->show(HUDContent::recording(QDateTime::currentDateTime()));
        // Without this wait the later check for "not presented" could pass before the capsule had
        // ever appeared.
        QTRY_VERIFY(model()->isPresented());
        hud->show(HUDContent::message(QStringLiteral("xmark.circle"), QStringLiteral("Too short, nothing was recorded")),
                  std::chrono::milliseconds(60));
        QCOMPARE(model()->content().kind, HUDContent::Kind::Message); // replaced at once
        QTRY_VERIFY(!model()->isPresented());
        QVERIFY(log.shown); // still fading out
        QTRY_COMPARE(log.outs, 1);
        // Once the window is out, no hide may be left pending, or it could act on a later show.
        QVERIFY(!hud->hasPendingHide());
    }

    void progressAfterTimedMessageStaysUp()
    {
        hud->show(HUDContent::message(QStringLiteral("mic"), QStringLiteral("m")), std::chrono::milliseconds(40));
        hud->show(HUDContent::progress(QStringLiteral("Transcribing…")));
        // A show without a duration also cancels the auto-hide left by the message before it.
        QVERIFY(!hud->hasPendingHide());
        QTest::qWait(400); // well past the cancelled auto-hide and an order-out
        QVERIFY(model()->isPresented());
        QVERIFY(log.shown);
        QCOMPARE(log.outs, 0);
    }

    // Hiding has two steps: hide() ends the presentation at once and the order-out follows after a
    // delay. A show between the two has to cancel the second step, or the new content would vanish
    // with the old window.
    void showWithinOrderOutDelayKeepsThePanel()
    {
        hud->show(HUDContent::progress(QStringLiteral("p")));
        QTRY_VERIFY(model()->isPresented());
        hud->hide();
        QVERIFY(!model()->isPresented());
        QVERIFY(hud->hasPendingHide());
        hud->show(HUDContent::saved(QStringLiteral("Groceries")));
        QTest::qWait(400);
        QCOMPARE(log.outs, 0);
        QVERIFY(log.shown);
        QVERIFY(model()->isPresented()); // animated back in
        QCOMPARE(log.moves.size(), 1);   // never left the screen, so never moved
    }

    // The show has queued its presentation when hide() runs in the same turn. By the time the
    // order-out is logged the event loop has turned, so a queued presentation that ignored the
    // hide would be seen here.
    void hideInSameTurnAsShowWins()
    {
        hud->show(HUDContent::progress(QStringLiteral("p")));
        hud->hide();
        QTRY_COMPARE(log.outs, 1);
        QVERIFY(!model()->isPresented());
    }

    void destroyedHudNeverActs()
    {
        hud->show(HUDContent::progress(QStringLiteral("p")), std::chrono::milliseconds(20));
        // Destroyed while the 20 ms auto-hide is still running. The reset in cleanup() then finds
        // an empty pointer and does nothing.
        hud.reset();
        QTest::qWait(300); // the sleeping timers wake and find no HUD
        QCOMPARE(log.outs, 0);
    }

    // A new recording must not start with the bars of the one before it. After the restart all
    // values are 0, and one tick puts 0.25 at the last index, 29, while index 28 is still 0.
    void showRecordingStartsFlat()
    {
        float level = 1.0f;
        hud->showRecording(QDateTime::currentDateTime(), [&level] { return level; });
        // Ticked by hand: the event loop does not run in this test, so no frame timer adds samples
        // of its own.
        model()->tick();
        model()->tick();
        QCOMPARE(model()->waveform().values().back(), 1.0f);
        hud->show(HUDContent::progress(QStringLiteral("p")));
        level = 0.25f;
        hud->showRecording(QDateTime::currentDateTime(), [&level] { return level; });
        for (float v : model()->waveform().values())
            QCOMPARE(v, 0.0f);
        model()->tick();
        QCOMPARE(model()->waveform().values().back(), 0.25f);
        QCOMPARE(model()->waveform().values().at(28), 0.0f);
        QCOMPARE(model()->levels().size(), 30);
    }

    // The timer needs both conditions, recording content and a presented capsule, and stops as
    // soon as either one ends. The callback's call count shows whether levels are really being
    // sampled, apart from what isTicking() claims.
    void frameTimerOnlyWhileRecordingIsPresented()
    {
        QVERIFY(!hud->isTicking());
        int calls = 0;
        hud->showRecording(QDateTime::currentDateTime(), [&calls] {
            ++calls;
            return 0.5f;
        });
        QVERIFY(!hud->isTicking()); // not before the capsule is presented
        QTRY_VERIFY(hud->isTicking());
        // Several calls show that the timer repeats and did not just sample once.
        QTRY_VERIFY(calls >= 3);
        QCOMPARE(model()->waveform().values().back(), 0.5f);

        // Another content stops the row at once.
        hud->show(HUDContent::progress(QStringLiteral("Transcribing…")));
        QVERIFY(!hud->isTicking());
        const int stopped = calls;
        QTest::qWait(150);
        QCOMPARE(calls, stopped);

        // Hiding stops it before the window is ordered out, and nothing runs afterwards.
        hud->showRecording(QDateTime::currentDateTime(), [&calls] {
            ++calls;
            return 0.5f;
        });
        QVERIFY(hud->isTicking()); // already presented: no wait
        hud->hide();
        QVERIFY(!hud->isTicking());
        QTRY_COMPARE(log.outs, 1);
        // Taken after the order-out, so a late frame on either side of that step would change the
        // count.
        const int hidden = calls;
        QTest::qWait(150);
        QCOMPARE(calls, hidden);
        QVERIFY(!hud->isTicking());
    }

    // The presentation queued by showRecording() runs after hide(). It must neither present the
    // capsule nor start the timer, which would then run with nothing on screen.
    void frameTimerStaysStoppedForAQueuedPresentAfterHide()
    {
        hud->showRecording(QDateTime::currentDateTime(), [] { return 1.0f; });
        hud->hide(); // before the queued present ran
        QTest::qWait(100);
        QVERIFY(!model()->isPresented());
        QVERIFY(!hud->isTicking());
    }

    // NaN from the level callback is stored as 0. QCOMPARE on floats is relative, so against 0
    // nothing but zero passes.
    void badLevelsAreFlattened()
    {
        hud->showRecording(QDateTime::currentDateTime(), [] { return std::numeric_limits<float>::quiet_NaN(); });
        model()->tick();
        QCOMPARE(model()->waveform().values().back(), 0.0f);
    }

    void waveformPushDropsOldest()
    {
        WaveformHistory w;
        // Starts at 1 so that no pushed value looks like an initial 0. After 31 pushes into 30
        // places the 1 is gone, leaving 2 to 31.
        for (int i = 1; i <= 31; ++i)
            w.push(float(i));
        QCOMPARE(w.values().front(), 2.0f);
        QCOMPARE(w.values().back(), 31.0f);
        QCOMPARE(int(w.values().size()), 30);
    }

    // Showing the same title again counts as no change, so neither signal fires. The bounce needs
    // a saved note already on show and a different title, which is why the first "A" does not
    // cause one.
    void savedBounceOnlyOnNewTitle()
    {
        QSignalSpy bounces(model(), &HUDModel::savedBounceChanged);
        QSignalSpy contents(model(), &HUDModel::contentChanged);
        hud->show(HUDContent::saved(QStringLiteral("A")));
        hud->show(HUDContent::saved(QStringLiteral("A")));
        QCOMPARE(contents.count(), 1);
        QCOMPARE(bounces.count(), 0);
        hud->show(HUDContent::saved(QStringLiteral("B")));
        QCOMPARE(bounces.count(), 1);
    }

    void elapsed_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0 << "0:00";
        QTest::newRow("seven") << 7 << "0:07";
        QTest::newRow("minutes") << 102 << "1:42";
        // A start time in the future is held at zero instead of giving a negative text.
        QTest::newRow("clock went back") << -5 << "0:00";
    }

    void elapsed()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        const QDateTime start(QDate(2025, 1, 1), QTime(10, 0));
        QCOMPARE(HUDModel::elapsed(start, start.addSecs(seconds)), text);
    }

    void elapsedFollowsTheClock()
    {
        const QDateTime start(QDate(2025, 1, 1), QTime(10, 0));
        QDateTime now = start;
        // Set before the recording starts, so the first text already comes from this clock. The
        // lambda captures by reference, so assigning to now moves the time.
        model()->setClock([&now] { return now; });
        hud->showRecording(start, [] { return 0.0f; });
        QCOMPARE(model()->elapsedText(), QStringLiteral("0:00"));
        QSignalSpy spy(model(), &HUDModel::elapsedTextChanged);
        now = start.addMSecs(500);
        model()->tick();
        QCOMPARE(spy.count(), 0); // same second: no change signal
        now = start.addSecs(65);
        model()->tick();
        QCOMPARE(model()->elapsedText(), QStringLiteral("1:05"));
    }

    // From 10 s before the 120 s limit the row counts the seconds left, in step with the elapsed
    // time (1:50 with 10 left, 1:59 with 1 left).
    void countdown_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("countdown");
        QTest::newRow("early") << 30000 << "0:30"
                               << "";
        QTest::newRow("just before") << 109999 << "1:49"
                                     << "";
        QTest::newRow("starts") << 110000 << "1:50"
                                << "10 s left";
        QTest::newRow("half a second in") << 110500 << "1:50"
                                          << "10 s left";
        QTest::newRow("last second") << 119200 << "1:59"
                                     << "1 s left";
        QTest::newRow("at the limit") << 120000 << "2:00"
                                      << "0 s left";
    }
    void countdown()
    {
        QFETCH(int, elapsedMs);
        QFETCH(QString, elapsed);
        QFETCH(QString, countdown);
        const QDateTime start(QDate(2025, 1, 1), QTime(10, 0));
        QDateTime now = start.addMSecs(elapsedMs);
        model()->setClock([&now] { return now; });
        hud->showRecording(start, [] { return 0.0f; });
        QCOMPARE(model()->elapsedText(), elapsed);
        QCOMPARE(model()->countdownText(), countdown);
        QCOMPARE(model()->secondsLeft().has_value(), !countdown.isEmpty());
    }

    // Ticking through the end: one change per second, the screen reader told once as it starts.
    void countdownTicksAndIsAnnouncedOnce()
    {
        const QDateTime start(QDate(2025, 1, 1), QTime(10, 0));
        QDateTime now = start.addSecs(105);
        model()->setClock([&now] { return now; });
        hud->showRecording(start, [] { return 0.0f; });
        QCOMPARE(model()->spokenText(), QStringLiteral("Recording"));
        QSignalSpy spoken(model(), &HUDModel::spokenTextChanged);
        QStringList seen;
        for (int ms = 105000; ms < 120000; ms += 250) {
            now = start.addMSecs(ms);
            model()->tick();
            if (!model()->countdownText().isEmpty() && (seen.isEmpty() || seen.last() != model()->countdownText()))
                seen << model()->countdownText();
        }
        QCOMPARE(seen.size(), 10);
        QCOMPARE(seen.first(), QStringLiteral("10 s left"));
        QCOMPARE(seen.last(), QStringLiteral("1 s left"));
        QCOMPARE(spoken.count(), 1);
        QCOMPARE(model()->spokenText(), QStringLiteral("Recording, 10 seconds left"));
        // The next content ends the countdown.
        hud->show(HUDContent::progress(QStringLiteral("Transcribing…")));
        QCOMPARE(model()->countdownText(), QString());
        QCOMPARE(model()->spokenText(), QStringLiteral("Transcribing…"));
        QCOMPARE(spoken.count(), 2);
    }

    void savedSaysWhenTheNoteWasCut_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("label");
        QTest::newRow("released in time") << false << "Fennik saved";
        QTest::newRow("cut at the limit") << true << "Fennik saved, cut at 2 minutes";
    }
    void savedSaysWhenTheNoteWasCut()
    {
        QFETCH(bool, cut);
        QFETCH(QString, label);
        hud->show(HUDContent::saved(QStringLiteral("Call Anna"), cut));
        QCOMPARE(model()->savedText(), label);
        QCOMPARE(model()->spokenText(), label + QStringLiteral(": \u201cCall Anna\u201d"));
        // The same title cut or not is another content: the row changes.
        QSignalSpy contents(model(), &HUDModel::contentChanged);
        hud->show(HUDContent::saved(QStringLiteral("Call Anna"), !cut));
        QCOMPARE(contents.count(), 1);
        QVERIFY(model()->savedText() != label);
    }

    void spokenTextFollowsTheRow()
    {
        QSignalSpy spoken(model(), &HUDModel::spokenTextChanged);
        hud->show(HUDContent::message(QStringLiteral("xmark.circle"), QStringLiteral("Dictation canceled")));
        QCOMPARE(model()->spokenText(), QStringLiteral("Dictation canceled"));
        hud->showRecording(QDateTime::currentDateTime(), [] { return 0.0f; });
        QCOMPARE(model()->spokenText(), QStringLiteral("Recording"));
        QCOMPARE(spoken.count(), 2);
        // The elapsed time moving does not make the reader speak again.
        model()->tick();
        QCOMPARE(spoken.count(), 2);
    }
};

// Needs a GUI application, because the panel is placed on a real QScreen.
QTEST_MAIN(RecordingHUDTest)
#include "RecordingHUDTest.moc"
