#pragma once

#include <QJsonObject>
#include <QObject>

// Events for programs, beside the log lines written for people: tests and benchmarks observe
// these, never the wording of a log line. Each event has a dotted name and a few typed fields.
//
// When ORVANTA_TRACE names a file, every event is appended to it as one JSON line:
//   {"event":"dictation.started","t":1234.567,...fields}
// where t is the monotonic clock in milliseconds (the same clock in every process of this boot,
// so the lines of two processes can be ordered). In the same process, recorded() is emitted too.
// Callable from any thread.
class Trace : public QObject
{
    Q_OBJECT

public:
    static Trace *instance();

    static void event(const char *name, const QJsonObject &fields = {});

    // The trace file named by ORVANTA_TRACE, or empty.
    static QString filePath();

Q_SIGNALS:
    // Emitted in the thread that records the event; connect with a context object to receive
    // it queued in another thread.
    void recorded(const QString &name, const QJsonObject &fields, double milliseconds);
};
