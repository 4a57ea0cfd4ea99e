// The formatting service against a real llama.cpp server and a small real model, as a user with a
// local model meets it. Skipped (with the reason) unless tools/provision-llama has been run or
// ORVANTA_LLAMA_SERVER and ORVANTA_LLAMA_MODEL name a server binary and a GGUF model.
#include "core/Logging.h"
#include "core/Settings.h"
#include "formatting/FormattingService.h"
#include "formatting/RecipientPrefix.h"
#include "formatting/TextUnits.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// ORVANTA_CACHE replaces the whole cache root, and an empty value counts as unset. With neither
// set, "bin/llama-server" resolves to ~/.cache/orvanta/llama/bin/llama-server.
QString cachePath(const QString &relative)
{
    QString cache = qEnvironmentVariable("ORVANTA_CACHE");
    if (cache.isEmpty())
        cache = QDir::homePath() + u"/.cache/orvanta"_qs;
    return cache + u"/llama/"_qs + relative;
}

QString configured(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

// The log lines of the formatting area, to tell a refused answer from a server that failed.
QStringList formattingLog;
// Null until initTestCase installs the recorder. cleanupTestCase relies on that to know whether
// there is a handler to restore.
QtMessageHandler previousHandler = nullptr;

// Categories are compared by their text, not by pointer. Each message is passed on whether
// recorded or not, so the normal test output stays complete.
void recordFormattingLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArrayView(context.category) == QByteArrayView(lcFormatting().categoryName()))
        formattingLog << message;
    previousHandler(type, context, message);
}

// Port 0 lets the system pick a free port. The probe closes when the function returns, which
// releases the port for llama-server but also leaves a gap in which another process can take it.
// Returns 0 if listening fails.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

// One server process and one service are shared by all tests, because loading a model is slow.
// initTestCase sets them up, init empties the recorded log before each data row, and
// cleanupTestCase takes everything down.
class RealServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void serverIsAvailable();
    void dictations_data();
    void dictations();

private:
    bool startServer(quint16 port);
    bool waitForModels(quint16 port, QDeadlineTimer deadline);
    void stopServer();

    QString m_serverPath;
    QString m_modelPath;
    // Reused for each start attempt, so a failed attempt has to end with the process stopped
    // before the next start().
    QProcess m_server;
    quint16 m_port = 0;
    std::unique_ptr<FormattingService> m_service;
};

void RealServerTest::initTestCase()
{
    m_serverPath = configured("ORVANTA_LLAMA_SERVER", cachePath(u"bin/llama-server"_qs));
    m_modelPath = configured("ORVANTA_LLAMA_MODEL", cachePath(u"models/gemma-3-270m-q4_k_m.gguf"_qs));
    if (!QFileInfo(m_serverPath).isExecutable())
        QSKIP(qPrintable(
            u"no llama-server at %1 (run tools/provision-llama or set ORVANTA_LLAMA_SERVER)"_qs.arg(m_serverPath)));
    if (!QFileInfo(m_modelPath).isFile())
        QSKIP(qPrintable(u"no model at %1 (run tools/provision-llama or set ORVANTA_LLAMA_MODEL)"_qs.arg(m_modelPath)));

    // Another process may take the probed port before the server binds it: try a few.
    for (int attempt = 0; attempt < 3 && !m_port; ++attempt) {
        const quint16 port = freeLoopbackPort();
        QVERIFY(port != 0);
        // m_port is set once the server has listed a model, so a non-zero value both ends the loop
        // and marks success.
        if (startServer(port))
            m_port = port;
    }
    QVERIFY2(m_port != 0, "llama-server did not come up on loopback");

    // Both settings are in place before the service is created. Removing the model name keeps a
    // stored one from naming a model this server does not have.
    Settings::setValue(SettingsKey::formattingEndpoint, u"http://127.0.0.1:%1/v1"_qs.arg(m_port));
    Settings::remove(SettingsKey::formattingModel);
    m_service = std::make_unique<FormattingService>();
    // The returned handler is kept for two uses: recordFormattingLog forwards to it, and
    // cleanupTestCase reinstalls it.
    previousHandler = qInstallMessageHandler(recordFormattingLog);
}

// Also runs after initTestCase has skipped, when there is no handler, service or process; each
// step copes with that. The service is destroyed before the server it talks to is stopped.
void RealServerTest::cleanupTestCase()
{
    if (previousHandler)
        qInstallMessageHandler(previousHandler);
    m_service.reset();
    stopServer();
}

// Runs before each data row, so the line counts checked in dictations() concern one dictation.
void RealServerTest::init()
{
    formattingLog.clear();
}

bool RealServerTest::startServer(quint16 port)
{
    m_server.setProgram(m_serverPath);
    // With a single slot, one request can use the whole 4096-token context.
    m_server.setArguments({u"--model"_qs, m_modelPath, u"--host"_qs, u"127.0.0.1"_qs, u"--port"_qs,
                           QString::number(port), u"--ctx-size"_qs, u"4096"_qs, u"--parallel"_qs, u"1"_qs,
                           u"--threads"_qs, u"2"_qs, u"--no-webui"_qs, u"--no-warmup"_qs});
    // Both output streams go to one file in the working directory, so nothing piles up in
    // QProcess. The file is truncated at each start: after a retry it holds the last attempt.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(QDir::current().absoluteFilePath(u"llama-server.log"_qs));
    m_server.start();
    if (!m_server.waitForStarted(10'000)) {
        qWarning("llama-server could not start: %s", qPrintable(m_server.errorString()));
        return false;
    }
    qInfo("llama-server pid %lld on port %u", static_cast<long long>(m_server.processId()), port);
    if (waitForModels(port, QDeadlineTimer(120s)))
        return true;
    stopServer();
    return false;
}

// The server answers 503 to everything until the model is loaded, so a listed model means ready.
bool RealServerTest::waitForModels(quint16 port, QDeadlineTimer deadline)
{
    QNetworkAccessManager network;
    const QUrl url(u"http://127.0.0.1:%1/v1/models"_qs.arg(port));
    while (!deadline.hasExpired()) {
        // A server that has exited, for example because its port was taken, ends the wait at once
        // instead of using up the 120 seconds.
        if (m_server.state() != QProcess::Running)
            return false;
        QNetworkRequest request(url);
        // A stalled request is aborted after two seconds, which also emits finished. Without this
        // the loop below could block past the deadline.
        request.setTransferTimeout(2'000);
        QNetworkReply *reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        // Without an HTTP answer, as when the connection is refused, the attribute is invalid and
        // gives 0, so polling goes on.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        if (status == 200 && !QJsonDocument::fromJson(body).object().value(u"data").toArray().isEmpty())
            return true;
        QTest::qWait(200);
    }
    return false;
}

void RealServerTest::stopServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate(); // SIGTERM to the pid this test started
    // A server that ignores the request to terminate for ten seconds is killed. The second wait
    // lets QProcess see the exit before the object is reused or destroyed.
    if (!m_server.waitForFinished(10'000)) {
        m_server.kill();
        m_server.waitForFinished(5'000);
    }
}

void RealServerTest::serverIsAvailable()
{
    QCOMPARE(QCoro::waitFor(m_service->availability()), FormattingService::Availability::available);
}

// The rows carry fillers, a doubled word and no punctuation. Model output varies, so no row states
// an expected text.
void RealServerTest::dictations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("recipient"); // empty: none

    QTest::newRow("fr recipient") << u"message pour Julie euh je vais être en retard ce soir parce que le train est "
                                     u"bloqué à Lyon tu peux commencer le dîner sans moi"_qs
                                  << u"fr"_qs << u"Julie"_qs;
    QTest::newRow("en") << u"um so the meeting with the design team is uh moved to Thursday at ten and please "
                           u"bring the the budget numbers"_qs
                        << u"en"_qs << QString();
    QTest::newRow("de") << u"äh also ich muss morgen früh zum Arzt und komme erst gegen Mittag ins Büro kannst du "
                           u"bitte die Besprechung verschieben"_qs
                        << u"de"_qs << QString();
}

void RealServerTest::dictations()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QString, recipient);

    const std::optional<FormattedNote> note = QCoro::waitFor(m_service->format(text, code));
    qInfo("dictation: %s", qUtf8Printable(text));
    if (note)
        qInfo("formatted: title «%s» body «%s»", qUtf8Printable(note->title), qUtf8Printable(note->body));
    else
        qInfo("formatted: nothing (the note keeps its raw text)");
    for (const QString &line : std::as_const(formattingLog))
        qInfo("log: %s", qUtf8Printable(line));

    // The server took the requests and answered in time; what it answered was judged: refused,
    // cut at the token limit (and so dropped), or accepted.
    const QString log = formattingLog.join(u'\n');
    // An "impossible" line is tolerated for an over-long answer alone; a timeout or connection
    // error fails the row here.
    for (const QString &line : formattingLog.filter(u"Mise en forme impossible"_qs))
        QVERIFY2(line.endsWith(u"The language model server's answer is too long."_qs), qPrintable(log));
    if (!note) {
        // No note is a valid outcome if exactly one line explains it. No such line would mean a
        // silent loss.
        QVERIFY2(formattingLog.filter(QRegularExpression(u"^Mise en forme (rejetée|impossible) : "_qs)).size() == 1,
                 qPrintable(log));
        return;
    }
    QVERIFY2(formattingLog.filter(QRegularExpression(u"^Mise en forme en "_qs)).size() == 1, qPrintable(log));

    // A whole note: a short title and a body that passes the acceptance test.
    QVERIFY(!note->title.trimmed().isEmpty());
    QVERIFY(!note->body.trimmed().isEmpty());
    // Running the same two clean-up steps again must change nothing, which shows the body was
    // already cleaned.
    QCOMPARE(note->body, RecipientPrefix::capitalizeFirstLetter(FormattingService::trimQuotes(note->body)));
    QCOMPARE(note->title, note->title.trimmed());
    // Without a recipient prefix the whole text is the remainder. For the French row the body is
    // judged against the words after "message pour Julie".
    const RecipientPrefix::Split split = RecipientPrefix::split(text).value_or(RecipientPrefix::Split{{}, text});
    QVERIFY(FormattingService::accepts(note->body, split.remainder, code));
    // For Julie, one word, the limit is 12 + 1 + 1 = 14 words.
    QVERIFY(TextUnits::wordCount(note->title) <= 12 + TextUnits::wordCount(recipient) + 1);
    if (!recipient.isEmpty()) {
        // The title is the bare name or the name, a spaced en dash and a topic. The body must no
        // longer open with the spoken "message pour" prefix.
        QVERIFY2(note->title == recipient || note->title.startsWith(recipient + u" – "_qs), qPrintable(note->title));
        QVERIFY2(!note->body.startsWith(u"message"_qs, Qt::CaseInsensitive), qPrintable(note->body));
    }
}

QTEST_GUILESS_MAIN(RealServerTest)
#include "RealServerTest.moc"
