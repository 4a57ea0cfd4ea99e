#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 (libsodium) signatures of whole release files, detached.
namespace UpdateSignature {

struct KeyPair
{
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

bool initialize();
KeyPair generateKeyPair();

// Keys travel as base64 text (build configuration, key files); anything else gives nullopt.
std::optional<QByteArray> decodePublicKey(const QString &base64);
std::optional<QByteArray> decodeSecretKey(const QByteArray &base64);

// Signs or checks the file's bytes as they are on disk now.
std::optional<QByteArray> signFile(const QString &path, const QByteArray &secretKey);
bool verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey);

} // namespace UpdateSignature
