#pragma once

#include "cli/AudioFile.h"
#include "core/Expected.h"

#include <QJsonObject>
#include <QLockFile>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class NoteStore;
class NotePipeline;
class QLocalServer;
class QLocalSocket;
class QThreadPool;

// One Orvanta application per user. The first launch becomes the primary: it holds a lock file
// and listens on a local socket in the user's runtime folder. A later launch asks it to show its
// tray window and exits; the command line sends it the commands that change notes, so that the
// running application's lists stay true and nothing is written twice.
//
// Protocol: one JSON object per line each way, {"cmd": …, "language": "en"} then
// {"ok": true|false, …}, the answer's texts in the client's language. Only peers of the same
// user are served.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    SingleInstance(QString socketPath, QObject *parent);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/orvanta.socket; without a private runtime folder, /tmp/orvanta-<uid>
    // (mode 0700), or ~/.cache/orvanta/runtime when another user took that name.
    static QString defaultSocketPath();

    // True: this process is the primary and serves requests. False: another one runs and has been
    // asked to show its window (or could not be reached; the caller should exit either way).
    bool tryBecomePrimary();
    bool isPrimary() const;

    // Lets the primary answer "delete" and "transcribe"; until then they are refused as not ready.
    void serveNotes(NoteStore *store, NotePipeline *pipeline);

    // Client side: sends one command and waits for its reply. Nothing when no primary answers.
    static std::optional<QJsonObject> request(const QString &socketPath, const QJsonObject &command,
                                              int timeoutMs = 5000);
    // Whether a primary listens at that path.
    static bool isRunning(const QString &socketPath);

Q_SIGNALS:
    // A second launch of the application wants the tray window shown.
    void showRequested();
    // `orvanta dictation start|stop|toggle` ("start", "stop", "toggle"), for desktops where
    // global shortcuts cannot be grabbed.
    void dictationRequested(const QString &action);
    // `orvanta panel`: the retrieval panel opens, or closes when open.
    void panelRequested();

private:
    void accept();
    void handle(QLocalSocket *socket, const QJsonObject &command);
    void transcribeDecoded(QPointer<QLocalSocket> peer, Expected<DecodedAudio, AudioFileError> audio, bool download,
                           QString language);
    static void reply(QLocalSocket *socket, const QJsonObject &answer);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QPointer<NoteStore> m_store;
    QPointer<NotePipeline> m_pipeline;
    std::unique_ptr<QThreadPool> m_decoding;
};
