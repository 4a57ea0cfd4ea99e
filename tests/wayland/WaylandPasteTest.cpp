#include "platform/PortalPasteBackend.h"

#include <QApplication>
#include <QClipboard>
#include <QCoroTask>
#include <QDBusConnection>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

// Paste after copying in a real Plasma Wayland session (plasma-session.sh): the real desktop
// portal's RemoteDesktop keyboard types Ctrl+V into a native Wayland text field, which pastes
// what this process holds on the clipboard. The desktop asks the user once; the test answers
// like a user, with Return through KWin's fake input.
class WaylandPasteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QPlainTextEdit> field;

    // Runs a paste, accepting the desktop's question when it takes the keyboard.
    std::optional<PasteBackend::Outcome> paste(PortalPasteBackend &backend, bool *asked)
    {
        std::optional<PasteBackend::Outcome> outcome;
        auto task = backend.paste().then([&](PasteBackend::Outcome o) { outcome = o; });
        QDeadlineTimer deadline(30000);
        while (!outcome && !deadline.hasExpired()) {
            QTest::qWait(300);
            if (!outcome && !field->window()->isActiveWindow()) {
                *asked = true;
                QProcess::execute(qEnvironmentVariable("ORVANTA_FAKEKEY"),
                                  {QStringLiteral("+28"), QStringLiteral("-28")});
            }
        }
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariable("WAYLAND_DISPLAY") != QLatin1String("wayland-orvanta"))
            QSKIP("runs inside tests/wayland/plasma-session.sh");
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("wayland"),
                 qPrintable(QGuiApplication::platformName()));
        if (!PortalPasteBackend::isAvailable(QDBusConnection::sessionBus()))
            QSKIP("this desktop portal offers no RemoteDesktop keyboard");
        field = std::make_unique<QPlainTextEdit>();
        field->resize(400, 300);
        field->show();
        QTRY_VERIFY_WITH_TIMEOUT(field->window()->isActiveWindow(), 15000);
    }

    void pastesThroughThePortalAndKeepsItsSession()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("Rappeler Julie – «demain» 9h"));
        PortalPasteBackend backend(QDBusConnection::sessionBus());
        bool asked = false;
        QCOMPARE(paste(backend, &asked), std::optional(PasteBackend::Outcome::Pasted));
        QTRY_COMPARE_WITH_TIMEOUT(field->toPlainText(), QStringLiteral("Rappeler Julie – «demain» 9h"), 5000);

        // The session granted once serves the next paste, with no question.
        QGuiApplication::clipboard()->setText(QStringLiteral(" et Marc"));
        bool askedAgain = false;
        QCOMPARE(paste(backend, &askedAgain), std::optional(PasteBackend::Outcome::Pasted));
        QTRY_COMPARE_WITH_TIMEOUT(field->toPlainText(), QStringLiteral("Rappeler Julie – «demain» 9h et Marc"), 5000);
        QVERIFY(!askedAgain);
        qInfo() << "the desktop asked before the first paste:" << asked;
    }
};

QTEST_MAIN(WaylandPasteTest)
#include "WaylandPasteTest.moc"
