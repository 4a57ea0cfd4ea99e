#pragma once

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: fixed responses per path, one request per
// connection. A response can also be a long stream of filler bytes written only as fast as the
// client drains them, so a test can tell how much of it the client really read.
class LoopbackHttpServer : public QObject
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray location;        // for redirects
        qint64 streamBytes = 0;     // > 0: send this many filler bytes instead of body
        bool announceLength = true; // Content-Length header (else the close ends the body)
    };

    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void route(const QString &path, Response response) { m_routes.insert(path, std::move(response)); }
    int requests(const QString &path) const { return m_requests.value(path); }
    qint64 streamedBytes() const { return m_streamed; }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_buffers[socket] += socket->readAll();
            const QByteArray &buffer = m_buffers[socket];
            if (!buffer.contains("\r\n\r\n"))
                return;
            const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
            const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
            m_buffers.remove(socket);
            ++m_requests[path];
            respond(socket, m_routes.value(path, Response{404, "not found"}));
        });
    }

    void respond(QTcpSocket *socket, const Response &r)
    {
        const qint64 length = r.streamBytes > 0 ? r.streamBytes : r.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nConnection: close\r\n"
                          + "Content-Type: application/octet-stream\r\n";
        if (r.announceLength)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (!r.location.isEmpty())
            head += "Location: " + r.location + "\r\n";
        socket->write(head + "\r\n");
        if (r.streamBytes <= 0) {
            socket->write(r.body);
            socket->disconnectFromHost();
            return;
        }
        auto left = std::make_shared<qint64>(r.streamBytes);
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

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QHash<QString, int> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    qint64 m_streamed = 0;
};
