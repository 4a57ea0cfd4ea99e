/*
 * Makes signing keys, decodes them from text, and signs or checks a file with libsodium. Base64
 * text passes through decodeKey, which lets only the exact length through. signFile and verifyFile
 * take those raw bytes, test the lengths again and hand the mapped file to libsodium through
 * withFileBytes. A failure comes back as nullopt or false without telling which step failed. Both
 * call initialize() themselves; generateKeyPair does not, so its caller must do it first.
 */
#include "updates/UpdateSignature.h"

#include <QFile>

#include <sodium.h>

namespace {
std::optional<QByteArray> decodeKey(const QByteArray &base64, qsizetype bytes)
{
    // Trimming lets a key file end in a newline, which the strict decoding would otherwise reject.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // A 32-byte key is 44 base64 characters; valid base64 of another length is refused here.
    if (!decoded || decoded.decoded.size() != bytes)
        return std::nullopt;
    return *decoded;
}

// The file is mapped, not read: release files can be large and the bytes are only looked at once.
template<typename F>
auto withFileBytes(const QString &path, F f) -> decltype(f(nullptr, 0))
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    // A mapping of zero bytes fails, so an empty file gets a valid pointer and length 0 and can
    // still be signed.
    if (size == 0) {
        static const unsigned char empty = 0;
        return f(&empty, 0);
    }
    const uchar *data = file.map(0, size);
    if (!data)
        return {};
    // f must be done with the bytes when it returns, as the mapping ends on the next line.
    auto result = f(data, static_cast<unsigned long long>(size));
    file.unmap(const_cast<uchar *>(data));
    return result;
}
} // namespace

namespace UpdateSignature {

bool initialize()
{
    // sodium_init gives 0 the first time, 1 when already done and -1 on failure, so repeated calls
    // succeed.
    return sodium_init() >= 0;
}

KeyPair generateKeyPair()
{
    KeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

std::optional<QByteArray> decodePublicKey(const QString &base64)
{
    return decodeKey(base64.toLatin1(), crypto_sign_PUBLICKEYBYTES);
}

std::optional<QByteArray> decodeSecretKey(const QByteArray &base64)
{
    return decodeKey(base64, crypto_sign_SECRETKEYBYTES);
}

std::optional<QByteArray> signFile(const QString &path, const QByteArray &secretKey)
{
    // libsodium gets a bare pointer and reads a fixed number of bytes from it, so a shorter key
    // would be read past its end.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES || !initialize())
        return std::nullopt;
    return withFileBytes(path, [&](const unsigned char *data, unsigned long long size) -> std::optional<QByteArray> {
        QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
        if (crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr, data, size,
                                 reinterpret_cast<const unsigned char *>(secretKey.constData()))
            != 0)
            return std::nullopt;
        return signature;
    });
}

bool verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey)
{
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES || !initialize())
        return false;
    return withFileBytes(path, [&](const unsigned char *data, unsigned long long size) {
        return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()), data, size,
                                           reinterpret_cast<const unsigned char *>(publicKey.constData()))
               == 0;
    });
}

} // namespace UpdateSignature
