/*
 * Tests the update service without any window: version ordering, feed parsing, download, signature
 * check, installation and stored settings. Most service tests publish a feed on a loopback server,
 * build an UpdateService from config(), then run check() and, where needed, installAndWait(),
 * which block until the service signals that it has finished. Outcomes are read from the service's
 * dialog state, its log messages and the files on disk. init() clears the settings and replaces
 * the server and folder, so a test must set its routes and settings before the step that reads
 * them. The last test runs the external signing tool and feeds its output through the same path.
 */
#include "updates/UpdateService.h"

#include "LoopbackHttpServer.h"
#include "core/Settings.h"
#include "updates/SemanticVersion.h"
#include "updates/UpdateSignature.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Status = UpdateService::Status;

// A slot ending in _data fills the table for the slot of the same name, which runs once per row.
// Messages named with ignoreMessage() are also expectations: if one never appears the test fails,
// so their wording is part of what is tested.
class UpdateServiceTest : public QObject
{
    Q_OBJECT

private:
    // Made once for the whole run; releases signed with its secret key match the public key in
    // config().
    UpdateSignature::KeyPair m_keys;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Temporary root for the installed program, the downloads and the files to sign.
    std::unique_ptr<QTemporaryDir> m_dir;

    // With no argument the AppImage path stays empty, and the service then opens the verified
    // download instead of replacing a file. The result depends on the current server and folder,
    // so repeated calls within a test give the same values.
    UpdateService::Config config(const QString &appImage = {}) const
    {
        UpdateService::Config c;
        c.feedUrl = m_server->url(QStringLiteral("/feed.json"));
        c.publicKey = QString::fromLatin1(m_keys.publicKey.toBase64());
        c.appVersion = QStringLiteral("0.1.0");
        c.appImagePath = appImage;
        c.downloadFolder = m_dir->filePath(QStringLiteral("downloads"));
        return c;
    }

    // Builds a feed entry that is well formed but cannot be installed by default: the signature is
    // a filler of 64 bytes and the address is a dummy. That is enough for tests that stop after
    // the check.
    static QJsonObject entry(const QString &version, const QByteArray &file = "payload",
                             const QByteArray &signature = {}, const QUrl &url = {})
    {
        // The display version keeps the first two parts, so "0.2.0" is shown as "0.2"; this is why
        // tests expect "0.2" in texts and "0.2.0" in the log.
        return QJsonObject{{QStringLiteral("version"), version},
                           {QStringLiteral("displayVersion"), version.section(u'.', 0, 1)},
                           {QStringLiteral("url"), url.isEmpty() ? QStringLiteral("https://127.0.0.1/x") : url.toString()},
                           {QStringLiteral("size"), double(file.size())},
                           {QStringLiteral("signature"), QString::fromLatin1(signature.isEmpty()
                                                                                ? QByteArray(64, '\1').toBase64()
                                                                                : signature.toBase64())},
                           {QStringLiteral("notes"), QStringLiteral("Faster.")}};
    }

    // Setting the route again replaces the old feed, so a test can publish a new release between
    // two checks of the same service.
    void serveFeed(const QJsonArray &releases)
    {
        m_server->route(
            QStringLiteral("/feed.json"),
            {.status = 200, .body = QJsonDocument(QJsonObject{{QStringLiteral("releases"), releases}}).toJson()});
    }

    // The secret key is a parameter so that a test can sign with a key the service does not know.
    QByteArray signBytes(const QByteArray &bytes, const QByteArray &secret)
    {
        const QString path = m_dir->filePath(QStringLiteral("to-sign"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // The bytes must be on disk before signFile() reads the file by its path.
        f.close();
        return *UpdateSignature::signFile(path, secret);
    }

    // Serves a release file at /Orvanta.AppImage and lists it as 0.2.0 in the feed.
    void serveRelease(const QByteArray &bytes, const QByteArray &signature, qint64 announced = -1)
    {
        // The signature is passed in ready-made, so a test can combine any bytes, signature and
        // size. A negative announced size keeps the true one.
        const QUrl url = m_server->url(QStringLiteral("/Orvanta.AppImage"));
        m_server->route(QStringLiteral("/Orvanta.AppImage"), {.status = 200, .body = bytes});
        QJsonObject e = entry(QStringLiteral("0.2.0"), bytes, signature, url);
        // insert() overwrites the size that entry() took from the real bytes.
        if (announced >= 0)
            e.insert(QStringLiteral("size"), double(announced));
        serveFeed({e});
    }

    // Runs one check to its end, either as the user's request or as a scheduled one; the two
    // differ in when a dialog appears.
    static void check(UpdateService &service, bool user = true)
    {
        // Connected before the check starts. The wait succeeds only for a signal that arrives
        // during it, so the check has to finish asynchronously.
        QSignalSpy finished(&service, &UpdateService::checkFinished);
        if (user)
            service.checkForUpdates();
        else
            service.checkInBackground();
        QVERIFY(finished.wait(20000));
    }

    // Needs a release found by an earlier check(). It returns after success and failure alike, so
    // callers look at the status afterwards.
    static void installAndWait(UpdateService &service)
    {
        QSignalSpy finished(&service, &UpdateService::installFinished);
        service.install();
        QVERIFY(finished.wait(20000));
    }

    // Writes the "installed" program and returns its path for config(). It sits in a folder of its
    // own, so a test can list that folder and notice leftovers.
    QString makeAppImage(const QByteArray &content)
    {
        const QString path = m_dir->filePath(QStringLiteral("apps/Orvanta.AppImage"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        // Group execution is set as well as the owner's, so a replacement that restores only the
        // owner's bit is noticed.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                         | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        return path;
    }

    // Returns an empty array when the file cannot be opened, which never equals the non-empty
    // contents expected by the tests.
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Debug output is switched on because some tests expect the debug message "Pas de mise à
        // jour", and an expected message that is filtered out counts as a failure.
        QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.updates.debug=true"));
        // Must succeed before any key is generated or file signed.
        QVERIFY(UpdateSignature::initialize());
        m_keys = UpdateSignature::generateKeyPair();
    }

    void init()
    {
        // The last check, a skipped version and the switches can persist between services, so
        // every test starts from empty settings.
        Settings::open()->clear();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_dir = std::make_unique<QTemporaryDir>();
    }

    // The order column is the sign of a compared with b: 1 for newer, 0 for equal, -1 for older.
    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("patch") << "0.1.1" << "0.1.0" << 1;
        // Compared as text, "0.10.0" would come before "0.9.0", because '1' sorts before '9'.
        QTest::newRow("numeric, not text") << "0.10.0" << "0.9.0" << 1;
        QTest::newRow("missing parts are zero") << "1.0" << "1.0.0" << 0;
        QTest::newRow("leading v") << "v2.0.0" << "1.9.9" << 1;
        QTest::newRow("pre-release before release") << "1.0.0-beta.1" << "1.0.0" << -1;
        QTest::newRow("pre-release numbers numerically") << "1.0.0-beta.10" << "1.0.0-beta.9" << 1;
        // A purely numeric identifier ranks below one with letters, so 1.0.0-1 is older than
        // 1.0.0-alpha.
        QTest::newRow("numeric id before text") << "1.0.0-1" << "1.0.0-alpha" << -1;
        QTest::newRow("longer pre-release after") << "1.0.0-alpha.1" << "1.0.0-alpha" << 1;
        QTest::newRow("build metadata ignored") << "1.0.0+20240101" << "1.0.0" << 0;
        // Both first parts fit a signed 64-bit integer, but as doubles they would round to the
        // same number and the .9 would then decide wrongly.
        QTest::newRow("18-digit part") << "999999999999999999.0" << "999999999999999998.9" << 1;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const auto va = SemanticVersion::parse(a);
        const auto vb = SemanticVersion::parse(b);
        // Both must parse before they are dereferenced below.
        QVERIFY(va && vb);
        const auto c = *va <=> *vb;
        // The comparison yields an ordering rather than an int, so it is reduced to -1, 0 or 1 to
        // match the column.
        QCOMPARE(c < 0 ? -1 : c > 0 ? 1 : 0, order);
    }

    // Texts that must give no version at all, rather than a partial or clamped one.
    void hostileVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("overflowing part") << "99999999999999999999999999.0";
        QTest::newRow("negative") << "-1.0";
        QTest::newRow("empty part") << "1..2";
        QTest::newRow("trailing dot") << "1.2.";
        QTest::newRow("letters") << "one.two";
        // The NUL sits in the middle: a parser that stopped there would see the acceptable
        // "1.0.0-a".
        QTest::newRow("nul in pre-release") << QStringLiteral("1.0.0-a") + QChar(0) + u'b';
        QTest::newRow("empty build") << "1.0.0+";
        QTest::newRow("huge") << QString(100000, u'9');
        // Fifty times "1." plus a final "1" makes 51 parts, each valid by itself, so the number of
        // parts is what gets refused.
        QTest::newRow("many parts") << QStringLiteral("1.").repeated(50) + u'1';
        // These are digits to Unicode-aware functions such as QChar::isDigit(), yet only ASCII
        // digits may count here.
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661.\u0662");
        QTest::newRow("format string") << "%s%n%x";
    }
    void hostileVersion()
    {
        QFETCH(QString, text);
        QVERIFY(!SemanticVersion::parse(text));
    }

    // The pending column is the version kept as a reminder. It is filled only when no dialog is
    // shown, that is for a scheduled check while another application is in front.
    void newerVersionFound_data()
    {
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<bool>("inFocus");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("pending");
        QTest::newRow("user check") << true << true << true << "";
        QTest::newRow("scheduled, in front") << false << true << true << "";
        QTest::newRow("scheduled, in another app") << false << false << false << "0.2";
    }
    void newerVersionFound()
    {
        QFETCH(bool, userInitiated);
        QFETCH(bool, inFocus);
        QFETCH(bool, dialog);
        QFETCH(QString, pending);

        // The newest release stands in the middle, so taking the first or the last entry would
        // fail. 0.1.5 is also newer than the running 0.1.0 but must lose to 0.2.0.
        serveFeed({entry(QStringLiteral("0.0.9")), entry(QStringLiteral("0.2.0")), entry(QStringLiteral("0.1.5"))});
        UpdateService service(config());
        // Replaces the real focus test with the row's answer, since this program has no window.
        service.setImmediateFocus([inFocus] { return inFocus; });
        QVERIFY(service.canCheckForUpdates());
        // Nothing is stored yet; a valid time at the end of the test therefore comes from this
        // check.
        QVERIFY(!service.lastCheck().isValid());
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, userInitiated);

        QCOMPARE(service.dialog()->visible(), dialog);
        QCOMPARE(service.hasPendingVersion(), !pending.isEmpty());
        QCOMPARE(service.pendingVersion(), pending);
        if (dialog) {
            QCOMPARE(service.dialog()->status(), Status::Found);
            QCOMPARE(service.dialog()->availableVersion(), QStringLiteral("0.2"));
            QCOMPARE(service.dialog()->releaseNotes(), QStringLiteral("Faster."));
            QCOMPARE(service.dialog()->statusText(), QStringLiteral("Orvanta 0.2 is available. You have 0.1.0."));
        }
        QVERIFY(service.lastCheck().isValid());
        // The service must be ready for another check once the first has finished.
        QVERIFY(service.canCheckForUpdates());
    }

    void pendingVersionFollowsAnnouncements()
    {
        UpdateService service(config());
        // Out of focus, a scheduled check leaves a pending version instead of opening the dialog.
        service.setImmediateFocus([] { return false; });
        QSignalSpy changed(&service, &UpdateService::pendingVersionChanged);

        serveFeed({entry(QStringLiteral("0.2.0"))});
        check(service, false);
        QCOMPARE(service.pendingVersion(), QStringLiteral("0.2"));
        check(service, false); // the same announcement again notifies nobody
        QCOMPARE(changed.count(), 1);

        serveFeed({entry(QStringLiteral("0.3.0"))});
        check(service, false);
        // A newer release replaces the reminder, which is the second change signal.
        QCOMPARE(service.pendingVersion(), QStringLiteral("0.3"));

        // The banner: the user looks, the check shows the dialog, the reminder goes.
        service.setImmediateFocus([] { return true; });
        check(service, true);
        QVERIFY(service.dialog()->visible());
        QVERIFY(!service.hasPendingVersion());
        // The three changes are 0.2 set, 0.3 set and the reminder cleared when the dialog
        // appeared. later() then adds none, because nothing is pending any more.
        QCOMPARE(changed.count(), 3);
        service.later();
        QVERIFY(!service.dialog()->visible());
        QCOMPARE(changed.count(), 3);
    }

    void noneFound()
    {
        // The first entry equals the running version and the second is older, so neither may be
        // offered.
        serveFeed({entry(QStringLiteral("0.1.0")), entry(QStringLiteral("0.0.1"))});
        UpdateService service(config());
        QTest::ignoreMessage(QtDebugMsg, "Pas de mise à jour");
        check(service, false);
        QVERIFY(!service.dialog()->visible());
        QVERIFY(!service.hasPendingVersion());
        QVERIFY(service.lastCheck().isValid());

        // An expected message is used up by one match, so the second check needs its own.
        QTest::ignoreMessage(QtDebugMsg, "Pas de mise à jour");
        check(service, true);
        // A check the user asked for reports that the program is up to date; the scheduled one
        // above stayed silent.
        QCOMPARE(service.dialog()->status(), Status::UpToDate);
    }

    // Bodies that make the whole feed unusable, unlike a single bad entry, which is skipped.
    void invalidFeed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("not JSON") << QByteArray("<rss>") << 200;
        QTest::newRow("an array") << QByteArray("[]") << 200;
        // The version inside is higher than the running one, so reading this object as if it were
        // a list would wrongly find an update.
        QTest::newRow("releases not a list") << QByteArray(R"({"releases": {"version": "9.0.0"}})") << 200;
        QTest::newRow("truncated") << QByteArray(R"({"releases": [{"version": "9.0.0")") << 200;
        // The HTTP status alone must stop the check.
        QTest::newRow("server error") << QByteArray("oops") << 500;
    }
    void invalidFeed()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_server->route(QStringLiteral("/feed.json"), {.status = status, .body = body});
        UpdateService service(config());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Vérification interrompue : .+")));
        check(service, true);
        QVERIFY(!service.dialog()->visible());
        QVERIFY(!service.hasPendingVersion());
        // A failed check is not recorded as the last one. With no time stored the next check is
        // still due, as the "never" row of checkIsDue_data() shows.
        QVERIFY(!service.lastCheck().isValid());
        QVERIFY(service.canCheckForUpdates());
    }

    // Each row spoils one field of an entry. Unless its version is the spoiled field it claims
    // 9.0.0, which would win over 0.2.0 if the entry were accepted.
    void malformedEntriesAreSkipped_data()
    {
        QTest::addColumn<QJsonObject>("bad");
        // Starts from a valid entry and overwrites one key, so the refusal can come only from that
        // field.
        const auto with = [this](const QString &key, const QJsonValue &value) {
            QJsonObject e = entry(QStringLiteral("9.0.0"));
            e.insert(key, value);
            return e;
        };
        QTest::newRow("overflowing version") << with(QStringLiteral("version"), QStringLiteral("99999999999999999999999.0"));
        QTest::newRow("version not a string") << with(QStringLiteral("version"), 9);
        QTest::newRow("version with NUL") << with(QStringLiteral("version"), QStringLiteral("9.0.0-a") + QChar(0));
        QTest::newRow("huge version") << with(QStringLiteral("version"), QString(1 << 16, u'9'));
        QTest::newRow("file URL") << with(QStringLiteral("url"), QStringLiteral("file:///etc/passwd"));
        // Plain HTTP is accepted for the loopback server of these tests but not for another host.
        QTest::newRow("plain HTTP elsewhere") << with(QStringLiteral("url"), QStringLiteral("http://example.org/x"));
        QTest::newRow("negative size") << with(QStringLiteral("size"), -5);
        QTest::newRow("fractional size") << with(QStringLiteral("size"), 1.5);
        // Far beyond the range of a 64-bit integer, so it has to be refused before any conversion.
        QTest::newRow("absurd size") << with(QStringLiteral("size"), 1e300);
        QTest::newRow("size as text") << with(QStringLiteral("size"), QStringLiteral("7"));
        // Valid base64, but it decodes to three bytes only.
        QTest::newRow("short signature") << with(QStringLiteral("signature"), QStringLiteral("AAAA"));
        // 88 characters is the base64 length of 64 bytes, so the length fits and only the
        // characters are wrong.
        QTest::newRow("signature not base64") << with(QStringLiteral("signature"), QString(88, u'*'));
    }
    void malformedEntriesAreSkipped()
    {
        QFETCH(QJsonObject, bad);
        // The bad entry comes first; the good one behind it must still be read.
        serveFeed({bad, entry(QStringLiteral("0.2.0"))});
        UpdateService service(config());
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, true);
        QCOMPARE(service.dialog()->availableVersion(), QStringLiteral("0.2"));
    }

    // The display version comes from the feed and reaches the user's screen, so control characters
    // are removed and the length is limited.
    void hostileDisplayVersionIsCleaned()
    {
        QJsonObject e = entry(QStringLiteral("0.2.0"));
        // An escape character and a right-to-left override are mixed in, followed by 500 letters.
        // Only the invisible characters go: "0.2[31m" stays as 7 plain characters, and 57 of the
        // letters fill it up to 64.
        e.insert(QStringLiteral("displayVersion"), QStringLiteral("0.2\u001b[31m\u202e") + QString(500, u'x'));
        serveFeed({e});
        UpdateService service(config());
        // Out of focus the text ends up in pendingVersion(), where the test can measure it.
        service.setImmediateFocus([] { return false; });
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Mise à jour trouvée")));
        check(service, false);
        QCOMPARE(service.pendingVersion().size(), 64);
        QVERIFY(service.pendingVersion().startsWith(QStringLiteral("0.2[31mx")));
    }

    // With the header the size is known before the body arrives; without it the excess can be
    // noticed only while reading.
    void hugeFeedIsNotReadWhole_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::newRow("with Content-Length") << true;
        QTest::newRow("without Content-Length") << false;
    }
    void hugeFeedIsNotReadWhole()
    {
        QFETCH(bool, announceLength);
        // The server writes no faster than the client drains, so its count of streamed bytes shows
        // roughly how far the client read.
        const qint64 fifty = qint64(50) * 1024 * 1024;
        LoopbackHttpServer::Response r;
        r.streamBytes = fifty;
        r.announceLength = announceLength;
        m_server->route(QStringLiteral("/feed.json"), r);
        UpdateService service(config());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Vérification interrompue : flux trop volumineux")));
        check(service, true);
        QVERIFY(!service.dialog()->visible());
        // The limit is a quarter of the 50 MiB, about 13 million bytes. The margin is wide because
        // the count includes bytes still queued in the server and the sockets when the client
        // gives up.
        QVERIFY2(m_server->streamedBytes() < fifty / 4, QByteArray::number(m_server->streamedBytes()));
    }

    void unreachableFeedOnlyLogs()
    {
        // Listening once obtains a free port number; after close() nothing answers there, so the
        // connection is refused at once instead of timing out.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        // The stored address takes the place of the one in config(), and it is set before the
        // service is built.
        Settings::setValue(SettingsKey::updateFeedURL, QStringLiteral("http://127.0.0.1:%1/feed.json").arg(port));
        UpdateService service(config());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Vérification interrompue : .*refused")));
        check(service, true);
        QVERIFY(!service.dialog()->visible());
        // Even though the user asked for this check, a network failure leaves the dialog untouched
        // and appears only in the log.
        QCOMPARE(service.dialog()->status(), Status::Idle);
        QVERIFY(!service.hasPendingVersion());
        QVERIFY(service.canCheckForUpdates());
    }

    // A stored address is used only if it passes the rules for feed addresses; otherwise the
    // configured one stays in force.
    void feedUrlSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("usesSetting");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("plain http elsewhere refused") << QVariant(QStringLiteral("http://example.org/feed")) << false;
        QTest::newRow("not a URL") << QVariant(QStringLiteral("::::")) << false;
        QTest::newRow("a number") << QVariant(12) << false;
        // Nothing has to listen on this port, because the test only reads the chosen address and
        // never fetches it.
        QTest::newRow("loopback") << QVariant(QStringLiteral("http://127.0.0.1:1/other.json")) << true;
    }
    void feedUrlSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, usesSetting);
        // An invalid QVariant stands for a setting that was never written.
        if (stored.isValid())
            Settings::setValue(SettingsKey::updateFeedURL, stored);
        UpdateService service(config());
        QCOMPARE(service.feedUrl(), usesSetting ? QUrl(stored.toString()) : config().feedUrl);
    }

    void badSignatureIsRefused()
    {
        const QByteArray original = "old program";
        const QString appImage = makeAppImage(original);
        // The signature is genuine and covers exactly the served bytes, but it was made with a key
        // the service does not have. Only the check against the configured public key can refuse
        // it.
        const auto stranger = UpdateSignature::generateKeyPair();
        const QByteArray release = "new program";
        serveRelease(release, signBytes(release, stranger.secretKey));

        UpdateService service(config(appImage));
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, true);
        QTest::ignoreMessage(QtWarningMsg, "Signature de la mise à jour invalide : rien n'est installé");
        installAndWait(service);

        QCOMPARE(service.dialog()->status(), Status::Refused);
        QVERIFY(service.dialog()->visible());
        QCOMPARE(service.dialog()->statusText(),
                 QStringLiteral("The update's signature could not be verified. Nothing was installed."));
        QCOMPARE(contents(appImage), original);
        // Hidden files are listed too, so a temporary file starting with a dot would be noticed
        // beside the program.
        QCOMPARE(QDir(QFileInfo(appImage).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Orvanta.AppImage")});
        // The refused download must not stay on disk, where it could be opened by hand.
        QVERIFY(QDir(config().downloadFolder).isEmpty());
    }

    void appImageReplacedInPlace()
    {
        const QString appImage = makeAppImage("old program");
        const QByteArray release(300000, 'n');
        serveRelease(release, signBytes(release, m_keys.secretKey));

        UpdateService service(config(appImage));
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, true);
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour installée : 0.2");
        installAndWait(service);

        QCOMPARE(service.dialog()->status(), Status::Installed);
        QCOMPARE(contents(appImage), release);
        // The new file takes over the permissions set in makeAppImage(); without the owner's
        // execute bit the program could not be restarted.
        QVERIFY(QFileInfo(appImage).permissions().testFlag(QFileDevice::ExeOwner));
        QVERIFY(QFileInfo(appImage).permissions().testFlag(QFileDevice::ExeGroup));
        // One file means that no backup or partial copy remains next to the program.
        QCOMPARE(QDir(QFileInfo(appImage).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        QSignalSpy relaunch(&service, &UpdateService::relaunchRequested);
        service.install(); // "Restart now"
        // In the Installed state install() asks for a restart instead of installing again, and it
        // does so before returning.
        QCOMPARE(relaunch.count(), 1);
    }

    // Without an AppImage path there is no file to replace, so the verified download is handed to
    // the system to open.
    void otherInstallsOpenTheVerifiedDownload()
    {
        const QByteArray release = "a package";
        serveRelease(release, signBytes(release, m_keys.secretKey));
        UpdateService service(config());
        QStringList opened;
        // Records the path instead of starting a program; returning true reports that the file was
        // opened.
        service.setFileOpener([&](const QString &path) {
            opened << path;
            return true;
        });
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, true);
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour ouverte : 0.2");
        installAndWait(service);
        QCOMPARE(service.dialog()->status(), Status::Opened);
        // Exactly one file is opened, and it carries the name at the end of the download address.
        QCOMPARE(opened, QStringList{QDir(config().downloadFolder).filePath(QStringLiteral("Orvanta.AppImage"))});
        QCOMPARE(contents(opened.value(0)), release);
    }

    // The served file has 11 bytes. An announced 5 means too much arrives, and an announced 50
    // means the transfer ends early.
    void downloadOfWrongSizeIsRefused_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::newRow("longer than announced") << qint64(5);
        QTest::newRow("shorter than announced") << qint64(50);
    }
    void downloadOfWrongSizeIsRefused()
    {
        QFETCH(qint64, announced);
        const QString appImage = makeAppImage("old program");
        const QByteArray release = "new program";
        // The signature is valid for the bytes served, so the size alone causes the failure.
        serveRelease(release, signBytes(release, m_keys.secretKey), announced);
        UpdateService service(config(appImage));
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Téléchargement de la mise à jour échoué")));
        installAndWait(service);
        // A wrong size counts as a failed download, not as a refused signature, and the two states
        // stay distinct.
        QCOMPARE(service.dialog()->status(), Status::Failed);
        QCOMPARE(contents(appImage), QByteArray("old program"));
        // The partial or oversized file has to be removed again.
        QVERIFY(QDir(config().downloadFolder).isEmpty());
    }

    void skippedVersionWaitsForANewerOne()
    {
        serveFeed({entry(QStringLiteral("0.2.0"))});
        UpdateService service(config());
        service.setImmediateFocus([] { return true; });
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, false);
        // Works on the release that the check has just found, so the check must come first.
        service.skipThisVersion();
        QVERIFY(!service.dialog()->visible());

        QTest::ignoreMessage(QtDebugMsg, "Pas de mise à jour");
        // The feed still lists 0.2.0, but a scheduled check now treats it as no update.
        check(service, false);
        QVERIFY(!service.dialog()->visible());

        // Asked for, it still shows.
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, true);
        QVERIFY(service.dialog()->visible());
        // Hides the dialog, so that its being visible at the end proves the last check opened it.
        service.later();

        serveFeed({entry(QStringLiteral("0.2.0")), entry(QStringLiteral("0.2.1"))});
        // Both releases display as "0.2", so the skip has to compare the full version: 0.2.1 is
        // not the skipped 0.2.0.
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.1)");
        check(service, false);
        QVERIFY(service.dialog()->visible());
    }

    // Each row has one defect, either in the key or in the application's own version, and one is
    // enough to switch the updater off.
    void withoutUpdater_data()
    {
        QTest::addColumn<QString>("publicKey"); // "valid": the test's own key
        QTest::addColumn<QString>("appVersion");
        QTest::newRow("no key") << "" << "0.1.0";
        QTest::newRow("key of the wrong length") << "AAAA" << "0.1.0";
        QTest::newRow("key not base64") << QString(44, u'!') << "0.1.0";
        // The key is good here, but "?" is no version, so nothing in a feed could be called newer.
        QTest::newRow("unknown version") << "valid" << "?";
    }
    void withoutUpdater()
    {
        QFETCH(QString, publicKey);
        QFETCH(QString, appVersion);
        // Stored as on, so the false read below comes from the missing updater and not from the
        // setting.
        Settings::setValue(QStringLiteral("updates/automaticChecks"), true);
        auto c = config();
        if (publicKey != u"valid")
            c.publicKey = publicKey;
        c.appVersion = appVersion;
        UpdateService service(c);
        QVERIFY(!service.hasUpdater());
        QVERIFY(!service.canCheckForUpdates());
        QVERIFY(!service.automaticChecks());
        QVERIFY(!service.automaticDownloads());
        // Without an updater the setter has no visible effect.
        service.setAutomaticDownloads(true);
        QVERIFY(!service.automaticDownloads());
        service.checkForUpdates();
        service.checkInBackground();
        QTest::qWait(50); // give a stray request the chance to arrive
        QCOMPARE(m_server->requestCount(QStringLiteral("/feed.json")), 0);
    }

    // A stored value that cannot be read as a boolean falls back to the default: on for checks,
    // off for downloads. The text "false" is a readable value and is respected.
    void switchesSurviveHandEditing_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("checks");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("banana") << QVariant(QStringLiteral("banana")) << true;
        QTest::newRow("a list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}) << true;
    }
    void switchesSurviveHandEditing()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, checks);
        if (stored.isValid()) {
            Settings::setValue(QStringLiteral("updates/automaticChecks"), stored);
            // Both switches get the same value, yet downloads must read as off in all rows, so the
            // two defaults cannot be mixed up.
            Settings::setValue(QStringLiteral("updates/automaticDownloads"), stored);
        }
        UpdateService service(config());
        QCOMPARE(service.automaticChecks(), checks);
        QVERIFY(!service.automaticDownloads());

        QSignalSpy changed(&service, &UpdateService::automaticChecksChanged);
        service.setAutomaticChecks(checks); // unchanged: no signal
        QCOMPARE(changed.count(), 0);
        // Flipping the switch works from either starting value and also replaces an unreadable
        // stored one.
        service.setAutomaticChecks(!checks);
        QCOMPARE(service.automaticChecks(), !checks);
        QCOMPARE(changed.count(), 1);
    }

    // The rows place the waiting time between 1 and 25 hours without fixing it exactly, so the
    // moments that pass between filling the table and running a row do not matter.
    void checkIsDue_data()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("due");
        QTest::newRow("never") << QVariant() << true;
        QTest::newRow("an hour ago") << QVariant(now.addSecs(-3600).toString(Qt::ISODateWithMs)) << false;
        QTest::newRow("25 hours ago") << QVariant(now.addSecs(-25 * 3600).toString(Qt::ISODateWithMs)) << true;
        // A time in the future cannot be a real last check. Trusting it would stop scheduled
        // checks until the clock caught up, a year later in this row.
        QTest::newRow("next year (clock set back)") << QVariant(now.addYears(1).toString(Qt::ISODateWithMs)) << true;
        // A value that is not a date counts as no earlier check.
        QTest::newRow("yesterday, in words") << QVariant(QStringLiteral("yesterday")) << true;
        QTest::newRow("a number") << QVariant(42) << true;
    }
    void checkIsDue()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, due);
        if (stored.isValid())
            Settings::setValue(QStringLiteral("updates/lastCheck"), stored);
        UpdateService service(config());
        QCOMPARE(service.isCheckDue(QDateTime::currentDateTimeUtc()), due);
    }

    // Ties the release side to the update side: a key and an entry made by the command-line tool
    // must pass through the service unchanged.
    void signingToolMakesEntriesTheServiceAccepts()
    {
        // The environment supplies the tool's path. If it is unset the path is empty and the next
        // check fails, so the test is never silently skipped.
        const QString tool = qEnvironmentVariable("ORVANTA_SIGN_RELEASE");
        QVERIFY(QFileInfo(tool).isExecutable());
        const QString secret = m_dir->filePath(QStringLiteral("release.key"));

        QProcess keygen;
        keygen.start(tool, {QStringLiteral("keygen"), secret});
        QVERIFY(keygen.waitForFinished());
        QCOMPARE(keygen.exitCode(), 0);
        // The public key is printed to standard output while the secret one goes to the file;
        // trimmed() drops the line end.
        const QString publicKey = QString::fromLatin1(keygen.readAllStandardOutput().trimmed());
        QVERIFY(UpdateSignature::decodePublicKey(publicKey));
        // Only the owner may read or write the secret key. Qt reports the current user's rights
        // beside the owner's, hence four flags for two permissions.
        QCOMPARE(QFile::permissions(secret), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                 | QFileDevice::WriteUser);

        QProcess again; // never overwrites a key
        again.start(tool, {QStringLiteral("keygen"), secret});
        QVERIFY(again.waitForFinished());
        QVERIFY(again.exitCode() != 0);

        const QByteArray release = "signed by the tool";
        const QString file = m_dir->filePath(QStringLiteral("Orvanta-0.2.0.AppImage"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(release);
        // The tool is a separate process and sees only what has been written out.
        f.close();
        QProcess sign;
        const QUrl url = m_server->url(QStringLiteral("/Orvanta.AppImage"));
        // The address is given separately from the file, so the local name may differ from the
        // name it is served under.
        sign.start(tool, {QStringLiteral("sign"), QStringLiteral("--key"), secret, QStringLiteral("--version"),
                          QStringLiteral("0.2.0"), QStringLiteral("--display-version"), QStringLiteral("0.2"),
                          QStringLiteral("--url"), url.toString(), file});
        QVERIFY(sign.waitForFinished());
        QCOMPARE(sign.exitCode(), 0);
        // The tool prints one JSON object, which goes into the feed as it is.
        const QJsonObject e = QJsonDocument::fromJson(sign.readAllStandardOutput()).object();
        QCOMPARE(e.value(u"size").toInteger(), release.size());

        m_server->route(QStringLiteral("/Orvanta.AppImage"), {.status = 200, .body = release});
        serveFeed({e});
        const QString appImage = makeAppImage("old");
        auto c = config(appImage);
        // The entry was signed with the tool's new key, so the key pair of this test class would
        // not match it.
        c.publicKey = publicKey;
        UpdateService service(c);
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour trouvée : 0.2 (0.2.0)");
        check(service, true);
        QTest::ignoreMessage(QtInfoMsg, "Mise à jour installée : 0.2");
        installAndWait(service);
        // Reaching the new contents proves that the version, size, address and signature written
        // by the tool were all accepted.
        QCOMPARE(contents(appImage), release);
    }
};

// A core application without a GUI is enough here, so these tests run without a display.
QTEST_GUILESS_MAIN(UpdateServiceTest)
#include "UpdateServiceTest.moc"
