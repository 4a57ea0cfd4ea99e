#pragma once

#include "core/Expected.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// Orvanta's own language model server: llama.cpp's server, a private helper shipped with the
// program, run on a loopback port of its own with a random key while formatting needs it. Started
// by the first note, stopped after some idle minutes (the memory goes back), started again after
// a crash, and ended with the application. Main thread.
class LocalModelServer : public QObject
{
    Q_OBJECT

public:
    struct Endpoint
    {
        QUrl url; // http://127.0.0.1:PORT/v1
        QString model;
        QByteArray apiKey;
    };

    static constexpr std::chrono::milliseconds defaultIdleTimeout{5 * 60'000};
    static inline const QString modelAlias = QStringLiteral("orvanta-formatting");

    explicit LocalModelServer(QObject *parent = nullptr);
    ~LocalModelServer() override;

    // The helper: $ORVANTA_LLAMA_SERVER, else lib/orvanta/llama/llama-server beside the installed
    // program, else the one this build was configured with. Empty when none exists.
    static QString helperPath();
    // Where downloaded and imported models are kept: $XDG_DATA_HOME/orvanta/formatting.
    static QString modelDirectory();
    // The model file the server loads: the one the settings name, else the default model in the
    // model folder; empty when it is not there.
    static QString modelPath();
    bool modelInstalled() const { return !modelPath().isEmpty() && !helperPath().isEmpty(); }
    // Copies a GGUF file of the user's into the model folder (under its own name) and chooses it.
    // Returns the installed path, or the user-facing reason it was not installed.
    struct ImportError
    {
        QString message; // user-facing
    };
    static Expected<QString, ImportError> importModel(const QString &file);

    // Starts the server when it is not running and waits, at most until `deadline`, until it has
    // loaded the model. Nothing when it cannot start or is not ready in time (it goes on loading
    // for the next note).
    QCoro::Task<std::optional<Endpoint>> ready(QDeadlineTimer deadline);

    void setIdleTimeout(std::chrono::milliseconds timeout);
    bool isRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    void stop();

Q_SIGNALS:
    void runningChanged();

private:
    bool start();
    QCoro::Task<bool> healthy(std::chrono::milliseconds timeout);

    std::unique_ptr<QProcess> m_process;
    QNetworkAccessManager m_network;
    QTimer m_idle;
    QString m_keyFile;
    quint16 m_port = 0;
    QByteArray m_key;
    QString m_loadedModel;
    bool m_ready = false;
    bool m_stopping = false;
};
