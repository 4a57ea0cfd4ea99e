#pragma once

#include "formatting/ChatCompletionsClient.h"
#include "formatting/Formatting.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Cleans a transcript up and titles it with a local language model, in the dictation's language;
// returns nothing (and the note keeps its raw text) whenever the model is missing or its answer
// does not look like the dictation. Stateless between calls; main thread.
class LocalModelServer;

class FormattingService : public QObject, public Formatting
{
    Q_OBJECT
    Q_PROPERTY(QString availabilityText READ availabilityText NOTIFY availabilityTextChanged)

public:
    enum class Availability { available, deviceNotEligible, notEnabled, modelNotReady, other };

    // The instructions, the prompt lead and the reply-only line of one language.
    struct InstructionSet
    {
        QString instructions;
        QString promptLead;
        QString replyOnly;
    };

    // The most a note's formatting may take, both attempts and the built-in server's start
    // included.
    // 12 s: the built-in model's load (2.7 s) and the slowest of 24 notes (9.1 s) fit; the median
    // note takes 1.9 s (bench/formatting, granite-3.3-2b-instruct Q4_K_M, 4 threads).
    static constexpr std::chrono::milliseconds defaultDeadline{12'000};

    // With Orvanta's own language model server, used when the settings choose it.
    explicit FormattingService(QObject *parent = nullptr);
    // Another server only (the one of the settings), with this deadline per note.
    FormattingService(std::chrono::milliseconds deadline, QObject *parent = nullptr);
    ~FormattingService() override;

    // Orvanta's own server, or null when this service only talks to another one.
    LocalModelServer *builtInServer() const { return m_builtIn; }
    void setBuiltInServer(LocalModelServer *server) { m_builtIn = server; }

    QCoro::Task<std::optional<FormattedNote>> format(QString text, std::optional<QString> languageCode) override;

    // Asks the server at the configured endpoint each time.
    QCoro::Task<Availability> availability();
    // The sentence of the last refresh (the "unavailable" one until a refresh has finished).
    QString availabilityText() const { return m_availabilityText; }
    Q_INVOKABLE void refreshAvailability();
    static QString availabilityText(Availability availability);

    static InstructionSet instructionSet(const QString &code);
    static QString prompt(const QString &promptLead, const QString &dictation);
    static bool supportsLanguage(const QString &code);
    static QString englishName(const QString &code);
    static QString trimQuotes(const QString &text);
    // The most tokens an answer to this dictation may take: room for the longest accepted body
    // and a title, so a model that runs on is stopped early and its cut answer refused.
    static int replyTokenLimit(const QString &dictation);
    // Logs the rejection and returns false when the output does not look like the dictation.
    static bool accepts(const QString &output, const QString &dictation, const QString &code);
    // True when the title has a name the dictation does not say: the recipient before its dash,
    // or a capitalised word past the first (outside German, which capitalises nouns); or when it
    // addresses someone ("Message to …") while the dictation names no recipient.
    // True when the text repeats the prompt lead, the reply-only line or a line of the instructions.
    static bool echoesInstructions(const QString &text, const QString &code);
    static bool namesSomeoneElse(const QString &title, const QString &dictation, const QString &code);
    static QString elapsedText(std::chrono::nanoseconds elapsed);

Q_SIGNALS:
    void availabilityTextChanged();

private:
    struct Target
    {
        QUrl endpoint;
        QString model;
        QByteArray apiKey;
    };
    // A forever deadline asks for the availability only: the built-in server is not started.
    QCoro::Task<Expected<Target, Availability>> target(QDeadlineTimer deadline);

    ChatCompletionsClient m_client;
    std::chrono::milliseconds m_deadline;
    std::unique_ptr<LocalModelServer> m_ownServer;
    LocalModelServer *m_builtIn = nullptr;
    QString m_availabilityText;
};
