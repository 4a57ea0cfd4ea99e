#pragma once

#include <QByteArray>
#include <QString>

// What to do with an answer's status and headers, before any byte of it is written. Pure, so
// that hostile headers can be tried without a server.
struct ResponsePlan
{
    enum class Kind { write, restartFromZero, fail };
    Kind kind = Kind::fail;
    qint64 offset = 0; // bytes of the partial file kept; the body continues from there
    qint64 total = -1; // the whole file's length, -1 when the server did not say
    QString error;     // for fail
};
ResponsePlan planResponse(int status, const QByteArray &contentRange, const QByteArray &contentLength, qint64 existing,
                          qint64 expectedSize, qint64 bytesAvailable);
