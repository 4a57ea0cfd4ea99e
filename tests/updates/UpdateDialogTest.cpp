#include "LoopbackHttpServer.h"
#include "QuickItems.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "updates/UpdateService.h"
#include "updates/UpdateSignature.h"
#include "updates/UpdatesQmlTypes.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The update dialog on a real X display, its buttons clicked, against a feed and a signed
// release served on loopback.
class UpdateDialogTest : public QObject
{
    Q_OBJECT

    UpdateSignature::KeyPair m_keys;
    // Replaced in init(), so routes and request counts start empty for the next test.
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Holds the installed program, the file to sign and the downloads; replacing it in init()
    // removes the previous folder from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the installed program inside m_dir, which config() hands to the service as the file
    // to replace.
    QString m_appImage;

    static QQuickItem *item(QQuickWindow *window, const QString &name)
    {
        return QuickItems::find(window->contentItem(), name);
    }
    static void click(QQuickWindow *window, const QString &name)
    {
        QVERIFY2(QuickItems::click(window->contentItem(), name), qPrintable(name));
    }
    static QString text(QQuickWindow *window, const QString &name)
    {
        QQuickItem *target = item(window, name);
        return target ? target->property("text").toString() : QString();
    }

    // An unreadable file and an empty one both give an empty array; the tests compare with
    // non-empty contents, so neither can pass.
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Release 0.2.0: `bytes` at /Orvanta.AppImage, listed in the feed with a signature of `signed_`.
    void serveRelease(const QByteArray &bytes, const QByteArray &signedBytes)
    {
        // The signature covers signedBytes while the server sends bytes. Equal arguments make a
        // valid release, different ones a release whose signature does not match.
        const QString toSign = m_dir->filePath(QStringLiteral("to-sign"));
        QFile f(toSign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(signedBytes);
        // Closing writes out the buffered bytes; signFile() opens the file by its path and would
        // otherwise miss them.
        f.close();
        const QByteArray signature = *UpdateSignature::signFile(toSign, m_keys.secretKey);
        m_server->route(QStringLiteral("/Orvanta.AppImage"), {.status = 200, .body = bytes});
        const QJsonObject entry{{QStringLiteral("version"), QStringLiteral("0.2.0")},
                                {QStringLiteral("displayVersion"), QStringLiteral("0.2")},
                                {QStringLiteral("url"), m_server->url(QStringLiteral("/Orvanta.AppImage")).toString()},
                                {QStringLiteral("size"), double(bytes.size())},
                                {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())},
                                {QStringLiteral("notes"), QStringLiteral("Faster start.")}};
        m_server->route(QStringLiteral("/feed.json"),
                        {.status = 200,
                         .body = QJsonDocument(QJsonObject{{QStringLiteral("releases"), QJsonArray{entry}}}).toJson()});
    }

    // Call after init(), since the addresses and paths come from the current server and folder.
    // The version 0.1.0 is older than the 0.2.0 that serveRelease() lists.
    UpdateService::Config config() const
    {
        UpdateService::Config c;
        c.feedUrl = m_server->url(QStringLiteral("/feed.json"));
        c.publicKey = QString::fromLatin1(m_keys.publicKey.toBase64());
        c.appVersion = QStringLiteral("0.1.0");
        c.appImagePath = m_appImage;
        c.downloadFolder = m_dir->filePath(QStringLiteral("downloads"));
        return c;
    }

    // The dialog as the application shows it: bound to the service, visible while it says so.
    static std::unique_ptr<QQuickWindow> dialog(QQmlEngine &engine, UpdateService &service)
    {
        QQmlComponent component(&engine, UpdateDialogView::source());
        // The service is passed as an initial property so that the bindings see it from their
        // first evaluation. The result is null when creation fails or the root is not a window.
        // Callers declare the window after the engine and the service, so it is destroyed before
        // both.
        QObject *root =
            component.createWithInitialProperties({{QStringLiteral("updates"), QVariant::fromValue(&service)}});
        if (!root)
            qWarning() << component.errorString();
        return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow *>(root));
    }

    static void checkAndShow(UpdateService &service, QQuickWindow *window)
    {
        // The spy must exist before the check starts, and wait() counts only a signal that arrives
        // while it is waiting.
        QSignalSpy finished(&service, &UpdateService::checkFinished);
        service.checkForUpdates();
        QVERIFY(finished.wait(20000));
        QVERIFY(service.dialog()->visible());
        QVERIFY(window->isVisible());
        // A window can be visible before the display has exposed it; mouse events are sent only
        // after this.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

private Q_SLOTS:
    // The library has to be initialised before keys are made; if that fails, the check returns
    // before generateKeyPair().
    void initTestCase() { QVERIFY(UpdateSignature::initialize()); m_keys = UpdateSignature::generateKeyPair(); }

    void init()
    {
        // Stored settings outlive a service object, so they are cleared to keep one test's choices
        // out of the next.
        Settings::open()->clear();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_appImage = m_dir->filePath(QStringLiteral("apps/Orvanta.AppImage"));
        // QFile creates the file but not its missing parent folder.
        QDir().mkpath(QFileInfo(m_appImage).absolutePath());
        QFile f(m_appImage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old program");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Translations are installed on the application itself, so a French row would otherwise leave
    // later tests comparing English texts with French ones.
    void cleanup() { Translations::install(*QCoreApplication::instance(), QStringLiteral("en")); }

    void foundReleaseShowsItsChoices_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("buttons"); // skip, later, install
        QTest::addColumn<QString>("status");
        QTest::newRow("en") << "en" << QStringList{"Skip this version", "Later", "Install"}
                            << "Orvanta 0.2 is available. You have 0.1.0.";
        QTest::newRow("fr") << "fr" << QStringList{"Ignorer cette version", "Plus tard", "Installer"}
                            << "Orvanta 0.2 est disponible. Vous avez la version 0.1.0.";
    }
    void foundReleaseShowsItsChoices()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, buttons);
        QFETCH(QString, status);
        // The language is set before the service and the dialog exist, so their texts are produced
        // in it from the start.
        Translations::install(*QCoreApplication::instance(), language);
        serveRelease("new program", "new program");
        UpdateService service(config());
        QQmlEngine engine;
        auto window = dialog(engine, service);
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        checkAndShow(service, window.get());
        QCOMPARE(text(window.get(), QStringLiteral("skipButton")), buttons[0]);
        QCOMPARE(text(window.get(), QStringLiteral("laterButton")), buttons[1]);
        QCOMPARE(text(window.get(), QStringLiteral("installButton")), buttons[2]);
        QCOMPARE(text(window.get(), QStringLiteral("updateStatusText")), status);
        // Every button fits inside the window.
        for (const char *name : {"skipButton", "laterButton", "installButton"}) {
            // The button's rectangle is mapped to the scene and must lie inside the window. Longer
            // labels, such as the French ones, could push a button past the edge.
            QQuickItem *button = item(window.get(), QLatin1String(name));
            const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            QVERIFY2(QRectF(0, 0, window->width(), window->height()).contains(r), name);
        }
    }

    void installReplacesTheAppImage()
    {
        serveRelease("new program", "new program");
        UpdateService service(config());
        QQmlEngine engine;
        auto window = dialog(engine, service);
        checkAndShow(service, window.get());
        QSignalSpy installed(&service, &UpdateService::installFinished);
        click(window.get(), QStringLiteral("installButton"));
        QVERIFY(installed.wait(20000));
        QCOMPARE(service.dialog()->status(), UpdateService::Status::Installed);
        QCOMPARE(contents(m_appImage), QByteArray("new program"));
        QVERIFY(window->isVisible());
        // The same item now carries another label, so a second click on "installButton" asks for a
        // restart.
        QCOMPARE(text(window.get(), QStringLiteral("installButton")), QStringLiteral("Restart now"));
        QVERIFY(!item(window.get(), QStringLiteral("skipButton")));

        QSignalSpy relaunch(&service, &UpdateService::relaunchRequested);
        click(window.get(), QStringLiteral("installButton"));
        // The count is read without waiting, so the signal has to be emitted during the click.
        QCOMPARE(relaunch.count(), 1);
    }

    void refusedSignatureInstallsNothing()
    {
        // The feed lists the size of the bytes really served, 16, so the length agrees and only
        // the signature can cause the refusal.
        serveRelease("tampered program", "new program");
        UpdateService service(config());
        QQmlEngine engine;
        auto window = dialog(engine, service);
        checkAndShow(service, window.get());
        QSignalSpy installed(&service, &UpdateService::installFinished);
        click(window.get(), QStringLiteral("installButton"));
        QVERIFY(installed.wait(20000));
        QCOMPARE(service.dialog()->status(), UpdateService::Status::Refused);
        QCOMPARE(contents(m_appImage), QByteArray("old program"));
        QCOMPARE(text(window.get(), QStringLiteral("updateStatusText")),
                 QStringLiteral("The update's signature could not be verified. Nothing was installed."));
        QVERIFY(!item(window.get(), QStringLiteral("installButton")));
        click(window.get(), QStringLiteral("laterButton"));
        QTRY_VERIFY(!window->isVisible());
    }

    // Later, the close button and Skip all hide the dialog without installing; only Skip keeps a
    // scheduled check from showing the same version again.
    void dismissing_data()
    {
        // Either the objectName of the button to click or "close", which closes the window itself.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("shownAgain");
        QTest::newRow("Later") << "laterButton" << true;
        QTest::newRow("window closed") << "close" << true;
        QTest::newRow("Skip this version") << "skipButton" << false;
    }
    void dismissing()
    {
        QFETCH(QString, how);
        QFETCH(bool, shownAgain);
        serveRelease("new program", "new program");
        UpdateService service(config());
        // The background check at the end shows its dialog only when the application counts as in
        // focus; fixing the answer keeps the result independent of the desktop.
        service.setImmediateFocus([] { return true; });
        QQmlEngine engine;
        auto window = dialog(engine, service);
        checkAndShow(service, window.get());
        if (how == u"close")
            window->close();
        else
            click(window.get(), how);
        QTRY_VERIFY(!window->isVisible());
        // The window and the service must agree: closing the window directly also has to reach the
        // service's own visible state.
        QVERIFY(!service.dialog()->visible());
        QCOMPARE(m_server->requestCount(QStringLiteral("/Orvanta.AppImage")), 0);
        QCOMPARE(contents(m_appImage), QByteArray("old program"));

        QSignalSpy finished(&service, &UpdateService::checkFinished);
        // The same release is still in the feed, so the outcome depends only on how the dialog was
        // dismissed.
        service.checkInBackground();
        QVERIFY(finished.wait(20000));
        QCOMPARE(service.dialog()->visible(), shownAgain);
        QCOMPARE(window->isVisible(), shownAgain);
    }
};

// Creates a GUI application, which the Quick window needs.
QTEST_MAIN(UpdateDialogTest)
#include "UpdateDialogTest.moc"
