#pragma once

#include "core/Trace.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

// The program's trace events as a test reads them: out of process from the file ORVANTA_TRACE
// named (TraceFile), or in this process from Trace::recorded (TraceRecorder).
struct TraceEvent
{
    QString name;
    QJsonObject fields;
    double milliseconds = 0;
};

class TraceEvents
{
public:
    QList<TraceEvent> all() const
    {
        refresh();
        return m_events;
    }
    QList<TraceEvent> named(const QString &name) const
    {
        QList<TraceEvent> out;
        for (const TraceEvent &e : all())
            if (e.name == name)
                out << e;
        return out;
    }
    int count(const QString &name) const { return int(named(name).size()); }
    bool contains(const QString &name) const { return count(name) > 0; }
    // The fields of the last event of that name, or none.
    QJsonObject last(const QString &name) const
    {
        const QList<TraceEvent> events = named(name);
        return events.isEmpty() ? QJsonObject() : events.last().fields;
    }
    // One line per event, for a failure message.
    QByteArray dump() const
    {
        QByteArray out;
        for (const TraceEvent &e : all())
            out += e.name.toUtf8() + ' ' + QJsonDocument(e.fields).toJson(QJsonDocument::Compact) + '\n';
        return out;
    }
    void clear()
    {
        refresh();
        m_events.clear();
    }

protected:
    virtual ~TraceEvents() = default;
    virtual void refresh() const {}
    mutable QList<TraceEvent> m_events;
};

// Reads the lines a program appended to its trace file, as they come.
class TraceFile : public TraceEvents
{
public:
    explicit TraceFile(QString path)
        : m_path(std::move(path))
    {}
    QString path() const { return m_path; }

protected:
    void refresh() const override
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_read))
            return;
        const QByteArray bytes = file.readAll();
        // Only whole lines: the program may be writing the next one.
        const qsizetype end = bytes.lastIndexOf('\n') + 1;
        m_read += end;
        for (const QByteArray &line : bytes.left(end).split('\n')) {
            if (line.isEmpty())
                continue;
            QJsonObject fields = QJsonDocument::fromJson(line).object();
            TraceEvent e{
                fields.take(QStringLiteral("event")).toString(), {}, fields.take(QStringLiteral("t")).toDouble()};
            e.fields = fields;
            m_events << e;
        }
    }

private:
    QString m_path;
    mutable qint64 m_read = 0;
};

// Records this process's events while it lives; events of other threads arrive queued.
class TraceRecorder : public QObject, public TraceEvents
{
public:
    TraceRecorder()
    {
        connect(Trace::instance(), &Trace::recorded, this,
                [this](const QString &name, const QJsonObject &fields, double t) {
                    m_events << TraceEvent{name, fields, t};
                });
    }

protected:
    void refresh() const override
    {
        QCoreApplication::sendPostedEvents(const_cast<TraceRecorder *>(this), QEvent::MetaCall);
    }
};
