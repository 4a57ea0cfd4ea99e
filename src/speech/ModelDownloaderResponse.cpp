#include "speech/ModelDownloaderResponse.h"

#include <QByteArrayView>
#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelDownloader", text);
}

// A decimal number of at most 18 digits (no sign, no space inside), else -1.
qint64 decimal(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "bytes 100-199/200": start 100, total 200; the last byte must be the file's last.
bool parseContentRange(const QByteArray &header, qint64 &start, qint64 &total)
{
    const QByteArray h = header.trimmed();
    if (!h.startsWith("bytes "))
        return false;
    const QByteArrayView rest = QByteArrayView(h).sliced(6);
    const qsizetype dash = rest.indexOf('-');
    const qsizetype slash = rest.indexOf('/');
    if (dash <= 0 || slash <= dash + 1)
        return false;
    start = decimal(rest.first(dash));
    const qint64 last = decimal(rest.sliced(dash + 1, slash - dash - 1));
    total = decimal(rest.sliced(slash + 1));
    return start >= 0 && last >= start && total > last && last == total - 1;
}

} // namespace

ResponsePlan planResponse(int status, const QByteArray &contentRange, const QByteArray &contentLength, qint64 existing,
                          qint64 expectedSize, qint64 bytesAvailable)
{
    ResponsePlan plan;
    if (status == 416 && existing > 0) { // the partial file is not a prefix the server knows
        plan.kind = ResponsePlan::Kind::restartFromZero;
        return plan;
    }
    if (status == 206) {
        qint64 start = -1;
        qint64 total = -1;
        // Another range than the one asked for, or another file's length: start over.
        if (existing <= 0 || !parseContentRange(contentRange, start, total) || start != existing ||
            (expectedSize > 0 && total != expectedSize)) {
            plan.kind = ResponsePlan::Kind::restartFromZero;
            return plan;
        }
        plan.offset = existing;
        plan.total = total;
    } else if (status == 200) {
        plan.total = contentLength.isEmpty() ? -1 : decimal(contentLength.trimmed());
        if (!contentLength.isEmpty() && plan.total < 0) {
            plan.error = tr("The model repository gave an unexpected answer (HTTP status %1)").arg(status);
            return plan;
        }
    } else if (status >= 400) {
        plan.error = tr("The model repository answered with HTTP status %1").arg(status);
        return plan;
    } else {
        plan.error = tr("The model repository gave an unexpected answer (HTTP status %1)").arg(status);
        return plan;
    }
    if (expectedSize > 0 && plan.total >= 0 && plan.total != expectedSize) {
        plan.error = tr("The model repository's file has an unexpected size (%1 bytes, %2 expected)")
                         .arg(plan.total)
                         .arg(expectedSize);
        return plan;
    }
    const qint64 whole = plan.total >= 0 ? plan.total : expectedSize;
    if (whole > 0 && bytesAvailable >= 0 && whole - plan.offset > bytesAvailable) {
        plan.error = tr("Not enough disk space for the speech model (%1 MB needed)").arg(QString::number((whole - plan.offset + 999999) / 1000000));
        return plan;
    }
    plan.kind = ResponsePlan::Kind::write;
    return plan;
}

