#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

// A small OpenAI-compatible HTTP server on loopback whose answers each test scripts.
class ScriptedServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    };

    struct Response
    {
        enum class Action { reply, hang, close, endless, headersThenHang };
        Action action = Action::reply;
        int status = 200;
        QByteArray body;
    };

    using Handler = std::function<Response(const Request &)>;

    explicit ScriptedServer(const QHostAddress &address = QHostAddress::LocalHost)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &ScriptedServer::accept);
        m_server.listen(address);
    }

    quint16 port() const { return m_server.serverPort(); }
    bool isListening() const { return m_server.isListening(); }

    // GET …/models lists `models`; each POST takes the next scripted chat answer.
    QStringList models{QStringLiteral("test-model")};
    QList<Response> chatAnswers;
    Response modelsAnswer{Response::Action::reply, 200, {}};
    QList<Request> requests;

    QList<Request> chatRequests() const
    {
        QList<Request> chats;
        for (const Request &r : requests) {
            if (r.method == "POST")
                chats.append(r);
        }
        return chats;
    }

    static Response json(const QJsonObject &object, int status = 200)
    {
        return {Response::Action::reply, status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
    }
    static Response chat(const QString &content)
    {
        const QJsonObject message{{"role", "assistant"}, {"content", content}};
        return json(QJsonObject{
            {"id", "chatcmpl-1"},
            {"object", "chat.completion"},
            {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}}});
    }
    static Response note(const QString &title, const QString &body)
    {
        return chat(QString::fromUtf8(QJsonDocument(QJsonObject{{"title", title}, {"body", body}}).toJson()));
    }
    static Response action(Response::Action a) { return {a, 200, {}}; }
    static Response status(int code) { return {Response::Action::reply, code, "{\"error\":\"scripted\"}"}; }

private:
    Response answer(const Request &request)
    {
        if (request.method == "GET" && request.path.endsWith("/models")) {
            if (!modelsAnswer.body.isEmpty() || modelsAnswer.action != Response::Action::reply)
                return modelsAnswer;
            QJsonArray data;
            for (const QString &id : models)
                data.append(QJsonObject{{"id", id}, {"object", "model"}, {"owned_by", "test"}});
            return json(QJsonObject{{"object", "list"}, {"data", data}});
        }
        if (request.method == "POST" && request.path.endsWith("/chat/completions")) {
            if (chatAnswers.isEmpty())
                return status(500);
            return chatAnswers.takeFirst();
        }
        return status(404);
    }

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                qsizetype length = 0;
                for (const QByteArray &line : lines) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                const QList<QByteArray> first = lines.first().trimmed().split(' ');
                Request request{first.value(0), first.value(1), buffer->mid(headerEnd + 4, length)};
                buffer->clear();
                requests.append(request);
                respond(socket, answer(request));
            });
        }
    }

    void respond(QTcpSocket *socket, const Response &response)
    {
        using Action = Response::Action;
        switch (response.action) {
        case Action::hang:
            return;
        case Action::close:
            socket->abort();
            return;
        case Action::headersThenHang:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{");
            return;
        case Action::endless: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
            const QByteArray chunk = QByteArray::number(0x10000, 16) + "\r\n" + QByteArray(0x10000, ' ') + "\r\n";
            QPointer<QTcpSocket> guarded(socket);
            // Endless for the client (four times what it accepts), yet finite: with a stream that
            // never stopped, the connection the client dropped stayed busy, and on a loaded
            // machine the client's next request then went out only after its timeout.
            auto left = std::make_shared<qint64>(qint64(4) << 20);
            auto more = [guarded, chunk, left] {
                if (guarded && guarded->state() == QAbstractSocket::ConnectedState &&
                    guarded->bytesToWrite() < 0x40000 && *left > 0) {
                    guarded->write(chunk);
                    *left -= chunk.size();
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        case Action::reply:
            break;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) +
                          " Scripted\r\n"
                          "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(response.body.size()) + "\r\n\r\n";
        socket->write(head + response.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};
