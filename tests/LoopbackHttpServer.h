#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The one HTTP/1.1 server of the tests, on loopback: one request per connection, answered from
// fixed routes per path or by a handler. An answer can honour a byte range, be cut short, come in
// slow chunks, stream filler only as fast as the client drains it (so a test can tell how much
// the client really read), hang, close at once, or never end.
class LoopbackHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray range; // the Range header, empty when none was sent
        QByteArray body;
        QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    };

    struct Response
    {
        enum class Action { reply, hang, close, endless, headersThenHang };
        Action action = Action::reply;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        QByteArray location;        // for redirects
        bool honourRange = true;    // "Range: bytes=N-" gets 206, or 416 past the end
        qint64 cutAfter = -1;       // close the connection after this many body bytes
        int chunk = 0;              // > 0: send this many bytes every 2 ms
        qint64 streamBytes = 0;     // > 0: send this many filler bytes instead of body
        bool announceLength = true; // Content-Length header (else the close ends the body)
        qint64 stallAfter = -1;     // send this many body bytes, then nothing, keeping the connection
        QByteArray headers;         // more header lines, each ending in \r\n
        QString bodyFile;           // the body read from this file as the client drains it (large files)
        qint64 bodyFileSize = 0;    // its size; with bodyFile
        int delayMs = 0;            // > 0: answer only after this long
    };

    explicit LoopbackHttpServer(const QHostAddress &address = QHostAddress::LocalHost)
    {
        m_server.listen(address);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    bool isListening() const { return m_server.isListening(); }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QUrl url(const QString &path) const { return base().resolved(QUrl(path)); }
    void close() { m_server.close(); }

    void route(const QString &path, Response response) { routes.insert(path.toUtf8(), std::move(response)); }
    int requestCount(const QString &path) const
    {
        int n = 0;
        for (const Request &r : requests)
            n += r.path == path.toUtf8();
        return n;
    }
    QList<QByteArray> rangeHeaders() const
    {
        QList<QByteArray> out;
        for (const Request &r : requests)
            out << r.range;
        return out;
    }
    qint64 streamedBytes() const { return m_streamed; }

    // Asked first; no answer falls through to the routes, then 404.
    std::function<std::optional<Response>(const Request &)> handler;
    QHash<QByteArray, Response> routes;
    QList<Request> requests;

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            qsizetype length = 0;
            Request request;
            for (const QByteArray &line : lines) {
                const QByteArray lower = line.toLower();
                if (lower.startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
                else if (lower.startsWith("range:"))
                    request.range = line.mid(6).trimmed();
            }
            if (buffer->size() < headerEnd + 4 + length)
                return;
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            requests.append(request);
            std::optional<Response> answer = handler ? handler(request) : std::nullopt;
            if (!answer)
                answer = routes.value(request.path, Response{.status = 404, .body = "not found"});
            respond(socket, request, *answer);
        });
    }

    void respond(QTcpSocket *socket, const Request &request, const Response &r)
    {
        using Action = Response::Action;
        if (r.delayMs > 0) {
            Response later = r;
            later.delayMs = 0;
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(r.delayMs, socket, [this, guard, request, later] {
                if (guard)
                    respond(guard, request, later);
            });
            return;
        }
        switch (r.action) {
        case Action::hang:
            return;
        case Action::close:
            socket->abort();
            return;
        case Action::headersThenHang:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + r.contentType + "\r\nContent-Length: 100\r\n\r\n{");
            return;
        case Action::endless:
            sendEndless(socket, r);
            return;
        case Action::reply:
            break;
        }

        QByteArray body = r.body;
        const qint64 bodySize = r.bodyFile.isEmpty() ? r.body.size() : r.bodyFileSize;
        qint64 from = 0;
        QByteArray statusLine = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
        static const QRegularExpression rangeForm(QStringLiteral("^bytes=(\\d+)-$"));
        const auto m = rangeForm.match(QString::fromLatin1(request.range));
        if (r.status == 200 && r.honourRange && m.hasMatch()) {
            from = m.captured(1).toLongLong();
            const QByteArray total = QByteArray::number(bodySize);
            if (from >= bodySize) {
                socket->write("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + total +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            if (from > 0) {
                body = r.body.mid(from);
                statusLine = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(from) + "-" +
                             QByteArray::number(bodySize - 1) + "/" + total + "\r\n";
            }
        }

        const qint64 length =
            r.streamBytes > 0 ? r.streamBytes : (r.bodyFile.isEmpty() ? body.size() : bodySize - from);
        QByteArray head = statusLine + "Connection: close\r\nContent-Type: " + r.contentType + "\r\n";
        if (r.announceLength)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (!r.location.isEmpty())
            head += "Location: " + r.location + "\r\n";
        socket->write(head + r.headers + "\r\n");
        if (r.stallAfter >= 0) {
            socket->write(body.left(r.stallAfter));
            return;
        }
        if (r.streamBytes > 0)
            sendFiller(socket, r.streamBytes);
        else if (!r.bodyFile.isEmpty())
            sendFile(socket, r.bodyFile, from, r.cutAfter >= 0 ? std::min(r.cutAfter, length) : length, r.chunk);
        else
            sendBody(socket, r.cutAfter >= 0 ? body.left(r.cutAfter) : body, r.chunk);
    }

    static void sendBody(QTcpSocket *socket, const QByteArray &payload, int chunk)
    {
        if (chunk <= 0) {
            socket->write(payload);
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qint64>(0);
        QPointer<QTcpSocket> guard(socket);
        connect(timer, &QTimer::timeout, socket, [guard, timer, payload, sent, chunk] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            guard->write(payload.mid(*sent, chunk));
            *sent += chunk;
            if (*sent >= payload.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start(2);
    }

    // From offset, length bytes of the file, as fast as the client reads them (chunk > 0: at most
    // that many bytes every 2 ms).
    static void sendFile(QTcpSocket *socket, const QString &path, qint64 offset, qint64 length, int chunk)
    {
        auto file = std::make_shared<QFile>(path);
        if (!file->open(QIODevice::ReadOnly) || !file->seek(offset)) {
            socket->abort();
            return;
        }
        auto left = std::make_shared<qint64>(length);
        QPointer<QTcpSocket> guard(socket);
        auto pump = [guard, file, left, chunk] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            const qint64 step = chunk > 0 ? chunk : 1 << 20;
            while (*left > 0 && guard->bytesToWrite() < 4 * (1 << 20)) {
                const QByteArray part = file->read(std::min<qint64>(*left, step));
                if (part.isEmpty())
                    break;
                guard->write(part);
                *left -= part.size();
                if (chunk > 0)
                    break;
            }
            if (*left == 0)
                guard->disconnectFromHost();
        };
        if (chunk > 0) {
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, pump);
            timer->start(2);
        } else {
            connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        }
        pump();
    }

    void sendFiller(QTcpSocket *socket, qint64 bytes)
    {
        auto left = std::make_shared<qint64>(bytes);
        auto pump = [this, socket, left] {
            // Keep at most 256 KiB queued: the client's reading sets the pace.
            while (*left > 0 && socket->bytesToWrite() < 256 * 1024) {
                const qint64 n = std::min<qint64>(*left, 64 * 1024);
                socket->write(QByteArray(n, 'x'));
                *left -= n;
                m_streamed += n;
            }
            if (*left == 0)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    }

    static void sendEndless(QTcpSocket *socket, const Response &r)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + r.contentType + "\r\nTransfer-Encoding: chunked\r\n\r\n");
        const QByteArray chunk = QByteArray::number(0x10000, 16) + "\r\n" + QByteArray(0x10000, ' ') + "\r\n";
        QPointer<QTcpSocket> guarded(socket);
        // Endless for the client (four times what it accepts), yet finite: with a stream that
        // never stopped, the connection the client dropped stayed busy, and on a loaded machine
        // the client's next request then went out only after its timeout.
        auto left = std::make_shared<qint64>(qint64(4) << 20);
        auto more = [guarded, chunk, left] {
            if (guarded && guarded->state() == QAbstractSocket::ConnectedState && guarded->bytesToWrite() < 0x40000 &&
                *left > 0) {
                guarded->write(chunk);
                *left -= chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QTcpServer m_server;
    qint64 m_streamed = 0;
};
