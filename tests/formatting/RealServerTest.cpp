// The formatting service with Orvanta's own llama.cpp server and a small real instruction model
// (SmolLM2-135M-Instruct, converted from the hub by tools/provision-llama), as a user meets it.
// Skipped (with the reason) unless tools/provision-llama has been run or ORVANTA_LLAMA_SERVER and
// ORVANTA_LLAMA_MODEL name a server binary and a GGUF model.
#include "ListeningSockets.h"
#include "TraceEvents.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "formatting/FormattingService.h"
#include "formatting/LocalModelServer.h"
#include "formatting/RecipientPrefix.h"
#include "formatting/TextUnits.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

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

// How each note's formatting ended ("formatted", "rejected", "failed", "timedOut", …), to tell a
// refused answer from a server that failed.
QStringList outcomes(const TraceEvents &trace)
{
    QStringList out;
    for (const TraceEvent &e : trace.named(u"formatting.outcome"_qs))
        out << e.fields.value(u"outcome"_qs).toString();
    return out;
}

// The local addresses on which `port` is listened to.
QStringList listeningAddresses(quint16 port)
{
    QStringList addresses;
    for (const ListeningSocket &socket : listeningSockets())
        if (socket.port == port)
            addresses << socket.address;
    return addresses;
}

int httpStatus(const QUrl &url, const QByteArray &key)
{
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    if (!key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + key);
    request.setTransferTimeout(10'000);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

class RealServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void availableWithoutStarting();
    void dictationsAreFormatted();
    void helperListensOnLoopbackWithItsKey();
    void refusedAnswerKeepsRawText();
    void crashedHelperIsStartedAgain();
    void idleHelperStops();

private:
    std::optional<FormattedNote> format(const QString &text, const QString &code);
    void checkNote(const FormattedNote &note, const QString &text, const QString &code, const QString &recipient);

    QString m_modelPath;
    std::unique_ptr<TraceRecorder> m_trace;
    std::unique_ptr<LocalModelServer> m_server;
    std::unique_ptr<FormattingService> m_service;
};

void RealServerTest::initTestCase()
{
    const QString serverPath = configured("ORVANTA_LLAMA_SERVER", cachePath(u"bin/llama-server"_qs));
    m_modelPath = configured("ORVANTA_LLAMA_MODEL", cachePath(u"models/SmolLM2-135M-Instruct-Q8_0.gguf"_qs));
    if (!QFileInfo(serverPath).isExecutable())
        QSKIP(qPrintable(
            u"no llama-server at %1 (run tools/provision-llama or set ORVANTA_LLAMA_SERVER)"_qs.arg(serverPath)));
    if (!QFileInfo(m_modelPath).isFile())
        QSKIP(qPrintable(u"no model at %1 (run tools/provision-llama or set ORVANTA_LLAMA_MODEL)"_qs.arg(m_modelPath)));
    // The helper the application would find is the one this test names.
    qputenv("ORVANTA_LLAMA_SERVER", serverPath.toLocal8Bit());

    Settings::setValue(SettingsKey::formattingServer, Settings::builtInFormattingServer);
    Settings::setValue(SettingsKey::formattingModelFile, m_modelPath);
    m_server = std::make_unique<LocalModelServer>();
    // Loading on a busy machine takes far longer than a note may wait for it in use.
    m_service = std::make_unique<FormattingService>(180s);
    m_service->setBuiltInServer(m_server.get());
}

void RealServerTest::cleanupTestCase()
{
    m_service.reset();
    m_server.reset();
}

void RealServerTest::init()
{
    m_trace = std::make_unique<TraceRecorder>();
}

std::optional<FormattedNote> RealServerTest::format(const QString &text, const QString &code)
{
    std::optional<FormattedNote> note = QCoro::waitFor(m_service->format(text, code));
    qInfo("dictation: %s", qUtf8Printable(text));
    if (note)
        qInfo("formatted: title «%s» body «%s»", qUtf8Printable(note->title), qUtf8Printable(note->body));
    else
        qInfo("formatted: nothing (the note keeps its raw text)");
    qInfo("trace: %s", m_trace->dump().constData());
    return note;
}

void RealServerTest::checkNote(const FormattedNote &note, const QString &text, const QString &code,
                               const QString &recipient)
{
    QVERIFY(!note.title.trimmed().isEmpty());
    QVERIFY(!note.body.trimmed().isEmpty());
    QVERIFY(!note.title.contains(u'\n'));
    QCOMPARE(note.body, RecipientPrefix::capitalizeFirstLetter(FormattingService::trimQuotes(note.body)));
    const RecipientPrefix::Split split = RecipientPrefix::split(text).value_or(RecipientPrefix::Split{{}, text});
    QVERIFY(FormattingService::accepts(note.body, split.remainder, code));
    QVERIFY(TextUnits::wordCount(note.title) <= 12 + TextUnits::wordCount(recipient) + 1);
    if (!recipient.isEmpty()) {
        QVERIFY2(note.title == recipient || note.title.startsWith(recipient + u" – "_qs), qPrintable(note.title));
        QVERIFY2(!note.body.startsWith(u"message"_qs, Qt::CaseInsensitive), qPrintable(note.body));
    }
}

void RealServerTest::availableWithoutStarting()
{
    QCOMPARE(QCoro::waitFor(m_service->availability()), FormattingService::Availability::available);
    QVERIFY(!m_server->isRunning());

    // No model file: nothing to load, and the settings say why.
    Settings::setValue(SettingsKey::formattingModelFile, m_modelPath + u".missing"_qs);
    QCOMPARE(QCoro::waitFor(m_service->availability()), FormattingService::Availability::modelNotReady);
    QVERIFY(!format(u"so I think we should move the meeting to Friday"_qs, u"en"_qs));
    QVERIFY(!m_server->isRunning());
    Settings::setValue(SettingsKey::formattingModelFile, m_modelPath);
}

// The model's own answers, accepted: this model is small, so not every dictation makes it, but
// most do; each one that does is a whole note.
void RealServerTest::dictationsAreFormatted()
{
    struct Dictation
    {
        QString text;
        QString code;
        QString recipient;
    };
    // Dictations this model kept usable under two versions of the instructions (bench/formatting).
    const QList<Dictation> dictations{
        {u"the invoice number is four five seven two and the total is three hundred and twelve euros due on the "
         u"fifteenth of March"_qs,
         u"en"_qs,
         {}},
        {u"le rendez-vous chez le dentiste est le douze mars à quatorze heures trente et ça coûte quarante-cinq "
         u"euros"_qs,
         u"fr"_qs,
         {}},
        {u"mensaje para Carmen estoy atrapado en el tráfico y llegaré unos veinte minutos tarde a la cena"_qs, u"es"_qs,
         u"Carmen"_qs},
        {u"tu peux m'envoyer le non attends tu peux me transférer le devis du plombier avant ce soir"_qs, u"fr"_qs, {}},
    };
    int formatted = 0;
    for (const Dictation &d : dictations) {
        m_trace->clear();
        const std::optional<FormattedNote> note = format(d.text, d.code);
        // The server answered in time every time; what it answered was judged.
        const QStringList ended = outcomes(*m_trace);
        QCOMPARE(ended.size(), 1);
        if (!note) {
            QVERIFY2(ended.first() == u"rejected"_qs || ended.first() == u"failed"_qs, m_trace->dump().constData());
            continue;
        }
        QCOMPARE(ended.first(), u"formatted"_qs);
        checkNote(*note, d.text, d.code, d.recipient);
        if (QTest::currentTestFailed())
            return;
        ++formatted;
    }
    QVERIFY2(formatted >= 2, qPrintable(u"%1 of %2 dictations formatted"_qs.arg(formatted).arg(dictations.size())));
}

void RealServerTest::helperListensOnLoopbackWithItsKey()
{
    const auto endpoint = QCoro::waitFor(m_server->ready(QDeadlineTimer(180s)));
    QVERIFY(endpoint);
    QCOMPARE(endpoint->url.host(), u"127.0.0.1"_qs);
    QCOMPARE(listeningAddresses(quint16(endpoint->url.port())), QStringList{u"0100007F"_qs});
    QVERIFY(endpoint->apiKey.size() >= 32);
    const QUrl models(endpoint->url.toString() + u"/models"_qs);
    QCOMPARE(httpStatus(models, {}), 401);
    QCOMPARE(httpStatus(models, "not-the-key"), 401);
    QCOMPARE(httpStatus(models, endpoint->apiKey), 200);
    // The key is not on the command line, which every local user can read.
    QFile cmdline(u"/proc/%1/cmdline"_qs.arg(m_server->processId()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    QVERIFY(!cmdline.readAll().contains(endpoint->apiKey));
}

// The real model asked to clean up a French dictation as if it were German: whatever it writes,
// French (the wrong language) or a German translation (not the dictation's words), is refused.
void RealServerTest::refusedAnswerKeepsRawText()
{
    const QString text = u"euh alors demain matin je dois absolument appeler la banque pour le prêt de la voiture"_qs;
    QVERIFY(!format(text, u"de"_qs));
    const QJsonObject ended = m_trace->last(u"formatting.outcome"_qs);
    QVERIFY2(ended.value(u"outcome"_qs) == u"rejected"_qs ||
                 (ended.value(u"outcome"_qs) == u"failed"_qs &&
                  ended.value(u"error"_qs).toString().contains(u"too long"_qs)),
             m_trace->dump().constData());
    QCOMPARE(m_trace->count(u"formatting.outcome"_qs), 1);
}

void RealServerTest::crashedHelperIsStartedAgain()
{
    QVERIFY(QCoro::waitFor(m_server->ready(QDeadlineTimer(180s))));
    const qint64 first = m_server->processId();
    QVERIFY(first > 0);
    QVERIFY(::kill(pid_t(first), SIGKILL) == 0); // the helper this test's server started
    QTRY_VERIFY_WITH_TIMEOUT(!m_server->isRunning(), 10'000);

    m_trace->clear();
    format(u"so I think we should move the meeting to Friday morning"_qs, u"en"_qs);
    QVERIFY(m_server->isRunning());
    QVERIFY(m_server->processId() != first);
    QVERIFY2(!outcomes(*m_trace).contains(u"unavailable"_qs), m_trace->dump().constData());
}

void RealServerTest::idleHelperStops()
{
    QVERIFY(QCoro::waitFor(m_server->ready(QDeadlineTimer(180s))));
    const qint64 pid = m_server->processId();
    m_server->setIdleTimeout(500ms);
    QVERIFY(QCoro::waitFor(m_server->ready(QDeadlineTimer(10s)))); // restarts the idle countdown
    QTRY_VERIFY_WITH_TIMEOUT(!m_server->isRunning(), 10'000);
    // The process is gone, not only forgotten.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/proc/%1"_qs.arg(pid)), 5'000);
    m_server->setIdleTimeout(LocalModelServer::defaultIdleTimeout);
}

QTEST_GUILESS_MAIN(RealServerTest)
#include "RealServerTest.moc"
