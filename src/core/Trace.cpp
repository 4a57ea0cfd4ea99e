#include "core/Trace.h"

#include <QJsonDocument>
#include <QMetaMethod>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr const char *traceVariable = "ORVANTA_TRACE";

// Opened once, appended with one write() per line: O_APPEND keeps lines from several threads
// and processes whole without a lock.
int traceFile()
{
    static const int fd = [] {
        const QByteArray path = qgetenv(traceVariable);
        return path.isEmpty() ? -1 : ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }();
    return fd;
}

double monotonicMilliseconds()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Q_GLOBAL_STATIC(Trace, globalTrace)

Trace *Trace::instance()
{
    return globalTrace();
}

QString Trace::filePath()
{
    return qEnvironmentVariable(traceVariable);
}

void Trace::event(const char *name, const QJsonObject &fields)
{
    const int fd = traceFile();
    Trace *trace = globalTrace();
    const bool observed = trace && trace->isSignalConnected(QMetaMethod::fromSignal(&Trace::recorded));
    if (fd < 0 && !observed)
        return;
    const double t = monotonicMilliseconds();
    const QString eventName = QString::fromLatin1(name);
    if (fd >= 0) {
        QJsonObject line = fields;
        line.insert(QStringLiteral("event"), eventName);
        line.insert(QStringLiteral("t"), t);
        const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        // A short write to a local file does not happen short of a full disk; a trace is not worth more.
        [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    }
    if (observed)
        Q_EMIT trace->recorded(eventName, fields, t);
}
