#include "formatting/ChatCompletionsClient.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QFuture>
#include <QHostAddress>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPromise>
#include <QTimer>

#include <memory>

namespace {

const QString titleDescription = QStringLiteral(
    "A 3 to 6 word title summing up the note, in the language of the dictation. Only if the dictation names a "
    "recipient: the recipient as the dictation names them, a dash, and the topic (for example \"\u2026 \u2013 "
    "running late\"). Otherwise: the topic alone, with no dash and no name (for example \"Project file tonight\").");
const QString bodyDescription =
    QStringLiteral("The cleaned-up dictation, in the language of the dictation, with nothing added.");

// QJsonObject sorts its keys; the schema's properties must stay in order (title first), so the
// request is written by hand around JSON-escaped values.
QByteArray jsonString(const QString &value)
{
    // A string is wrapped in a one-element array because QJsonDocument takes an array or an object
    // as its root. The value a"b becomes ["a\"b"], and cutting the first and last bytes leaves the
    // quoted, escaped string.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Appends one segment to the endpoint's path, whether or not it ends in slashes: /v1 and /v1/ both
// give /v1/models, and an empty path gives /models.
QUrl withPath(QUrl endpoint, const QString &leaf)
{
    QString path = endpoint.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    endpoint.setPath(path + u'/' + leaf);
    return endpoint;
}

bool isLoopback(const QHostAddress &address)
{
    if (address.isLoopback())
        return true;
    bool mapped = false;
    const QHostAddress v4(address.toIPv4Address(&mapped));
    // For an IPv6 address that holds no IPv4 one, the conversion yields 0 and leaves the flag
    // false, so the flag must be tested too.
    return mapped && v4.isLoopback();
}

// Unwraps an answer given as a Markdown block: the opening line goes with its language tag, then
// everything from the last fence on. Text that does not start with a fence is only trimmed.
QString stripCodeFence(QString content)
{
    content = content.trimmed();
    if (!content.startsWith(u"```"))
        return content;
    const qsizetype firstLineEnd = content.indexOf(u'\n');
    // A fence with no line after it has nothing to unwrap; the JSON parser is left to refuse it.
    if (firstLineEnd < 0)
        return content;
    content = content.mid(firstLineEnd + 1);
    const qsizetype fence = content.lastIndexOf(u"```");
    // A missing closing fence is tolerated: the rest of the text is kept.
    if (fence >= 0)
        content.truncate(fence);
    return content.trimmed();
}

// Outside the coroutines that await it: the callback takes its argument by reference.
QFuture<QHostInfo> lookUpHost(const QString &host, QObject *context)
{
    // The callback shares ownership, so the promise outlives this function and is still there when
    // the lookup ends. A QPromise cannot be copied, hence the shared pointer.
    auto promise = std::make_shared<QPromise<QHostInfo>>();
    promise->start();
    QFuture<QHostInfo> future = promise->future();
    QHostInfo::lookupHost(host, context, [promise](const QHostInfo &info) {
        // A failed lookup also arrives here, as a result with no addresses and an error string, so
        // the awaiting coroutine resumes either way.
        promise->addResult(info);
        promise->finish();
    });
    return future;
}

} // namespace

// The detail appears in four of the texts; for the other kinds the sentence stands alone.
QString ChatError::description() const
{
    // ChatError is not a QObject and has no tr of its own; this one looks texts up under the
    // context "ChatError".
    auto tr = [](const char *text) { return QCoreApplication::translate("ChatError", text); };
    switch (kind) {
    case Kind::notLoopback:
        return tr("The language model server is not on this computer.");
    case Kind::invalidEndpoint:
        return tr("The language model server address is not valid: %1").arg(detail);
    case Kind::unreachable:
        return tr("The language model server cannot be reached: %1").arg(detail);
    case Kind::timeout:
        return tr("The language model server did not answer in time.");
    case Kind::tooLarge:
        return tr("The language model server's answer is too long.");
    case Kind::httpStatus:
        return tr("The language model server answered with an error: %1").arg(detail);
    case Kind::badReply:
        return tr("The language model server's answer cannot be read: %1").arg(detail);
    }
    // Reached only if kind holds a value outside the enumeration. With no default above, a
    // compiler can warn when a new kind lacks its text.
    return detail;
}

ChatCompletionsClient::ChatCompletionsClient(std::chrono::milliseconds firstByteTimeout)
    : m_firstByteTimeout(firstByteTimeout)
{
    // Loopback only: no proxy may relay the text and no redirect may lead elsewhere.
    m_network.setProxy(QNetworkProxy::NoProxy);
    // A 3xx answer therefore comes back as it is, and exchange reports it as httpStatus.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Decides from the URL alone where it can: malformed URLs, literal addresses and names other than
// localhost are settled without a lookup. Scheme, port and path are kept; the host changes only
// when localhost was resolved.
QCoro::Task<Expected<QUrl, ChatError>> ChatCompletionsClient::loopbackEndpoint(QUrl endpoint)
{
    using Kind = ChatError::Kind;
    // The host test catches an address typed without its scheme: in localhost:11434/v1,
    // "localhost" is read as the scheme and the host is empty.
    if (!endpoint.isValid() || endpoint.host().isEmpty() ||
        (endpoint.scheme() != u"http" && endpoint.scheme() != u"https"))
        co_return ChatError{Kind::invalidEndpoint, endpoint.toString()};
    const QString host = endpoint.host();
    QHostAddress literal;
    if (literal.setAddress(host))
        co_return isLoopback(literal) ? Expected<QUrl, ChatError>(endpoint) : ChatError{Kind::notLoopback, host};
    // Any other name is refused unresolved, even one that would lead to 127.0.0.1. The form with a
    // final dot is the same name, fully qualified.
    if (host.compare(u"localhost", Qt::CaseInsensitive) != 0 && host.compare(u"localhost.", Qt::CaseInsensitive) != 0)
        co_return ChatError{Kind::notLoopback, host};

    // m_network serves here only as the context object: the callback is not run once the client is
    // gone.
    QFuture<QHostInfo> lookup = lookUpHost(host, &m_network);
    const QHostInfo info = co_await lookup;
    const QList<QHostAddress> addresses = info.addresses();
    if (addresses.isEmpty())
        co_return ChatError{Kind::unreachable, info.errorString()};
    std::optional<QHostAddress> chosen;
    for (const QHostAddress &address : addresses) {
        if (!isLoopback(address))
            co_return ChatError{Kind::notLoopback, host};
        // Servers such as Ollama listen on 127.0.0.1 only: prefer IPv4.
        if (!chosen || (chosen->protocol() != QAbstractSocket::IPv4Protocol &&
                        address.protocol() == QAbstractSocket::IPv4Protocol))
            chosen = address;
    }
    // Connect to the address that was checked, not to a name that could resolve differently later.
    endpoint.setHost(chosen->toString());
    co_return endpoint;
}

QCoro::Task<Expected<QStringList, ChatError>> ChatCompletionsClient::listModels(QUrl endpoint, QDeadlineTimer deadline)
{
    auto checked = co_await loopbackEndpoint(endpoint);
    if (!checked)
        co_return checked.error();
    // Arguments are named locals: temporaries inside a co_await expression are fragile with GCC 12.
    const QUrl url = withPath(checked.value(), QStringLiteral("models"));
    const std::chrono::milliseconds timeout = std::min(modelListTimeout, m_firstByteTimeout);
    auto reply = co_await exchange(url, std::nullopt, timeout, deadline);
    if (!reply)
        co_return reply.error();
    co_return parseModels(reply.value());
}

QCoro::Task<Expected<QString, ChatError>> ChatCompletionsClient::complete(QUrl endpoint, ChatRequest request,
                                                                          QDeadlineTimer deadline)
{
    auto checked = co_await loopbackEndpoint(endpoint);
    if (!checked)
        co_return checked.error();
    const QUrl url = withPath(checked.value(), QStringLiteral("chat/completions"));
    const QByteArray body = requestBody(request);
    auto reply = co_await exchange(url, body, m_firstByteTimeout, deadline);
    if (!reply)
        co_return reply.error();
    co_return parseContent(reply.value());
}

QCoro::Task<Expected<QByteArray, ChatError>> ChatCompletionsClient::exchange(QUrl url, std::optional<QByteArray> body,
                                                                             std::chrono::milliseconds timeout,
                                                                             QDeadlineTimer callerDeadline)
{
    using Kind = ChatError::Kind;
    if (callerDeadline.hasExpired())
        co_return ChatError{Kind::timeout, {}};
    QNetworkRequest request(url);
    if (!m_apiKey.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_apiKey);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/json");
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(nullptr,
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply.reset(m_network.post(request, *body));
    } else {
        reply.reset(m_network.get(request));
    }

    // The first byte must come within the timeout, and the rest within the same time after it.
    enum class Abort { none, expired, tooLarge } aborted = Abort::none;
    QByteArray received;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        aborted = Abort::expired;
        reply->abort();
    });
    bool answering = false;
    auto firstByte = [&] {
        if (!answering && aborted == Abort::none)
            deadline.start(timeout);
        answering = true;
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &deadline, [&] { firstByte(); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &deadline, [&] {
        firstByte();
        if (aborted != Abort::none)
            return;
        if (received.size() + reply->bytesAvailable() > maxReplyBytes) {
            aborted = Abort::tooLarge;
            reply->abort();
            return;
        }
        received += reply->readAll();
    });
    deadline.start(timeout);
    // However the server paces its answer, the exchange ends by the caller's deadline.
    QTimer overall;
    overall.setSingleShot(true);
    overall.setTimerType(Qt::PreciseTimer);
    QObject::connect(&overall, &QTimer::timeout, reply.get(), [&] {
        if (aborted == Abort::none)
            aborted = Abort::expired;
        reply->abort();
    });
    if (!callerDeadline.isForever())
        overall.start(std::max<qint64>(0, callerDeadline.remainingTime()));
    co_await qCoro(reply.get()).waitForFinished();
    deadline.stop();
    overall.stop();

    if (aborted == Abort::expired)
        co_return ChatError{Kind::timeout, {}};
    if (aborted == Abort::tooLarge)
        co_return ChatError{Kind::tooLarge, {}};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 || (reply->error() != QNetworkReply::NoError && status < 300))
        co_return ChatError{Kind::unreachable, reply->errorString()};
    if (status < 200 || status >= 300)
        co_return ChatError{Kind::httpStatus, QString::number(status)};
    if (received.size() + reply->bytesAvailable() > maxReplyBytes)
        co_return ChatError{Kind::tooLarge, {}};
    received += reply->readAll();
    co_return received;
}

// The answer is asked for in one piece, not streamed, since parseContent reads a single JSON
// object.
QByteArray ChatCompletionsClient::requestBody(const ChatRequest &request)
{
    QByteArray body = "{\"model\":" + jsonString(request.model) +
                      ",\"messages\":[{\"role\":\"system\",\"content\":" + jsonString(request.instructions) +
                      "},{\"role\":\"user\",\"content\":" + jsonString(request.prompt) +
                      "}],\"temperature\":0,\"stream\":false";
    if (request.maxTokens > 0)
        body += ",\"max_tokens\":" + QByteArray::number(request.maxTokens);
    // The schema makes both fields mandatory and allows no others, yet parseNote stays lenient for
    // servers that do not enforce it.
    if (request.structured) {
        body += ",\"response_format\":{\"type\":\"json_schema\",\"json_schema\":{\"name\":\"FormattedNote\","
                "\"strict\":true,\"schema\":{\"type\":\"object\",\"properties\":{\"title\":{\"type\":\"string\","
                "\"description\":" +
                jsonString(titleDescription) +
                "},\"body\":{\"type\":\"string\",\"description\":" + jsonString(bodyDescription) +
                "}},\"required\":[\"title\",\"body\"],\"additionalProperties\":false}}}";
    }
    // The root object stays open until here so that the optional members can be appended.
    body += '}';
    return body;
}

// The server's order is kept, since chooseModel may take the first id. A missing or mistyped
// "data" gives an empty list, not an error, and entries without a string id are skipped.
Expected<QStringList, ChatError> ChatCompletionsClient::parseModels(const QByteArray &reply)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (!document.isObject())
        return ChatError{ChatError::Kind::badReply, error.errorString()};
    QStringList ids;
    const QJsonArray data = document.object().value(u"data").toArray();
    for (const QJsonValue &model : data) {
        const QString id = model.toObject().value(u"id").toString();
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

Expected<QString, ChatError> ChatCompletionsClient::parseContent(const QByteArray &reply)
{
    using Kind = ChatError::Kind;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (!document.isObject())
        return ChatError{Kind::badReply, error.errorString()};
    const QJsonArray choices = document.object().value(u"choices").toArray();
    if (choices.isEmpty())
        return ChatError{Kind::badReply, QStringLiteral("no choices")};
    const QJsonObject choice = choices.first().toObject();
    // Tested before the content, because a cut answer can still carry text that looks usable.
    if (choice.value(u"finish_reason").toString() == u"length")
        return ChatError{Kind::tooLarge, QStringLiteral("cut at the token limit")};
    const QJsonObject message = choice.value(u"message").toObject();
    const QJsonValue refusal = message.value(u"refusal");
    // A refusal takes the place of the content, so it is read first; a null or empty one is no
    // refusal.
    if (refusal.isString() && !refusal.toString().isEmpty())
        return ChatError{Kind::badReply, refusal.toString()};
    const QJsonValue content = message.value(u"content");
    if (!content.isString())
        return ChatError{Kind::badReply, QStringLiteral("no message content")};
    return content.toString();
}

// Missing and null fields become empty strings: {"body":"Hi"} gives an empty title and "Hi".
// Whether an empty body is acceptable is for the caller to decide.
Expected<FormattedNote, ChatError> ChatCompletionsClient::parseNote(const QString &content)
{
    using Kind = ChatError::Kind;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stripCodeFence(content).toUtf8(), &error);
    // Valid JSON such as [1] raises no parse error, so it needs its own message.
    if (!document.isObject())
        return ChatError{Kind::badReply, error.error == QJsonParseError::NoError ? QStringLiteral("not an object")
                                                                                 : error.errorString()};
    const QJsonObject object = document.object();
    const QJsonValue title = object.value(u"title");
    const QJsonValue body = object.value(u"body");
    if ((!title.isUndefined() && !title.isNull() && !title.isString()) ||
        (!body.isUndefined() && !body.isNull() && !body.isString()))
        return ChatError{Kind::badReply, QStringLiteral("title or body is not a string")};
    return FormattedNote{title.toString(), body.toString()};
}

// With nothing configured, the first listed model will do. A configured model that is not listed
// gives nothing, never another model in its place.
std::optional<QString> ChatCompletionsClient::chooseModel(const QStringList &listed, const QString &configured)
{
    if (configured.isEmpty()) {
        if (listed.isEmpty())
            return std::nullopt;
        return listed.first();
    }
    for (const QString &id : listed) {
        // The configured name llama3 matches llama3 or llama3:latest, whichever the server lists
        // first.
        if (id == configured || id == configured + u":latest"_qs)
            return id;
    }
    return std::nullopt;
}
