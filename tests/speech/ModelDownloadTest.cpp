#include "LoopbackHttpServer.h"
#include "core/Settings.h"
#include "speech/AwaitTask.h"
#include "speech/HubFiles.h"
#include "speech/ModelDownloader.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray payload()
{
    // The size is 3145745 bytes; the odd 17 keeps the end of the data away from round block sizes.
    QByteArray b(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = char((i * 131) ^ (i >> 9));
    return b;
}

QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// One synthetic weights file, checked by its SHA-256, under a made-up repository.
ModelSource oneFile(const QByteArray &data, const QString &hash)
{
    return {"test/model", "0123456789abcdef", {{"model.safetensors", data.size(), hash, {}}}};
}
} // namespace

class ModelDownloadTest : public QObject
{
    Q_OBJECT

    QByteArray m_data = payload();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QList<DownloadProgress> m_progress;
    ModelSource m_source = oneFile(m_data, sha256(m_data));

    QString folder() const { return m_dir->filePath("m"); }
    QString finalPath() const { return m_dir->filePath("m/model.safetensors"); }
    QString partialPath() const { return finalPath() + ".partial"; }
    LoopbackHttpServer::Response &route() { return m_server->routes[HubFiles::path(m_source, "model.safetensors")]; }

    Expected<QString, DownloadError> run(const ModelSource &source, qint64 extraSpace = 0)
    {
        ModelDownloader d;
        return awaitTask(d.download({m_server->base().toString(), source, folder(), extraSpace},
                                    [this](const DownloadProgress &p) { m_progress << p; }));
    }
    Expected<QString, DownloadError> run() { return run(m_source); }

private Q_SLOTS:
    void initTestCase() { qputenv("ORVANTA_DOWNLOAD_STALL_MS", "1500"); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_source = oneFile(m_data, sha256(m_data));
        route() = {.body = m_data};
        m_progress.clear();
    }

    void fullDownload()
    {
        const auto r = run();
        QVERIFY2(r, qPrintable(r ? QString() : r.error().message));
        QCOMPARE(r.value(), folder());
        QCOMPARE(HubFiles::read(finalPath()), m_data);
        QVERIFY(!QFile::exists(partialPath()));
        QVERIFY(!m_progress.isEmpty());
        QCOMPARE(m_progress.last().bytesReceived, m_data.size());
        QCOMPARE(m_progress.last().bytesTotal, m_data.size());
        for (qsizetype i = 1; i < m_progress.size(); ++i)
            QVERIFY(m_progress[i].bytesReceived >= m_progress[i - 1].bytesReceived);
        QCOMPARE(m_server->rangeHeaders(), QList<QByteArray>{QByteArray()});
        QCOMPARE(m_server->requests.first().path, QByteArray("/test/model/resolve/0123456789abcdef/model.safetensors"));
    }

    // The real files of a hub model, replayed: every file in place, each checked by its hash, and
    // the progress counts bytes of all of them.
    void replaysTinysHubFiles()
    {
        const ModelSource tiny = HubFiles::tiny();
        if (!HubFiles::serve(*m_server, tiny, {.chunk = 0}))
            QFAIL(qPrintable("whisper-tiny is not in " + HubFiles::cacheFolder(tiny) + ": run tools/provision-models"));
        const auto r = run(tiny);
        QVERIFY2(r, qPrintable(r ? QString() : r.error().message));
        for (const HubFile &f : tiny.files) {
            QCOMPARE(QFileInfo(QDir(folder()).filePath(f.name)).size(), f.size);
            QVERIFY(!QFile::exists(QDir(folder()).filePath(f.name + ".partial")));
        }
        QCOMPARE(m_progress.first().bytesReceived, 0);
        QCOMPARE(m_progress.last().bytesReceived, tiny.totalSize());
        QCOMPARE(m_progress.last().bytesTotal, tiny.totalSize());
        QCOMPARE(m_server->requests.size(), tiny.files.size());
    }

    // Speed and time left come from the recent transfer: a paced server gives a speed near its pace.
    void speedAndTimeLeft()
    {
        route().chunk = 4096; // every 2 ms: at most about 2 MB/s
        const auto r = run();
        QVERIFY(r);
        const auto withSpeed = std::find_if(m_progress.cbegin(), m_progress.cend(),
                                            [](const DownloadProgress &p) { return p.bytesPerSecond > 0; });
        QVERIFY(withSpeed != m_progress.cend());
        QVERIFY2(withSpeed->bytesPerSecond < 3e6, qPrintable(QString::number(withSpeed->bytesPerSecond)));
        QVERIFY(withSpeed->secondsLeft >= 0);
        QVERIFY(withSpeed->secondsLeft < 60);
        QCOMPARE(m_progress.first().secondsLeft, -1);
    }

    void filesAlreadyThereAreNotFetchedAgain()
    {
        const ModelSource tiny = HubFiles::tinyWithoutWeights();
        QVERIFY(HubFiles::serve(*m_server, tiny));
        QVERIFY(run(tiny));
        m_server->requests.clear();
        m_progress.clear();
        QVERIFY(run(tiny));
        QVERIFY(m_server->requests.isEmpty());
        QCOMPARE(m_progress.first().bytesReceived, tiny.totalSize());
    }

    void replacesAnOlderFile()
    {
        writeFile(finalPath(), "old");
        QVERIFY(run());
        QCOMPARE(HubFiles::read(finalPath()), m_data);
    }

    void resumesAPartialFile()
    {
        const qint64 have = 1000000;
        writeFile(partialPath(), m_data.left(have));
        QVERIFY(run());
        QCOMPARE(m_server->rangeHeaders(), QList<QByteArray>{"bytes=1000000-"});
        QCOMPARE(HubFiles::read(finalPath()), m_data);
        // The kept part counts from the start, and is not taken for speed.
        QCOMPARE(m_progress.first().bytesReceived, have);
        QCOMPARE(m_progress.last().bytesReceived, m_data.size());
    }

    void serverIgnoringTheRangeStartsOver()
    {
        route().honourRange = false;
        writeFile(partialPath(), QByteArray(500, 'x'));
        QVERIFY(run());
        QCOMPARE(HubFiles::read(finalPath()), m_data);
        QCOMPARE(m_progress.last().bytesReceived, m_data.size());
    }

    void partialLongerThanTheFileStartsOver()
    {
        writeFile(partialPath(), m_data + "garbage");
        QVERIFY(run());
        QCOMPARE(m_server->rangeHeaders(), QList<QByteArray>{QByteArray()});
        QCOMPARE(HubFiles::read(finalPath()), m_data);
    }

    // A ranged answer for another range, or for another file, must not be appended.
    void mismatchedContentRangeRestartsFromZero_data()
    {
        QTest::addColumn<QByteArray>("contentRange");
        QTest::newRow("other start") << QByteArray("bytes 0-999/%1");
        QTest::newRow("other total") << QByteArray("bytes 1000-%2/9999999");
        QTest::newRow("not the end") << QByteArray("bytes 1000-1999/%1");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("garbage") << QByteArray("bytes x-y/z");
        QTest::newRow("negative") << QByteArray("bytes -1000-%2/%1");
    }
    void mismatchedContentRangeRestartsFromZero()
    {
        QFETCH(QByteArray, contentRange);
        contentRange.replace("%1", QByteArray::number(m_data.size())).replace("%2", QByteArray::number(m_data.size() - 1));
        writeFile(partialPath(), m_data.left(1000));
        m_server->handler = [&](const LoopbackHttpServer::Request &req) -> std::optional<LoopbackHttpServer::Response> {
            if (req.range.isEmpty())
                return std::nullopt;
            LoopbackHttpServer::Response wrong{.status = 206, .body = m_data.mid(1000)};
            if (!contentRange.isEmpty())
                wrong.headers = "Content-Range: " + contentRange + "\r\n";
            return wrong;
        };
        const auto r = run();
        QVERIFY2(r, qPrintable(r ? QString() : r.error().message));
        QCOMPARE(m_server->rangeHeaders(), (QList<QByteArray>{"bytes=1000-", QByteArray()}));
        QCOMPARE(HubFiles::read(finalPath()), m_data);
    }

    void aServerThatOnlyAnswersRangesFails()
    {
        route() = {.status = 206, .body = m_data, .headers = "Content-Range: bytes 5-9/10\r\n"};
        writeFile(partialPath(), m_data.left(1000));
        const auto r = run();
        QVERIFY(!r);
        QVERIFY(!r.error().cancelled);
        QCOMPARE(m_server->requests.size(), 2);
        QVERIFY(!QFile::exists(finalPath()));
    }

    void interruptedTransferIsKeptThenResumed()
    {
        route().cutAfter = 1200000;
        const auto first = run();
        QVERIFY(!first);
        QVERIFY(!first.error().cancelled);
        QVERIFY(!first.error().message.isEmpty());
        QVERIFY(!QFile::exists(finalPath()));
        QCOMPARE(QFileInfo(partialPath()).size(), 1200000);

        route().cutAfter = -1;
        QVERIFY(run());
        QCOMPARE(m_server->rangeHeaders().last(), QByteArray("bytes=1200000-"));
        QCOMPARE(HubFiles::read(finalPath()), m_data);
    }

    // No byte for the stall timeout ends the transfer, keeping what came for a resume.
    void stalledTransferTimesOut_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("sent");
        QTest::newRow("after 64 KB") << int(LoopbackHttpServer::Response::Action::reply) << qint64(65536);
        QTest::newRow("after the headers") << int(LoopbackHttpServer::Response::Action::reply) << qint64(0);
        QTest::newRow("never answers") << int(LoopbackHttpServer::Response::Action::hang) << qint64(-1);
    }
    void stalledTransferTimesOut()
    {
        QFETCH(int, action);
        QFETCH(qint64, sent);
        route().action = LoopbackHttpServer::Response::Action(action);
        route().stallAfter = sent;
        QElapsedTimer clock;
        clock.start();
        const auto r = run();
        QVERIFY(!r);
        QVERIFY(!r.error().cancelled);
        QVERIFY2(r.error().message.contains("stopped sending"), qPrintable(r.error().message));
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!QFile::exists(finalPath()));
        if (sent > 0) {
            QCOMPARE(QFileInfo(partialPath()).size(), sent);
            route() = {.body = m_data};
            QVERIFY(run());
            QCOMPARE(m_server->rangeHeaders().last(), QByteArray("bytes=65536-"));
            QCOMPARE(HubFiles::read(finalPath()), m_data);
        }
    }

    // A length no disk can hold is refused before a byte is written: no empty partial file.
    void absurdLengthIsRefusedUpFront_data()
    {
        QTest::addColumn<qint64>("catalogueSize");
        QTest::addColumn<QString>("message");
        QTest::newRow("size known") << qint64(m_data.size()) << "unexpected size";
        QTest::newRow("size unknown") << qint64(0) << "disk space";
    }
    void absurdLengthIsRefusedUpFront()
    {
        QFETCH(qint64, catalogueSize);
        QFETCH(QString, message);
        m_source.files[0].size = catalogueSize;
        route() = {.body = m_data, .announceLength = false, .headers = "Content-Length: 50000000000000\r\n"};
        const auto r = run();
        QVERIFY(!r);
        QVERIFY2(r.error().message.contains(message), qPrintable(r.error().message));
        QVERIFY(!QFile::exists(partialPath()));
        QVERIFY(!QFile::exists(finalPath()));
    }

    void notEnoughSpaceIsFoundBeforeAnyRequest()
    {
        const auto r = run(m_source, qint64(1) << 50); // a converted file of a petabyte
        QVERIFY(!r);
        QVERIFY2(r.error().message.contains("disk space"), qPrintable(r.error().message));
        QVERIFY(m_server->requests.isEmpty());
    }

    void checksumMismatchIsDeletedAndReported_data()
    {
        QTest::addColumn<bool>("gitBlob");
        QTest::newRow("sha256") << false;
        QTest::newRow("git blob id") << true;
    }
    void checksumMismatchIsDeletedAndReported()
    {
        QFETCH(bool, gitBlob);
        HubFile &f = m_source.files[0];
        if (gitBlob) {
            f.sha256.clear();
            f.gitOid = "e050f7970618a659205450ad97eb95a18d69c9ee";
        } else {
            f.sha256 = sha256("something else");
        }
        const auto r = run();
        QVERIFY(!r);
        QVERIFY2(r.error().message.contains("checksum"), qPrintable(r.error().message));
        QVERIFY(!QFile::exists(finalPath()));
        QVERIFY(!QFile::exists(partialPath())); // a damaged file is not worth resuming
    }

    void gitBlobIdOfARealFile()
    {
        const ModelSource tiny = HubFiles::tinyWithoutWeights();
        QVERIFY(HubFiles::serve(*m_server, tiny));
        // One byte changed, the size kept: only the hash tells.
        QByteArray vocab = HubFiles::read(QDir(HubFiles::cacheFolder(tiny)).filePath("vocab.json"));
        vocab[100] = vocab[100] == 'a' ? 'b' : 'a';
        m_server->routes[HubFiles::path(tiny, "vocab.json")].body = vocab;
        const auto r = run(tiny);
        QVERIFY(!r);
        QVERIFY2(r.error().message.contains("vocab.json"), qPrintable(r.error().message));
        QVERIFY(QFile::exists(QDir(folder()).filePath("config.json")));
        QVERIFY(!QFile::exists(QDir(folder()).filePath("vocab.json")));
    }

    void longerThanTheCatalogueSaysIsRefused()
    {
        route() = {.body = m_data + "more", .announceLength = false};
        const auto r = run();
        QVERIFY(!r);
        QVERIFY2(r.error().message.contains("wrong size"), qPrintable(r.error().message));
        QVERIFY(!QFile::exists(partialPath()));
    }

    void httpErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        QTest::newRow("403") << 403;
    }
    void httpErrors()
    {
        QFETCH(int, status);
        route().status = status;
        const auto result = run();
        QVERIFY(!result);
        QVERIFY2(result.error().message.contains(QString::number(status)), qPrintable(result.error().message));
        QVERIFY(!QFile::exists(finalPath()));
        QVERIFY(!QFile::exists(partialPath()));
    }

    void connectionRefused()
    {
        const QString base = m_server->base().toString();
        m_server.reset(); // the port is closed now
        ModelDownloader d;
        const auto result = awaitTask(d.download({base, m_source, folder(), 0}, {}));
        QVERIFY(!result);
        QVERIFY2(result.error().message.contains("cannot be reached"), qPrintable(result.error().message));
    }

    void abortStopsAndKeepsThePartialFile()
    {
        route().chunk = 16384;
        ModelDownloader d;
        bool aborted = false;
        const auto r = awaitTask(d.download({m_server->base().toString(), m_source, folder(), 0},
                                            [&](const DownloadProgress &p) {
                                                if (p.bytesReceived > m_data.size() / 10 && !aborted) {
                                                    aborted = true;
                                                    d.abort();
                                                }
                                            }));
        QVERIFY(!r);
        QVERIFY(r.error().cancelled);
        QVERIFY(!QFile::exists(finalPath()));
        QVERIFY(QFileInfo(partialPath()).size() > 0);
        QVERIFY(QFileInfo(partialPath()).size() < m_data.size());
    }

    void unwritableFolder()
    {
        writeFile(folder(), "a file where the folder should be");
        const auto r = run();
        QVERIFY(!r);
        QVERIFY(!r.error().message.isEmpty());
    }

    // The publisher's own files, from the hub (or HF_ENDPOINT): a wrong repository, revision,
    // size or hash in the pins fails here.
    void downloadsTinyFromTheHub()
    {
        const QString endpoint = Settings::modelRepositoryURL();
        {
            QNetworkAccessManager probe;
            QNetworkRequest head(QUrl(endpoint + "/api/models/openai/whisper-tiny"));
            head.setTransferTimeout(15000);
            QNetworkReply *reply = probe.head(head);
            QSignalSpy done(reply, &QNetworkReply::finished);
            done.wait(20000);
            if (reply->error() == QNetworkReply::HostNotFoundError ||
                reply->error() == QNetworkReply::ConnectionRefusedError || reply->error() == QNetworkReply::TimeoutError ||
                reply->error() == QNetworkReply::OperationCanceledError)
                QSKIP(qPrintable("the model hub at " + endpoint + " cannot be reached: " + reply->errorString()));
            reply->deleteLater();
        }
        const ModelSource tiny = HubFiles::tiny();
        ModelDownloader d;
        QList<DownloadProgress> progress;
        const auto r = awaitTask(
            d.download({endpoint, tiny, folder(), 0}, [&](const DownloadProgress &p) { progress << p; }));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().message));
        for (const HubFile &f : tiny.files)
            QCOMPARE(QFileInfo(QDir(folder()).filePath(f.name)).size(), f.size);
        QCOMPARE(progress.last().bytesReceived, tiny.totalSize());
    }

    // The answer's headers alone decide, before any byte is written (the fuzzer's seeds).
    void planFromHeaders_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<QByteArray>("contentLength");
        QTest::addColumn<qint64>("existing");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("offset");
        const int write = int(ResponsePlan::Kind::write);
        const int restart = int(ResponsePlan::Kind::restartFromZero);
        const int fail = int(ResponsePlan::Kind::fail);
        const qint64 lots = qint64(1) << 40;
        QTest::newRow("whole file") << 200 << QByteArray() << QByteArray("1000") << qint64(0) << lots << write << qint64(0);
        QTest::newRow("no length") << 200 << QByteArray() << QByteArray() << qint64(0) << lots << write << qint64(0);
        QTest::newRow("resumed") << 206 << QByteArray("bytes 400-999/1000") << QByteArray("600") << qint64(400) << lots
                                 << write << qint64(400);
        QTest::newRow("range ignored") << 200 << QByteArray() << QByteArray("1000") << qint64(400) << lots << write
                                       << qint64(0);
        QTest::newRow("other start") << 206 << QByteArray("bytes 0-999/1000") << QByteArray() << qint64(400) << lots
                                     << restart << qint64(0);
        QTest::newRow("206 unasked") << 206 << QByteArray("bytes 0-999/1000") << QByteArray() << qint64(0) << lots
                                     << restart << qint64(0);
        QTest::newRow("416") << 416 << QByteArray("bytes */1000") << QByteArray() << qint64(400) << lots << restart
                             << qint64(0);
        QTest::newRow("other size") << 200 << QByteArray() << QByteArray("1001") << qint64(0) << lots << fail << qint64(0);
        QTest::newRow("length not a number") << 200 << QByteArray() << QByteArray("1e3") << qint64(0) << lots << fail
                                             << qint64(0);
        QTest::newRow("length overflows") << 200 << QByteArray() << QByteArray("99999999999999999999999") << qint64(0)
                                          << lots << fail << qint64(0);
        QTest::newRow("no room") << 200 << QByteArray() << QByteArray("1000") << qint64(0) << qint64(999) << fail
                                 << qint64(0);
        QTest::newRow("room for the rest") << 206 << QByteArray("bytes 400-999/1000") << QByteArray() << qint64(400)
                                           << qint64(600) << write << qint64(400);
        QTest::newRow("redirect left over") << 302 << QByteArray() << QByteArray() << qint64(0) << lots << fail
                                            << qint64(0);
    }
    void planFromHeaders()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(QByteArray, contentLength);
        QFETCH(qint64, existing);
        QFETCH(qint64, available);
        QFETCH(int, kind);
        QFETCH(qint64, offset);
        const ResponsePlan plan = planResponse(status, contentRange, contentLength, existing, 1000, available);
        QCOMPARE(int(plan.kind), kind);
        QCOMPARE(plan.offset, offset);
        QCOMPARE(plan.error.isEmpty(), kind != int(ResponsePlan::Kind::fail));
    }

    void urlsFollowTheHubsLayout()
    {
        QCOMPARE(ModelDownloader::fileUrl("https://huggingface.co/", HubFiles::tiny(), "config.json").toString(),
                 QString("https://huggingface.co/openai/whisper-tiny/resolve/169d4a4341b33bc18d8881c4b69c2e104e1cc0af/"
                         "config.json"));
    }
};

QTEST_GUILESS_MAIN(ModelDownloadTest)
#include "ModelDownloadTest.moc"
