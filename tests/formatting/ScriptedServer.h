/*
 * Answers model-list and chat requests on loopback with what a test has prepared, as JSON. A test
 * fills models, modelsAnswer and chatAnswers, usually through the static helpers, before the code
 * under test sends its requests; afterwards chatRequests() gives back what was posted.
 */
#pragma once

#include "LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// A small OpenAI-compatible server on loopback whose answers each test scripts.
class ScriptedServer : public LoopbackHttpServer
{
public:
    explicit ScriptedServer(const QHostAddress &address = QHostAddress::LocalHost)
        : LoopbackHttpServer(address)
    {
        // The handler captures this, so the object must stay where it was built. The content type
        // is set here for scripted and generated answers alike.
        handler = [this](const Request &request) {
            Response r = answer(request);
            r.contentType = "application/json";
            return std::optional<Response>(r);
        };
    }

    // GET …/models lists `models`; each POST takes the next scripted chat answer.
    QStringList models{QStringLiteral("test-model")};
    QList<Response> chatAnswers;
    // Used when it has a body or an action other than reply; a changed status with an empty body
    // still gives the generated list.
    Response modelsAnswer{Response::Action::reply, 200, {}};

    QList<Request> chatRequests() const
    {
        QList<Request> chats;
        for (const Request &r : requests) {
            if (r.method == "POST")
                chats.append(r);
        }
        return chats;
    }

    static Response json(const QJsonObject &object, int status = 200)
    {
        return {Response::Action::reply, status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
    }
    static Response chat(const QString &content)
    {
        const QJsonObject message{{"role", "assistant"}, {"content", content}};
        return json(QJsonObject{
            {"id", "chatcmpl-1"},
            {"object", "chat.completion"},
            {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}}});
    }
    // The note is JSON inside the message's content string, so a client parses twice: first the
    // completion, then its content.
    static Response note(const QString &title, const QString &body)
    {
        return chat(QString::fromUtf8(QJsonDocument(QJsonObject{{"title", title}, {"body", body}}).toJson()));
    }
    static Response action(Response::Action a) { return {a, 200, {}}; }
    static Response status(int code) { return {Response::Action::reply, code, "{\"error\":\"scripted\"}"}; }

private:
    Response answer(const Request &request)
    {
        if (request.method == "GET" && request.path.endsWith("/models")) {
            if (!modelsAnswer.body.isEmpty() || modelsAnswer.action != Response::Action::reply)
                return modelsAnswer;
            QJsonArray data;
            for (const QString &id : models)
                data.append(QJsonObject{{"id", id}, {"object", "model"}, {"owned_by", "test"}});
            return json(QJsonObject{{"object", "list"}, {"data", data}});
        }
        if (request.method == "POST" && request.path.endsWith("/chat/completions")) {
            // A chat request beyond the script gets a 500 instead of repeating the last answer.
            if (chatAnswers.isEmpty())
                return status(500);
            return chatAnswers.takeFirst();
        }
        return status(404);
    }
};
