// `orvanta formatter`, with the real executable: the model download from a loopback server that
// plays the hub (its file list with the SHA-256, and the file itself), import and status.
#include "LoopbackHttpServer.h"
#include "OrvantaProcess.h"
#include "formatting/FormattingModels.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A GGUF header and filler: the command checks the magic, the server's hash and the size only.
QByteArray modelBytes()
{
    QByteArray bytes("GGUF\x03\x00\x00\x00", 8);
    for (unsigned i = 0; bytes.size() < 300'000; ++i)
        bytes.append(char(i * 7919u % 251u));
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class FormatterCommandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void download_data();
    void download();
    void import_data();
    void import();

private:
    QString installedPath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/orvanta/formatting/"_qs +
               FormattingModels::defaultModel().fileName;
    }
    QStringList hubEnvironment() const { return {u"HF_ENDPOINT=http://127.0.0.1:%1"_qs.arg(m_hub->port())}; }
    std::unique_ptr<LoopbackHttpServer> m_hub;
};

void FormatterCommandTest::init()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/orvanta/formatting"_qs)
        .removeRecursively();
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  u"/Orvanta/Orvanta.conf"_qs);
    m_hub = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_hub->isListening());
}

void FormatterCommandTest::download_data()
{
    QTest::addColumn<QString>("listedHash"); // empty: the file's own
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("published hash matches") << QString() << true << 0 << u"Installed "_qs;
    QTest::newRow("published hash differs") << QString(64, u'0') << true << 1 << u"checksum mismatch"_qs;
    QTest::newRow("not in the repository") << QString() << false << 1 << u"does not list"_qs;
    QTest::newRow("hash not hex") << u"../../etc/passwd"_qs << true << 1 << u"does not list"_qs;
}

void FormatterCommandTest::download()
{
    QFETCH(QString, listedHash);
    QFETCH(bool, listed);
    QFETCH(int, code);
    QFETCH(QString, message);

    const FormattingModelInfo model = FormattingModels::defaultModel();
    const QByteArray bytes = modelBytes();
    const QString sha = listedHash.isEmpty()
                            ? QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
                            : listedHash;
    QJsonArray tree{QJsonObject{{"type", "file"}, {"path", "README.md"}, {"size", 10}}};
    if (listed)
        tree.append(QJsonObject{{"type", "file"},
                                {"path", model.fileName},
                                {"size", bytes.size()},
                                {"lfs", QJsonObject{{"oid", sha}, {"size", bytes.size()}}}});
    m_hub->routes.insert(u"/api/models/%1/tree/%2"_qs.arg(model.repository, model.revision).toUtf8(),
                         {.body = QJsonDocument(tree).toJson(), .contentType = "application/json"});
    m_hub->routes.insert(u"/%1/resolve/%2/%3"_qs.arg(model.repository, model.revision, model.fileName).toUtf8(),
                         {.body = bytes, .chunk = 32'768});

    const OrvantaRun run = runOrvanta({u"formatter"_qs, u"download"_qs}, hubEnvironment());
    QVERIFY2(run.code == code, run.err.constData());
    QVERIFY2(QString::fromUtf8(run.out + run.err).contains(message), (run.out + run.err).constData());
    // Not a terminal: plain progress lines, no carriage returns in a log.
    QVERIFY2(!run.err.contains('\r'), run.err.constData());
    QCOMPARE(QFileInfo::exists(installedPath()), code == 0);
    QVERIFY(!QFileInfo::exists(installedPath() + u".partial"_qs) || code != 0);
    if (code == 0) {
        QCOMPARE(readAll(installedPath()), bytes);
        const OrvantaRun status = runOrvanta({u"formatter"_qs, u"status"_qs});
        QCOMPARE(status.code, 0);
        QVERIFY2(status.out.contains(installedPath().toUtf8()), status.out.constData());
        // A second download finds it there and fetches nothing more.
        const qsizetype requests = m_hub->requests.size();
        QCOMPARE(runOrvanta({u"formatter"_qs, u"download"_qs}, hubEnvironment()).code, 0);
        QCOMPARE(m_hub->requests.size(), requests + 1); // the file list only
    } else {
        QCOMPARE(runOrvanta({u"formatter"_qs, u"status"_qs}).code, 3); // not installed
    }
}

void FormatterCommandTest::import_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::newRow("GGUF file") << modelBytes() << 0;
    QTest::newRow("not a GGUF file") << QByteArray("GGML not really") << 1;
    QTest::newRow("empty file") << QByteArray() << 1;
}

void FormatterCommandTest::import()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"my-model.gguf"_qs);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    const OrvantaRun run = runOrvanta({u"formatter"_qs, u"import"_qs, file});
    QVERIFY2(run.code == code, run.err.constData());
    const QString imported = QFileInfo(installedPath()).dir().filePath(u"my-model.gguf"_qs);
    QCOMPARE(QFileInfo::exists(imported), code == 0);
    const OrvantaRun status = runOrvanta({u"formatter"_qs, u"status"_qs});
    QCOMPARE(status.code, code == 0 ? 0 : 3);
    if (code == 0)
        QVERIFY2(status.out.contains(imported.toUtf8()), status.out.constData());
}

QTEST_GUILESS_MAIN(FormatterCommandTest)
#include "FormatterCommandTest.moc"
