#include "WindowActivation.h"
#include "components/FloatingPanel.h"
#include "hud/RecordingHUD.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(HUDContent)

// The real capsule window under X: never focused, never clicked, sized and placed as drawn.
class HudPanelTest : public QObject
{
    Q_OBJECT

    static QQuickItem *capsule(QWindow *w)
    {
        auto *panel = qobject_cast<FloatingPanel *>(w);
        return panel && panel->contentRoot() ? panel->contentRoot()->findChild<QQuickItem *>(QStringLiteral("capsule"))
                                             : nullptr;
    }
    static QWindow *hudWindow()
    {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->title() == QLatin1String("Orvanta HUD"))
                return w;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server and window manager that scripts/test starts");
    }

    void neverTakesFocusNorClicks()
    {
        QWindow front;
        front.setGeometry(100, 300, 300, 200);
        front.show();
        front.requestActivate();
        // Openbox may refuse to activate a window mapped while it was starting; the HUD's own
        // focus is what matters, the front window's focus is checked when it could be had.
        const bool frontActive = activateForTest(&front, 20);

        RecordingHUD hud;
        hud.show(HUDContent::progress(QStringLiteral("Transcribing…")));
        QWindow *w = hudWindow();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->flags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(w->flags() & Qt::WindowTransparentForInput);
        QVERIFY(w->flags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->flags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(w->size(), QSize(480, 80));
        QTest::qWait(300);
        QVERIFY(!w->isActive());
        QVERIFY(QGuiApplication::focusWindow() != w);
        if (frontActive) {
            QCOMPARE(QGuiApplication::focusWindow(), &front);
            QVERIFY(front.isActive());
        }
        QCOMPARE(w->position().y(), w->screen()->availableGeometry().top());
        QTRY_VERIFY(hud.model()->isPresented());
        QVERIFY(capsule(w));
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);

        hud.hide();
        QTRY_VERIFY(!w->isVisible());
    }

    void showsAgainAfterItWasOrderedOut()
    {
        // A message, its auto-hide and order-out, then a second message: drawn again in full.
        RecordingHUD hud;
        hud.show(HUDContent::message(QStringLiteral("doc.on.clipboard"), QStringLiteral("First")),
                 std::chrono::seconds(4));
        QWindow *w = hudWindow();
        QVERIFY(w);
        // The auto-hide leaves the appearance (0.4 s) time to finish even on a loaded machine,
        // where Qt Quick advances animations by frames, not by the clock.
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 12000);
        hud.show(HUDContent::message(QStringLiteral("doc.on.clipboard"), QStringLiteral("Second")),
                 std::chrono::seconds(5));
        QVERIFY(w->isVisible());
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);
        // Hidden halfway through appearing, then shown again: it still ends fully drawn.
        hud.hide();
        QTest::qWait(60);
        hud.show(HUDContent::progress(QStringLiteral("Third")), std::nullopt);
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);
        QTest::qWait(500);
        QCOMPARE(capsule(w)->opacity(), 1.0);
    }

    void recordingRowDrawsTheLevels()
    {
        // Only the newest bars are loud: the right end of the row is tall, the left end flat.
        RecordingHUD hud;
        float level = 0;
        hud.showRecording(QDateTime::currentDateTime(), [&level] { return level; });
        QWindow *w = hudWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);
        level = 1;
        QTest::qWait(250); // a few frames, far fewer than 30
        auto *panel = qobject_cast<FloatingPanel *>(w);
        auto *bars = panel->contentRoot()->findChild<QQuickItem *>(QStringLiteral("waveform"));
        QVERIFY(bars);
        QCOMPARE(bars->width(), 30 * 3 + 29 * 2.0);
        QCOMPARE(bars->height(), 24.0);
        const QImage image = panel->grabWindow();
        const QPointF topLeft = bars->mapToScene(QPointF(0, 0)) * w->devicePixelRatio();
        // Red dominates where a bar is drawn; the glass around it is grey.
        const auto isBar = [&](double x, double y) {
            const QColor c = image.pixelColor((topLeft + QPointF(x, y)).toPoint());
            return c.red() > c.green() + 40 && c.red() > c.blue() + 40;
        };
        const double last = 29 * 5 + 1; // middle of the newest bar
        QVERIFY(isBar(last, 12));
        QVERIFY(isBar(last, 2)); // full height
        QVERIFY(isBar(1, 12));   // oldest: a 3-pixel stub in the middle
        QVERIFY(!isBar(1, 2));
        QVERIFY(!isBar(28 * 5 + 4, 12)); // the gap before the newest bar
        hud.hide();
        QTRY_VERIFY(!w->isVisible());
    }

    // The drawn row: the countdown in place of the hint near the limit, the cut in the saved row.
    void limitIsShownInTheCapsule()
    {
        RecordingHUD hud;
        const QDateTime start = QDateTime::currentDateTime().addMSecs(-112000);
        hud.showRecording(start, [] { return 0.0f; });
        QWindow *w = hudWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *panel = qobject_cast<FloatingPanel *>(w);
        const auto textOf = [panel](const char *name) {
            auto *item = panel->contentRoot()->findChild<QQuickItem *>(QLatin1String(name));
            return item ? item->property("text").toString() : QString();
        };
        const QRegularExpression counting(QStringLiteral("^[1-8] s left$"));
        QTRY_VERIFY(counting.match(textOf("recordingHint")).hasMatch());
        const QString first = textOf("recordingHint");
        QTRY_VERIFY_WITH_TIMEOUT(textOf("recordingHint") != first, 1500);
        QVERIFY2(counting.match(textOf("recordingHint")).hasMatch(), qPrintable(textOf("recordingHint")));
        hud.show(HUDContent::saved(QStringLiteral("Call Anna"), true));
        QTRY_COMPARE(textOf("savedLabel"), QStringLiteral("Fennik saved, cut at 2 minutes"));
        QTest::qWait(600); // the width spring settles
        QVERIFY(capsule(w)->width() <= 480);
        hud.hide();
        QTRY_VERIFY(!w->isVisible());
    }

    void longTextStaysInTheCapsule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("message") << 3 << QString(5000, QLatin1Char('W'));
        QTest::newRow("saved") << 2 << QStringLiteral("会議 🎉 مرحبا ").repeated(200);
        QTest::newRow("progress") << 1 << QString(QStringLiteral("word ")).repeated(2000);
    }

    void longTextStaysInTheCapsule()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        RecordingHUD hud;
        if (kind == 3)
            hud.show(HUDContent::message(QStringLiteral("info.circle"), text));
        else if (kind == 2)
            hud.show(HUDContent::saved(text));
        else
            hud.show(HUDContent::progress(text));
        QWindow *w = hudWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);
        QTest::qWait(600); // let the width spring settle
        QVERIFY2(capsule(w)->width() <= 480, qPrintable(QString::number(capsule(w)->width())));
        QVERIFY(capsule(w)->height() <= 72);
        hud.hide();
        QTRY_VERIFY(!w->isVisible());
    }
    // The capsule draws the row its content's kind names, and only that one.
    void showsTheRowOfItsKind_data()
    {
        QTest::addColumn<HUDContent>("content");
        QTest::addColumn<QString>("row");
        QTest::newRow("recording") << HUDContent::recording(QDateTime::currentDateTimeUtc()) << "waveform";
        QTest::newRow("progress") << HUDContent::progress(QStringLiteral("Transcribing…")) << "progressText";
        QTest::newRow("saved") << HUDContent::saved(QStringLiteral("Groceries")) << "savedLabel";
        QTest::newRow("message") << HUDContent::message(QStringLiteral("info.circle"), QStringLiteral("No speech"))
                                 << "messageText";
    }
    void showsTheRowOfItsKind()
    {
        QFETCH(HUDContent, content);
        QFETCH(QString, row);
        RecordingHUD hud;
        hud.show(content);
        QWindow *w = hudWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY(capsule(w)->findChild<QQuickItem *>(row));
        for (const char *other : {"waveform", "progressText", "savedLabel", "messageText"}) {
            if (row != QLatin1String(other))
                QVERIFY2(!capsule(w)->findChild<QQuickItem *>(QLatin1String(other)), other);
        }
        hud.hide();
        QTRY_VERIFY(!w->isVisible());
    }

    // The message for a missing model wraps inside the capsule rather than being cut.
    void longMessageWraps()
    {
        RecordingHUD hud;
        hud.show(
            HUDContent::message(QStringLiteral("exclamationmark.triangle"),
                                QStringLiteral("The speech model is not installed yet. Download it in the settings, or "
                                               "use a model file you already have.")));
        QWindow *w = hudWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);
        auto *text = capsule(w)->findChild<QQuickItem *>(QStringLiteral("messageText"));
        QVERIFY(text);
        QTRY_VERIFY(text->property("lineCount").toInt() >= 2);
        QVERIFY(!text->property("truncated").toBool());
        const QRectF inCapsule = text->mapRectToItem(capsule(w), QRectF(0, 0, text->width(), text->height()));
        QVERIFY(QRectF(0, 0, capsule(w)->width(), capsule(w)->height()).contains(inCapsule));
        hud.hide();
        QTRY_VERIFY(!w->isVisible());
    }

    // While the capsule springs from a short row to "Fennik saved" and its title, the row is
    // never drawn beyond the capsule's edge.
    void savedRowNeverSpillsWhileResizing()
    {
        RecordingHUD hud;
        hud.show(HUDContent::progress(QStringLiteral("Transcribing…")));
        QWindow *w = hudWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(capsule(w)->opacity(), 1.0);
        QTest::qWait(500);
        hud.show(HUDContent::saved(QStringLiteral("Groceries for the weekend and the party")));
        auto *row = capsule(w)->findChild<QQuickItem *>(QStringLiteral("capsuleRow"));
        QVERIFY(row);
        bool sawNarrowCapsule = false;
        for (int frame = 0; frame < 40; ++frame) {
            const qreal natural = row->property("naturalWidth").toReal();
            const bool fits = row->width() <= capsule(w)->width() - 32 + 0.5;
            QVERIFY2(fits && (row->clip() || row->width() >= natural - 0.5),
                     qPrintable(QStringLiteral("frame %1: row %2 of %3, capsule %4")
                                    .arg(frame)
                                    .arg(row->width())
                                    .arg(natural)
                                    .arg(capsule(w)->width())));
            sawNarrowCapsule = sawNarrowCapsule || row->width() < natural - 0.5;
            QTest::qWait(16);
        }
        QVERIFY(sawNarrowCapsule); // the capsule did spring, so the check above meant something
        hud.hide();
        QTRY_VERIFY(!w->isVisible());
    }
};

QTEST_MAIN(HudPanelTest)
#include "HudPanelTest.moc"
