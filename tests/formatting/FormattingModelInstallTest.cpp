// The built-in formatter's model download as the settings and the guide start it: the real
// downloader against a loopback server that plays the hub (its file list with the SHA-256, and
// the file), replaying the tests' converted model, SmolLM2-135M-Instruct from tools/provision-llama.
#include "formatting/FormattingModelInstall.h"

#include "LoopbackHttpServer.h"
#include "core/Settings.h"
#include "formatting/LocalModelServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString testModelPath()
{
    const QString configured = qEnvironmentVariable("ORVANTA_LLAMA_MODEL");
    if (!configured.isEmpty())
        return configured;
    QString cache = qEnvironmentVariable("ORVANTA_CACHE");
    if (cache.isEmpty())
        cache = QDir::homePath() + u"/.cache/orvanta"_qs;
    return cache + u"/llama/models/SmolLM2-135M-Instruct-Q8_0.gguf"_qs;
}

QString sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// The test model under its own name; its repository stands for a publisher's GGUF repository.
FormattingModelInfo testModel(const QString &path)
{
    return {u"SmolLM2 135M Instruct"_qs,
            u"HuggingFaceTB/SmolLM2-135M-Instruct"_qs,
            u"12fd25f77366fa6b3b4b768ec3050bf629380bac"_qs,
            QFileInfo(path).fileName(),
            QFileInfo(path).size(),
            400'000'000};
}

} // namespace

class FormattingModelInstallTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase() { QDir(LocalModelServer::modelDirectory()).removeRecursively(); }
    void download_data();
    void download();
    void cancelKeepsThePartAndResumes();
    void importChoosesAGgufFile_data();
    void importChoosesAGgufFile();

private:
    void publish(const QString &listedHash, bool listed, int chunk = 0);
    QString filePath() const
    {
        return u"/%1/resolve/%2/%3"_qs.arg(m_model.repository, m_model.revision, m_model.fileName);
    }

    QString m_source;
    QString m_sourceHash;
    FormattingModelInfo m_model;
    std::unique_ptr<LoopbackHttpServer> m_hub;
};

void FormattingModelInstallTest::initTestCase()
{
    m_source = testModelPath();
    if (!QFileInfo(m_source).isFile())
        QSKIP(qPrintable(u"no model at %1 (run tools/provision-llama or set ORVANTA_LLAMA_MODEL)"_qs.arg(m_source)));
    m_sourceHash = sha256(m_source);
    m_model = testModel(m_source);
}

void FormattingModelInstallTest::init()
{
    QDir(LocalModelServer::modelDirectory()).removeRecursively();
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  u"/Orvanta/Orvanta.conf"_qs);
    m_hub = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_hub->isListening());
    qputenv("HF_ENDPOINT", m_hub->base().toString().toUtf8());
}

void FormattingModelInstallTest::publish(const QString &listedHash, bool listed, int chunk)
{
    const qint64 size = QFileInfo(m_source).size();
    QJsonArray tree{QJsonObject{{"type", "file"}, {"path", "README.md"}, {"size", 10}}};
    if (listed)
        tree.append(QJsonObject{{"type", "file"},
                                {"path", m_model.fileName},
                                {"size", size},
                                {"lfs", QJsonObject{{"oid", listedHash}, {"size", size}}}});
    m_hub->route(u"/api/models/%1/tree/%2"_qs.arg(m_model.repository, m_model.revision),
                 {.body = QJsonDocument(tree).toJson(), .contentType = "application/json"});
    m_hub->route(filePath(), {.chunk = chunk, .bodyFile = m_source, .bodyFileSize = size});
}

void FormattingModelInstallTest::download_data()
{
    QTest::addColumn<bool>("hashMatches");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("inPlace"); // "", "damaged" (same size) or "same" (the published file)
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("fileRequests");
    QTest::addColumn<QString>("message");
    QTest::newRow("published hash matches") << true << true << QString() << true << 1 << QString();
    QTest::newRow("published hash differs") << false << true << QString() << false << 1 << u"damaged"_qs;
    QTest::newRow("not in the repository") << true << false << QString() << false << 0 << u"does not list"_qs;
    QTest::newRow("damaged file in place is fetched again") << true << true << u"damaged"_qs << true << 1 << QString();
    QTest::newRow("published file in place is kept") << true << true << u"same"_qs << true << 0 << QString();
}

void FormattingModelInstallTest::download()
{
    QFETCH(bool, hashMatches);
    QFETCH(bool, listed);
    QFETCH(QString, inPlace);
    QFETCH(bool, installed);
    QFETCH(int, fileRequests);
    QFETCH(QString, message);

    publish(hashMatches ? m_sourceHash : QString(64, u'e'), listed);
    FormattingModelInstall install(m_model);
    QVERIFY(!install.installed());
    QVERIFY(install.statusText().contains(u"not installed"_qs));
    if (!inPlace.isEmpty()) {
        QVERIFY(QDir().mkpath(LocalModelServer::modelDirectory()));
        if (inPlace == u"same") {
            QVERIFY(QFile::link(m_source, install.targetPath())); // not a copy: the folder is removed after
        } else {
            QFile damaged(install.targetPath());
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            QVERIFY(damaged.resize(QFileInfo(m_source).size()));
        }
    }
    QSignalSpy installedSpy(&install, &FormattingModelInstall::modelInstalled);
    QSignalSpy progress(&install, &FormattingModelInstall::progressChanged);

    install.download();
    QVERIFY(install.downloading());
    QTRY_VERIFY_WITH_TIMEOUT(!install.downloading(), 60'000);

    QCOMPARE(install.installed(), installed);
    QCOMPARE(installedSpy.size(), installed ? 1 : 0);
    QCOMPARE(m_hub->requestCount(filePath()), fileRequests);
    if (message.isEmpty())
        QVERIFY2(install.message().isEmpty(), qPrintable(install.message()));
    else
        QVERIFY2(install.message().contains(message), qPrintable(install.message()));
    if (installed) {
        QCOMPARE(LocalModelServer::modelPath(), install.targetPath());
        QCOMPARE(sha256(install.targetPath()), m_sourceHash);
        QCOMPARE(install.installedName(), m_model.fileName);
        QVERIFY(install.statusText().contains(m_model.fileName));
        if (fileRequests > 0) {
            QVERIFY(progress.size() >= 2);
            QCOMPARE(install.bytesReceived(), QFileInfo(m_source).size());
            QCOMPARE(install.bytesTotal(), QFileInfo(m_source).size());
        }
    } else {
        // Nothing is chosen, and a refused file is not left to be taken for the model.
        QVERIFY(LocalModelServer::modelPath().isEmpty());
        QVERIFY(!QFileInfo::exists(install.targetPath()));
        QVERIFY(!QFileInfo::exists(install.targetPath() + u".partial"_qs));
    }
}

void FormattingModelInstallTest::cancelKeepsThePartAndResumes()
{
    publish(m_sourceHash, true, 64 * 1024); // about 30 MB/s: a cancel lands midway
    FormattingModelInstall install(m_model);
    install.download();
    QTRY_VERIFY_WITH_TIMEOUT(install.bytesReceived() > 4'000'000, 30'000);
    install.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!install.downloading(), 10'000);
    QVERIFY(!install.installed());
    QVERIFY2(install.message().isEmpty(), qPrintable(install.message())); // a cancel is no failure
    const qint64 kept = QFileInfo(install.targetPath() + u".partial"_qs).size();
    QVERIFY2(kept > 4'000'000 && kept < QFileInfo(m_source).size(), qPrintable(QString::number(kept)));

    publish(m_sourceHash, true);
    install.download();
    QTRY_VERIFY_WITH_TIMEOUT(!install.downloading(), 60'000);
    QVERIFY2(install.installed(), qPrintable(install.message()));
    QCOMPARE(m_hub->rangeHeaders().last(), "bytes=" + QByteArray::number(kept) + "-");
    QCOMPARE(sha256(install.targetPath()), m_sourceHash);
}

void FormattingModelInstallTest::importChoosesAGgufFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("taken");
    QTest::newRow("GGUF file") << QByteArray("GGUF\x03\x00\x00\x00 and the rest", 20) << true;
    QTest::newRow("not a GGUF file") << QByteArray("GGML not really") << false;
}

void FormattingModelInstallTest::importChoosesAGgufFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"mine.gguf"_qs);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    FormattingModelInstall install(m_model);
    QSignalSpy installedSpy(&install, &FormattingModelInstall::modelInstalled);
    install.importFile(QUrl::fromLocalFile(file));
    QCOMPARE(install.installed(), taken);
    QCOMPARE(installedSpy.size(), taken ? 1 : 0);
    QCOMPARE(install.message().isEmpty(), taken);
    QCOMPARE(install.installedName(), taken ? u"mine.gguf"_qs : QString());
}

QTEST_GUILESS_MAIN(FormattingModelInstallTest)
#include "FormattingModelInstallTest.moc"
