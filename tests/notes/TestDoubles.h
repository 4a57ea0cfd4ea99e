#pragma once

#include "formatting/Formatting.h"
#include "hud/HudDouble.h"
#include "speech/Transcribing.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <chrono>

// A transcriber that answers from a script; when holding, each call waits for release().
class ScriptedTranscriber : public QObject, public Transcribing
{
    Q_OBJECT

public:
    struct Call
    {
        size_t sampleCount;
        LanguageChoice languages;
        SessionId session;
    };
    QList<Call> calls;
    QList<TranscriptionOutcome> script;
    bool holding = false;
    // Answers without suspending, as a service whose model already failed to load does.
    bool immediate = false;
    // Counts the calls suspended at the moment, so a test can wait until one is really held before
    // it calls release().
    int waiting = 0;

    QCoro::Task<TranscriptionOutcome> transcribe(std::vector<float> samples, LanguageChoice languages,
                                                 SessionId session) override
    {
        calls.append({samples.size(), languages, session});
        TranscriptionOutcome outcome = script.isEmpty()
            ? TranscriptionOutcome(TranscriptionResult{QStringLiteral("hello world"), QStringLiteral("en")})
            : script.takeFirst();
        if (holding) {
            ++waiting;
            co_await qCoro(this, &ScriptedTranscriber::released);
            --waiting;
        } else if (!immediate) {
            QTimer t;
            t.start(0);
            co_await qCoro(t).waitForTimeout();
        }
        co_return outcome;
    }
    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void released();
};

class ScriptedFormatter : public QObject, public Formatting
{
    Q_OBJECT

public:
    struct Call
    {
        QString text;
        std::optional<QString> languageCode;
    };
    QList<Call> calls;
    QList<std::optional<FormattedNote>> script;

    QCoro::Task<std::optional<FormattedNote>> format(QString text, std::optional<QString> languageCode) override
    {
        calls.append({text, languageCode});
        // An empty script means that formatting gave nothing, unlike the transcriber, which falls
        // back to "hello world".
        std::optional<FormattedNote> result = script.isEmpty() ? std::nullopt : script.takeFirst();
        QTimer t;
        t.start(0);
        co_await qCoro(t).waitForTimeout();
        co_return result;
    }
};

// Collects log lines of the given category prefix instead of printing them.
class LogRecorder
{
public:
    struct Line
    {
        QtMsgType type;
        QString category;
        QString message;
    };
    // Starts from an empty list and switches debug output on, since disabled categories never
    // reach the handler.
    LogRecorder()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.*.debug=true"));
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogRecorder::handler);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QList<Line> &lines() { return s_lines; }
    static QStringList messages(const QString &category)
    {
        QStringList out;
        for (const auto &l : s_lines)
            if (l.category == category)
                out << l.message;
        return out;
    }

private:
    // Messages of other categories are dropped, not passed on to the previous handler.
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const QString category = QString::fromUtf8(context.category ? context.category : "");
        if (category.startsWith(QLatin1String("com.orvanta.app")))
            s_lines.append({type, category, message});
    }
    // Static because Qt takes a plain function as handler, which has no object to write to. The
    // lines stay readable until the next recorder clears them.
    inline static QList<Line> s_lines;
    QtMessageHandler m_previous = nullptr;
};
