/*
 * Runs the model downloader against a local server and checks both the returned result and the
 * files left on disk. Data is collected in a file with a ".partial" suffix and appears under its
 * final name only on success, so most tests look at both paths. Each test starts with an empty
 * temporary folder and one route holding the generated data; it changes the route or plants files
 * before the run to create the case it needs.
 */
#include "LoopbackHttpServer.h"
#include "speech/AwaitTask.h"
#include "speech/ModelDownloader.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that is missing or cannot be opened reads as empty, the same as an empty file; tests
    // that care check existence separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    // The folder "m" does not exist at the start of a test, so it is made before a file is planted
    // in it.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

class ModelDownloadTest : public QObject
{
    Q_OBJECT

    QByteArray m_data = payload();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QList<double> m_progress;

    ModelDownloader::Request request(const QString &sha1 = {})
    {
        // Without a checksum argument the request carries an empty one, and the tests that use it
        // expect success without any comparison.
        return {m_server->base().resolved(QUrl("/model.bin")), m_dir->filePath("m"), "model.bin", sha1};
    }
    QString finalPath() const { return m_dir->filePath("m/model.bin"); }
    QString partialPath() const { return finalPath() + ".partial"; }

    Expected<QString, DownloadError> run(const ModelDownloader::Request &r)
    {
        // A new downloader for each run, so a resumed transfer can rely only on the partial file
        // and not on state kept in memory.
        ModelDownloader d;
        return awaitTask(d.download(r, [this](double p) { m_progress << p; }));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        // Only the body is named, so the other fields go back to a normal 200 answer with no cut
        // and no slow delivery.
        m_server->routes["/model.bin"] = {.body = m_data};
        m_progress.clear();
    }

    void fullDownload()
    {
        const auto r =
            run(request(QString::fromLatin1(QCryptographicHash::hash(m_data, QCryptographicHash::Sha1).toHex())));
        QVERIFY2(r, qPrintable(r ? QString() : r.error().message));
        // The result is the destination folder, not the path of the file in it.
        QCOMPARE(r.value(), m_dir->filePath("m"));
        QCOMPARE(readAll(finalPath()), m_data);
        QVERIFY(!QFile::exists(partialPath()));
        QVERIFY(!m_progress.isEmpty());
        QCOMPARE(m_progress.last(), 1.0);
        // Progress may repeat a value but must not go backwards.
        for (qsizetype i = 1; i < m_progress.size(); ++i)
            QVERIFY(m_progress[i] >= m_progress[i - 1]);
        QCOMPARE(m_server->rangeHeaders(), QList<QByteArray>{QByteArray()});
    }

    void replacesAnOlderFile()
    {
        writeFile(finalPath(), "old");
        QVERIFY(run(request()));
        QCOMPARE(readAll(finalPath()), m_data);
    }

    void resumesAPartialFile()
    {
        const qint64 have = 1000000;
        // These are the true first bytes, so the final file is correct only if the rest is
        // appended after them.
        writeFile(partialPath(), m_data.left(have));
        QVERIFY(run(request()));
        QCOMPARE(m_server->rangeHeaders(), QList<QByteArray>{"bytes=1000000-"});
        QCOMPARE(readAll(finalPath()), m_data);
        QVERIFY(m_progress.last() == 1.0);
    }

    void serverIgnoringTheRangeStartsOver()
    {
        m_server->routes["/model.bin"].honourRange = false;
        // These 500 bytes are deliberately wrong: if the full answer were appended to them instead
        // of replacing them, the comparison below would fail.
        writeFile(partialPath(), QByteArray(500, 'x'));
        QVERIFY(run(request()));
        QCOMPARE(readAll(finalPath()), m_data);
    }

    void partialLongerThanTheFileStartsOver()
    {
        // The seven extra bytes make the partial file 3145752 long, past the end of the 3145745
        // bytes on the server, so its range cannot be satisfied.
        writeFile(partialPath(), m_data + "garbage");
        QVERIFY(run(request()));
        QCOMPARE(m_server->requests.size(), 2); // 416, then the whole file
        QCOMPARE(readAll(finalPath()), m_data);
    }

    void interruptedTransferIsKeptThenResumed()
    {
        // The server announces the full length but closes after 1200000 bytes, so the downloader
        // has to notice the shortfall.
        m_server->routes["/model.bin"].cutAfter = 1200000;
        const auto first = run(request());
        QVERIFY(!first);
        // A broken connection is an error, not a cancellation; the two are told apart by this
        // flag.
        QVERIFY(!first.error().cancelled);
        QVERIFY(!first.error().message.isEmpty());
        QVERIFY(!QFile::exists(finalPath()));
        QCOMPARE(QFileInfo(partialPath()).size(), 1200000);

        // Lifts the cut so that the second run can finish from where the first one stopped.
        m_server->routes["/model.bin"].cutAfter = -1;
        QVERIFY(run(request()));
        QCOMPARE(m_server->rangeHeaders().last(), QByteArray("bytes=1200000-"));
        QCOMPARE(readAll(finalPath()), m_data);
    }

    void checksumMismatchIsRefused()
    {
        const auto r = run(request("e050f7970618a659205450ad97eb95a18d69c9ee"));
        QVERIFY(!r);
        QVERIFY(r.error().message.contains("checksum"));
        QVERIFY(!QFile::exists(finalPath()));
        QVERIFY(!QFile::exists(partialPath())); // a damaged file is not worth resuming
    }

    void httpErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // This row fails because the path has no route; the status set on the other route plays no
        // part in it.
        QTest::newRow("404") << "/missing.bin" << 404;
        QTest::newRow("500") << "/model.bin" << 500;
        QTest::newRow("403") << "/model.bin" << 403;
    }
    void httpErrors()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        m_server->routes["/model.bin"].status = status;
        auto r = request();
        r.url = m_server->base().resolved(QUrl(path));
        const auto result = run(r);
        QVERIFY(!result);
        QVERIFY2(result.error().message.contains(QString::number(status)), qPrintable(result.error().message));
        QVERIFY(!QFile::exists(finalPath()));
    }

    void connectionRefused()
    {
        auto r = request();
        // The request was built first because it reads the server's address, which is gone after
        // this.
        m_server.reset(); // the port is closed now
        const auto result = run(r);
        QVERIFY(!result);
        QVERIFY2(result.error().message.contains("cannot be reached"), qPrintable(result.error().message));
    }

    void abortStopsAndKeepsThePartialFile()
    {
        // At 16384 bytes every 2 ms the body takes 193 writes, leaving time to abort in the
        // middle.
        m_server->routes["/model.bin"].chunk = 16384;
        ModelDownloader d;
        bool aborted = false;
        const auto r = awaitTask(d.download(request(), [&](double p) {
            // The flag makes sure abort is called once, even if progress is reported again
            // afterwards.
            if (p > 0.1 && !aborted) {
                aborted = true;
                d.abort();
            }
        }));
        QVERIFY(!r);
        QVERIFY(r.error().cancelled);
        QVERIFY(!QFile::exists(finalPath()));
        QVERIFY(QFileInfo(partialPath()).size() > 0);
        // Together with the check above, this shows that the transfer really stopped partway and
        // that what had arrived was kept.
        QVERIFY(QFileInfo(partialPath()).size() < m_data.size());
    }

    void unwritableFolder()
    {
        // A plain file now holds the folder's name, so the folder cannot be created, whatever
        // rights the user running the test has.
        writeFile(m_dir->filePath("m"), "a file where the folder should be");
        const auto r = run(request());
        QVERIFY(!r);
        QVERIFY(!r.error().message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ModelDownloadTest)
#include "ModelDownloadTest.moc"
