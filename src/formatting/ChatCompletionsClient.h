#pragma once

#include "core/Expected.h"
#include "formatting/Formatting.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>

// A failed exchange with the language model server, with a description for logs and people.
struct ChatError
{
    enum class Kind {
        notLoopback, // the endpoint is not on this computer
        invalidEndpoint,
        unreachable, // nothing answers
        timeout,
        tooLarge,
        httpStatus,
        badReply, // an answer that is not the expected JSON
    };
    Kind kind;
    QString detail;
    QString description() const;
};

// One chat-completions request: the system instructions and the user prompt.
struct ChatRequest
{
    QString model;
    QString instructions;
    QString prompt;
    bool structured = true; // ask for a FormattedNote through a JSON schema
    // A small model can run on until its context is full; 0 leaves the server's own limit.
    int maxTokens = 0;
};

// The client of a local OpenAI-compatible server (Ollama, llama.cpp's llama-server, LM Studio…).
// Only loopback endpoints are used; every exchange is bounded in time and in size.
class ChatCompletionsClient
{
public:
    static constexpr std::chrono::milliseconds defaultFirstByteTimeout{60'000};
    // Listing the models is instant on every server; a longer wait means nothing useful answers.
    static constexpr std::chrono::milliseconds modelListTimeout{5'000};
    static constexpr qint64 maxReplyBytes = 1 << 20;

    explicit ChatCompletionsClient(std::chrono::milliseconds firstByteTimeout = defaultFirstByteTimeout);

    // The endpoint with its host made a loopback address, or notLoopback / invalidEndpoint.
    // "localhost" is accepted only when every address it resolves to is a loopback one.
    QCoro::Task<Expected<QUrl, ChatError>> loopbackEndpoint(QUrl endpoint);

    // GET {endpoint}/models: the ids the server lists.
    QCoro::Task<Expected<QStringList, ChatError>> listModels(QUrl endpoint,
                                                             QDeadlineTimer deadline = QDeadlineTimer::Forever);
    // POST {endpoint}/chat/completions: the content of the first choice's message; an answer cut
    // at the token limit is tooLarge, since a cut note is not a note. Nothing outlives `deadline`.
    QCoro::Task<Expected<QString, ChatError>> complete(QUrl endpoint, ChatRequest request,
                                                       QDeadlineTimer deadline = QDeadlineTimer::Forever);

    // Sent as a bearer token with every request (Orvanta's own server has one); empty: none.
    void setApiKey(const QByteArray &key) { m_apiKey = key; }

    static QByteArray requestBody(const ChatRequest &request);
    static Expected<QStringList, ChatError> parseModels(const QByteArray &reply);
    static Expected<QString, ChatError> parseContent(const QByteArray &reply);
    // A FormattedNote from the message content: code fences, extra and missing fields tolerated.
    static Expected<FormattedNote, ChatError> parseNote(const QString &content);

    // The listed model to use: the configured one (Ollama's ":latest" implied), or the first listed.
    static std::optional<QString> chooseModel(const QStringList &listed, const QString &configured);

    std::chrono::milliseconds firstByteTimeout() const { return m_firstByteTimeout; }

private:
    QCoro::Task<Expected<QByteArray, ChatError>> exchange(QUrl url, std::optional<QByteArray> body,
                                                          std::chrono::milliseconds timeout, QDeadlineTimer deadline);

    std::chrono::milliseconds m_firstByteTimeout;
    QByteArray m_apiKey;
    QNetworkAccessManager m_network;
};
