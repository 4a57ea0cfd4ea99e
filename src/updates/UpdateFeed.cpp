/*
 * Turns the JSON update feed into a list of releases. A document that cannot be read, or has no
 * list of releases, fails as a whole with an error text, while a bad entry is only skipped and
 * counted. An entry needs a valid version, an allowed address, a whole positive size and a
 * signature of the right length; display version and notes are optional and cleaned.
 */
#include "updates/UpdateFeed.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int maxDisplayLength = 64;
constexpr int maxNotesLength = 20000;
constexpr qsizetype ed25519SignatureBytes = 64;

// Feed text ends up in the dialog and in log lines: no control characters, bounded length.
QString cleanText(const QString &s, int limit)
{
    QString out;
    out.reserve(std::min<qsizetype>(s.size(), limit));
    for (QChar c : s) {
        if (out.size() >= limit)
            break;
        // The newline is a control character too, so it is let through by name to keep the line
        // breaks of the notes; tabs and carriage returns are dropped. The limit counts the
        // characters kept, not those read.
        if (c == u'\n' || (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format))
            out.append(c);
    }
    return out.trimmed();
}

std::optional<UpdateRelease> parseRelease(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    UpdateRelease r;

    if (!o.value(u"version").isString())
        return std::nullopt;
    r.versionString = o.value(u"version").toString();
    const auto version = SemanticVersion::parse(r.versionString);
    if (!version)
        return std::nullopt;
    r.version = *version;

    // A missing or non-string value reads as empty and falls back to the parsed version, so "v1.2"
    // is displayed as "1.2".
    r.displayVersion = cleanText(o.value(u"displayVersion").toString(), maxDisplayLength);
    if (r.displayVersion.isEmpty())
        r.displayVersion = version->toString();

    r.url = QUrl(o.value(u"url").toString(), QUrl::StrictMode);
    if (!isAllowedUpdateUrl(r.url))
        return std::nullopt;

    const QJsonValue size = o.value(u"size");
    if (!size.isDouble())
        return std::nullopt;
    const double bytes = size.toDouble();
    // Integral, positive and within what a double holds exactly.
    if (!(bytes >= 1 && bytes <= 9.0e15) || bytes != static_cast<double>(static_cast<qint64>(bytes)))
        return std::nullopt;
    r.size = static_cast<qint64>(bytes);

    // Characters outside Latin-1 turn into question marks, which are not Base64, so decoding
    // aborts on them as well.
    const auto decoded = QByteArray::fromBase64Encoding(o.value(u"signature").toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != ed25519SignatureBytes)
        return std::nullopt;
    r.signature = *decoded;

    r.notes = cleanText(o.value(u"notes").toString(), maxNotesLength);
    return r;
}
} // namespace

UpdateFeed::ParseResult UpdateFeed::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("flux illisible (%1)").arg(error.errorString())};
    if (!doc.isObject() || !doc.object().value(u"releases").isArray())
        return {std::nullopt, QStringLiteral("flux sans liste de versions")};

    UpdateFeed feed;
    for (const QJsonValue &entry : doc.object().value(u"releases").toArray()) {
        if (auto release = parseRelease(entry))
            feed.releases.push_back(std::move(*release));
        else
            ++feed.skippedEntries;
    }
    return {std::move(feed), {}};
}

// Accepts https for any host, and plain http only for this machine. A missing address in the feed
// gives an empty URL, which the first test refuses.
bool isAllowedUpdateUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    if (url.host() == u"localhost")
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}
