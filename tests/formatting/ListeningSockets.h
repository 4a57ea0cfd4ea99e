#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The TCP sockets listened on, from the kernel's tables: the local address in its hex
// ("0100007F" is 127.0.0.1), the port and the socket's inode (which /proc/PID/fd links name).
struct ListeningSocket
{
    QString address;
    quint16 port = 0;
    QByteArray inode;
};

inline QList<ListeningSocket> listeningSockets()
{
    QList<ListeningSocket> sockets;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() < 10 || fields[3] != "0A") // LISTEN
                continue;
            const QList<QByteArray> local = fields[1].split(':');
            if (local.size() == 2)
                sockets.append({QString::fromLatin1(local[0]), quint16(local[1].toUInt(nullptr, 16)), fields[9]});
        }
    }
    return sockets;
}
