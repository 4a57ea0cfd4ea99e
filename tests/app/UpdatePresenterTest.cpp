#include "app/UpdatePresenter.h"

#include "LoopbackHttpServer.h"
#include "QuickItems.h"
#include "components/FloatingPanel.h"
#include "components/OrvantaQml.h"
#include "core/Settings.h"
#include "tray/TrayController.h"
#include "updates/UpdateService.h"
#include "updates/UpdateSignature.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// What the user sees of the update service in the running program: the tray window's banner
// for an update found while they were elsewhere, and the dialog its "Update…" button opens,
// against a signed feed on loopback.
class UpdatePresenterTest : public QObject
{
    Q_OBJECT

    UpdateSignature::KeyPair m_keys;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QTemporaryDir m_dir;

    UpdateService::Config config(bool withKey) const
    {
        // An empty public key makes a build without an updater. The default 0.1.0 is older than
        // the 0.2.0 in the feed, so a check with the key finds an update.
        UpdateService::Config c;
        c.feedUrl = m_server->url(QStringLiteral("/feed.json"));
        c.publicKey = withKey ? QString::fromLatin1(m_keys.publicKey.toBase64()) : QString();
        c.appVersion = QStringLiteral("0.1.0");
        c.downloadFolder = m_dir.filePath(QStringLiteral("downloads"));
        return c;
    }

    // Looks up by objectName and gives null when nothing matches, so callers test the pointer
    // before they use it.
    static QQuickItem *find(TrayController &tray, const char *name)
    {
        return tray.window()->contentRoot()->findChild<QQuickItem *>(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(UpdateSignature::initialize());
        m_keys = UpdateSignature::generateKeyPair();
        m_server = std::make_unique<LoopbackHttpServer>();
        const QString toSign = m_dir.filePath(QStringLiteral("release"));
        QFile f(toSign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("new");
        f.close();
        // The signature covers the three bytes "new", which is also why the feed entry gives the
        // size as 3.
        const QByteArray signature = *UpdateSignature::signFile(toSign, m_keys.secretKey);
        const QJsonObject entry{{QStringLiteral("version"), QStringLiteral("0.2.0")},
                                {QStringLiteral("displayVersion"), QStringLiteral("0.2")},
                                {QStringLiteral("url"), m_server->url(QStringLiteral("/Orvanta.AppImage")).toString()},
                                {QStringLiteral("size"), 3.0},
                                {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())}};
        m_server->route(QStringLiteral("/feed.json"),
                        {.status = 200,
                         .body = QJsonDocument(QJsonObject{{QStringLiteral("releases"), QJsonArray{entry}}}).toJson()});
    }
    // Wipes stored settings so that nothing one test saved changes the next.
    void init() { Settings::open()->clear(); }

    void backgroundFindWaitsInTheBannerUntilClicked()
    {
        UpdateService updates(config(true));
        updates.setImmediateFocus([] { return false; }); // the user works in another program
        TrayController tray(nullptr, nullptr);
        UpdatePresenter presenter(&updates, &tray, OrvantaQml::engine(), [] {});

        QSignalSpy finished(&updates, &UpdateService::checkFinished);
        updates.checkInBackground();
        QVERIFY(finished.wait(20000));
        QCOMPARE(tray.pendingVersion(), QStringLiteral("0.2"));
        QVERIFY(!presenter.dialog()); // no window pushed at the user

        tray.show();
        QVERIFY(QTest::qWaitForWindowExposed(tray.window()));
        QQuickItem *banner = find(tray, "updateBanner");
        QVERIFY(banner && banner->isVisible());
        QVERIFY(QuickItems::click(tray.window()->contentRoot(), QStringLiteral("updateButton")));

        QVERIFY(finished.wait(20000));
        QVERIFY(presenter.dialog());
        QTRY_VERIFY(presenter.dialog()->isVisible());
        QCOMPARE(updates.dialog()->status(), UpdateService::Status::Found);
        QCOMPARE(updates.dialog()->availableVersion(), QStringLiteral("0.2"));
        // The user has seen it: the banner goes.
        QCOMPARE(tray.pendingVersion(), QString());
        QVERIFY(!banner->isVisible());

        // Later closes the dialog; a second user check builds no second dialog.
        QQuickWindow *first = presenter.dialog();
        updates.later();
        QTRY_VERIFY(!first->isVisible());
        updates.checkForUpdates();
        QVERIFY(finished.wait(20000));
        QCOMPARE(presenter.dialog(), first);
        QTRY_VERIFY(first->isVisible());
    }

    void userCheckWithNothingNewSaysSo()
    {
        UpdateService::Config c = config(true);
        // Equal to the version in the feed, so there is nothing newer to offer, yet a check the
        // user asked for must still open the dialog with that answer.
        c.appVersion = QStringLiteral("0.2.0");
        UpdateService updates(c);
        TrayController tray(nullptr, nullptr);
        UpdatePresenter presenter(&updates, &tray, OrvantaQml::engine(), [] {});
        QSignalSpy finished(&updates, &UpdateService::checkFinished);
        updates.checkForUpdates(); // the settings window's "Check for Updates…"
        QVERIFY(finished.wait(20000));
        QVERIFY(presenter.dialog());
        QTRY_VERIFY(presenter.dialog()->isVisible());
        QCOMPARE(updates.dialog()->status(), UpdateService::Status::UpToDate);
    }

    void buildWithoutKeyStaysQuiet()
    {
        // No warning for a build that simply has no updater; nothing is ever checked.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The server and its counter are shared with the other tests, so the count is compared
        // with its value before, not with zero.
        const int before = m_server->requestCount(QStringLiteral("/feed.json"));
        UpdateService updates(config(false));
        TrayController tray(nullptr, nullptr);
        UpdatePresenter presenter(&updates, &tray, OrvantaQml::engine(), [] {});
        // With no delay, a check would fall inside the 200 ms wait below and raise the request
        // count.
        presenter.start(std::chrono::milliseconds(0));
        QTest::qWait(200);
        QCOMPARE(m_server->requestCount(QStringLiteral("/feed.json")), before);
        QVERIFY(!updates.canCheckForUpdates());
        QVERIFY(!presenter.dialog());
    }

    void restartAfterInstallRelaunches()
    {
        UpdateService updates(config(true));
        TrayController tray(nullptr, nullptr);
        int relaunched = 0;
        UpdatePresenter presenter(&updates, &tray, OrvantaQml::engine(), [&relaunched] { ++relaunched; });
        // Emitted by hand in place of a real install. The callback has to run during the emit,
        // since the count is compared without waiting.
        Q_EMIT updates.relaunchRequested();
        QCOMPARE(relaunched, 1);
    }
};

QTEST_MAIN(UpdatePresenterTest)
#include "UpdatePresenterTest.moc"
