#include "platform/X11PasteBackend.h"

#include "platform/PasteTargetProcess.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>
#include <QTest>

// XTest against a real X server with a window manager: a real text field in another process
// gets the keystroke and pastes what this process holds on the clipboard.
class X11PasteBackendTest : public QObject
{
    Q_OBJECT

    static PasteBackend::Outcome pasteNow(X11PasteBackend &backend)
    {
        std::optional<PasteBackend::Outcome> outcome;
        auto task = backend.paste().then([&](PasteBackend::Outcome o) { outcome = o; });
        (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 5000);
        return outcome.value_or(PasteBackend::Outcome::Unavailable);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server that scripts/test starts");
    }

    void terminalClasses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("terminal");
        QTest::newRow("xterm") << QStringLiteral("xterm") << true;
        QTest::newRow("case does not matter") << QStringLiteral("Konsole") << true;
        QTest::newRow("reverse-domain class") << QStringLiteral("org.gnome.Terminal") << true;
        QTest::newRow("an editor") << QStringLiteral("kate") << false;
        QTest::newRow("a name that only contains one") << QStringLiteral("sterm-notes") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void terminalClasses()
    {
        QFETCH(QString, name);
        QFETCH(bool, terminal);
        QCOMPARE(X11PasteBackend::isTerminalClass(name), terminal);
    }

    // A text field gets Ctrl+V and the clipboard's text; a terminal gets Ctrl+Shift+V instead,
    // which a terminal pastes with and a text field ignores.
    void pastesIntoTheFocusedWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("keystroke");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("text field") << QStringLiteral("paste-target") << QByteArray("ctrl+V")
                                    << QByteArray("Appeler Julie – «demain» 9h\\nDeuxième ligne");
        QTest::newRow("terminal") << QStringLiteral("xterm") << QByteArray("ctrl+shift+V") << QByteArray();
    }
    void pastesIntoTheFocusedWindow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, keystroke);
        QFETCH(QByteArray, text);
        X11PasteBackend backend;
        QVERIFY(backend.isFunctional());
        QGuiApplication::clipboard()->setText(QStringLiteral("Appeler Julie – «demain» 9h\nDeuxième ligne"));
        PasteTargetProcess target;
        QVERIFY(target.start(name));
        QCOMPARE(backend.keystrokeForFocusedWindow() == X11PasteBackend::Keystroke::CtrlShiftV,
                 name == QLatin1String("xterm"));

        QCOMPARE(pasteNow(backend), PasteBackend::Outcome::Pasted);
        QCOMPARE(target.waitForLine("key "), keystroke);
        if (!text.isEmpty())
            QCOMPARE(target.waitForLine("text "), text);
        else
            QVERIFY(target.waitForLine("text ", 300).isNull());
        // No modifier is left held: the next key the user types is plain.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("x")});
        QCOMPARE(target.waitForLine("key "), QByteArray("X"));
    }
};

QTEST_MAIN(X11PasteBackendTest)
#include "X11PasteBackendTest.moc"
