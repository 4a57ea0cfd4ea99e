/*
 * Answers requests from a table of routes that the test fills and may change between requests.
 * Each connection collects bytes until the blank line that ends the request head, then gets one
 * response and is closed. The path picks the route, whose fields decide the status, the range
 * handling and how the body is delivered. Request counts and range headers are recorded for the
 * test to read. Everything runs on the event loop of the thread that owns the server.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for download tests: byte ranges, status codes, a transfer
// cut short, and slow delivery in chunks.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class LoopbackHttpServer : public QObject
{
public:
    struct Route
    {
        QByteArray body;
        int status = 200;
        // When false, a range request gets the whole body with status 200, as from a server
        // without range support.
        bool honourRange = true;
        qint64 cutAfter = -1; // close the connection after this many body bytes
        int chunk = 0;        // > 0: send this many bytes every 2 ms
    };

    LoopbackHttpServer()
    {
        // No port is given, so the system picks a free one; tests have to build their addresses
        // from the base or port accessors.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = m_server.nextPendingConnection())
                serve(s);
        });
    }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }

    QHash<QByteArray, Route> routes;
    QList<QByteArray> rangeHeaders; // one per request, empty when none was sent
    int requests = 0;

private:
    void serve(QTcpSocket *socket)
    {
        // A request head may arrive in several reads. The lambda shares ownership of the buffer,
        // which therefore lives as long as the connection does.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            buffer->clear();
            respond(socket, head);
        });
    }

    void respond(QTcpSocket *socket, const QByteArray &head)
    {
        ++requests;
        const QList<QByteArray> lines = head.split('\n');
        // For "GET /model.bin HTTP/1.1" this gives "/model.bin". The value calls return an empty
        // array for a malformed line, which then ends as a 404 unless an empty route exists.
        const QByteArray path = lines.value(0).split(' ').value(1);
        QByteArray range;
        for (const QByteArray &l : lines)
            if (l.toLower().startsWith("range:"))
                range = l.mid(6).trimmed();
        rangeHeaders << range;

        if (!routes.contains(path)) {
            send(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found", {}, -1,
                 0);
            return;
        }
        const Route r = routes.value(path);
        if (r.status != 200) {
            send(socket,
                 "HTTP/1.1 " + QByteArray::number(r.status) +
                     " Error\r\nContent-Length: 5\r\nConnection: close\r\n\r\nerror",
                 {}, -1, 0);
            return;
        }
        qint64 from = 0;
        // Only an open-ended range such as "bytes=1000000-" matches; other forms are ignored and
        // get the whole body.
        static const QRegularExpression re(QStringLiteral("^bytes=(\\d+)-$"));
        const auto m = re.match(QString::fromLatin1(range));
        if (r.honourRange && m.hasMatch()) {
            from = m.captured(1).toLongLong();
            // An offset equal to the size is refused too, since no byte is left to send.
            if (from >= r.body.size()) {
                send(socket,
                     "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" +
                         QByteArray::number(r.body.size()) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                     {}, -1, 0);
                return;
            }
        }
        const QByteArray body = r.body.mid(from);
        // With a body of 3145745 bytes and from at 1000000, the header reads "bytes
        // 1000000-3145744/3145745" and the length is 2145745. An offset of 0 gets a plain 200.
        QByteArray header = from > 0 ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
                                           QByteArray::number(from) + "-" + QByteArray::number(r.body.size() - 1) +
                                           "/" + QByteArray::number(r.body.size()) + "\r\n"
                                     : QByteArray("HTTP/1.1 200 OK\r\n");
        // Announces the full remaining length even when the route cuts the body short, which is
        // how the client can tell that the transfer broke off.
        header += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        send(socket, header, body, r.cutAfter, r.chunk);
    }

    void send(QTcpSocket *socket, const QByteArray &header, const QByteArray &body, qint64 cutAfter, int chunk)
    {
        socket->write(header);
        const QByteArray payload = cutAfter >= 0 ? body.left(cutAfter) : body;
        if (chunk <= 0) {
            socket->write(payload);
            // Closes only after the pending bytes have been written, so the payload is not lost.
            socket->disconnectFromHost();
            return;
        }
        // A child of the socket, so the timer is destroyed with it.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qint64>(0);
        QPointer<QTcpSocket> guard(socket);
        connect(timer, &QTimer::timeout, socket, [guard, timer, payload, sent, chunk] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            // mid stops at the end of the payload, so the last chunk may be shorter than the
            // others.
            guard->write(payload.mid(*sent, chunk));
            *sent += chunk;
            if (*sent >= payload.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start(2);
    }

    QTcpServer m_server;
};
