#pragma once

#include "updates/UpdateFeed.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// Downloads a release, checks its announced size and its Ed25519 signature, and installs it: in
// place of the running AppImage (an atomic rename of a verified copy beside it), else handed to
// the desktop. Nothing unverified is ever installed or opened.
class UpdateInstaller : public QObject
{
    Q_OBJECT

public:
    enum class Result { Installed, Opened, Refused, Failed };
    struct Outcome
    {
        Result result;
        QString detail; // why, for Failed
    };

    struct Config
    {
        QString appImagePath; // empty when the program was not started as an AppImage
        QString downloadFolder;
        QByteArray publicKey; // raw Ed25519 public key
    };

    UpdateInstaller(QNetworkAccessManager *network, Config config, QObject *parent = nullptr);

    // Why the release is not even downloaded (too large), or nothing.
    static std::optional<QString> refusal(const UpdateRelease &release);
    // Downloads into the download folder, then verifies and installs.
    QCoro::Task<Outcome> install(UpdateRelease release);

    // How a verified download that is not an AppImage is handed to the desktop.
    void setFileOpener(std::function<bool(const QString &)> opener) { m_openFile = std::move(opener); }

Q_SIGNALS:
    // The share of the download received, 0 to 1.
    void downloadProgress(double progress);

private:
    Outcome installVerified(const QString &downloaded, const UpdateRelease &release);

    QNetworkAccessManager *m_network;
    Config m_config;
    std::function<bool(const QString &)> m_openFile;
};
