// orvanta-sign-release: makes the release-signing key pair and signs a release file,
// printing the entry to add to the update feed's "releases" array.
#include "updates/SemanticVersion.h"
#include "updates/UpdateFeed.h"
#include "updates/UpdateSignature.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <sodium.h>

namespace {
// Returns the exit code 1, so that callers can report and leave in one statement. Messages go to
// stderr and keep stdout for the result alone.
int fail(const QString &message)
{
    QTextStream(stderr) << "orvanta-sign-release: " << message << '\n';
    return 1;
}

// Writes the secret key to a new file as one line of base64 and prints only the public key.
int keygen(const QString &secretPath)
{
    // Gives a clear message in the usual case; NewOnly below also makes the open fail if the file
    // appears after this check.
    if (QFileInfo::exists(secretPath))
        return fail(QStringLiteral("%1 exists; refusing to overwrite a key").arg(secretPath));
    const auto pair = UpdateSignature::generateKeyPair();
    QFile file(secretPath);
    // Owner-only from the moment it exists.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("cannot write %1").arg(secretPath));
    QByteArray encoded = pair.secretKey.toBase64();
    file.write(encoded + '\n');
    sodium_memzero(encoded.data(), size_t(encoded.size()));
    file.close();
    QTextStream(stdout) << pair.publicKey.toBase64() << '\n';
    return 0;
}

// Checks the key, version, URL and file in turn before signing, and prints the entry only once
// everything has succeeded, so a failed run leaves stdout empty.
int sign(const QCommandLineParser &args, const QString &filePath)
{
    QFile keyFile(args.value(QStringLiteral("key")));
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the secret key file"));
    QByteArray keyText = keyFile.readAll();
    const auto secret = UpdateSignature::decodeSecretKey(keyText);
    // Wiped before the result is tested, so the text is also cleared when it did not decode.
    sodium_memzero(keyText.data(), size_t(keyText.size()));
    if (!secret)
        return fail(QStringLiteral("the secret key file does not hold an Ed25519 secret key"));

    const QString version = args.value(QStringLiteral("version"));
    if (!SemanticVersion::parse(version))
        return fail(QStringLiteral("\"%1\" is not a version (like 1.2.3)").arg(version));
    // StrictMode makes a malformed URL invalid instead of letting Qt repair it, so the feed does
    // not get an address other than the one typed.
    const QUrl url(args.value(QStringLiteral("url")), QUrl::StrictMode);
    if (!isAllowedUpdateUrl(url))
        return fail(QStringLiteral("the URL must be https (http only to this machine)"));
    const QFileInfo info(filePath);
    // isFile() is false for a missing path as well as for a folder, so both are refused here along
    // with an empty file.
    if (!info.isFile() || info.size() == 0)
        return fail(QStringLiteral("%1 is not a non-empty file").arg(filePath));

    auto signature = UpdateSignature::signFile(filePath, *secret);
    QByteArray wipe = *secret;
    sodium_memzero(wipe.data(), size_t(wipe.size()));
    if (!signature)
        return fail(QStringLiteral("cannot sign %1").arg(filePath));

    // Without --display-version the plain version is used: --version 1.2.3 alone fills both fields
    // with 1.2.3. JSON numbers are doubles, which hold file sizes exactly up to 2^53 bytes.
    QJsonObject entry{
        {QStringLiteral("version"), version},
        {QStringLiteral("displayVersion"),
         args.isSet(QStringLiteral("display-version")) ? args.value(QStringLiteral("display-version")) : version},
        {QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
        {QStringLiteral("size"), double(info.size())},
        {QStringLiteral("signature"), QString::fromLatin1(signature->toBase64())},
    };
    // The key is left out altogether, not written empty, when no notes are given.
    if (args.isSet(QStringLiteral("notes")))
        entry.insert(QStringLiteral("notes"), args.value(QStringLiteral("notes")));
    QTextStream(stdout) << QJsonDocument(entry).toJson(QJsonDocument::Indented);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-sign-release"));
    // Runs before either command, as both use libsodium for keys or signatures.
    if (!UpdateSignature::initialize())
        return fail(QStringLiteral("libsodium cannot start"));

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Signs Orvanta releases for the update feed.\n"
        "  keygen SECRET_KEY_FILE   make a key pair; prints the public key (ORVANTA_UPDATE_PUBLIC_KEY)\n"
        "  sign FILE                sign a release; prints its feed entry"));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("command"), QStringLiteral("keygen or sign"));
    args.addOption({QStringLiteral("key"), QStringLiteral("Secret key file (sign)."), QStringLiteral("file")});
    // Takes the name that QCommandLineParser's addVersionOption() would use, so that built-in
    // option cannot be added alongside it.
    args.addOption({QStringLiteral("version"), QStringLiteral("Release version, e.g. 1.2.3."), QStringLiteral("v")});
    args.addOption({QStringLiteral("display-version"), QStringLiteral("Version shown to users."), QStringLiteral("v")});
    args.addOption({QStringLiteral("url"), QStringLiteral("Download URL of the file."), QStringLiteral("url")});
    args.addOption({QStringLiteral("notes"), QStringLiteral("Release notes (plain text)."), QStringLiteral("text")});
    // Ends the process itself after --help or on an unknown option, so the code below sees only
    // options declared above.
    args.process(app);

    const QStringList pos = args.positionalArguments();
    // The count must be exact: a missing or an extra argument falls through to the help text.
    if (pos.size() == 2 && pos[0] == u"keygen")
        return keygen(pos[1]);
    if (pos.size() == 2 && pos[0] == u"sign") {
        // The parser treats every option as optional, so the ones that signing needs are checked
        // here. This tests only that they were given; sign() judges their values.
        for (const char *required : {"key", "version", "url"})
            if (!args.isSet(QString::fromLatin1(required)))
                return fail(QStringLiteral("sign needs --%1").arg(QString::fromLatin1(required)));
        return sign(args, pos[1]);
    }
    // Prints the usage and exits with 2, which sets wrong usage apart from the 1 of fail(). It
    // does not return, so main needs no return after it.
    args.showHelp(2);
}
