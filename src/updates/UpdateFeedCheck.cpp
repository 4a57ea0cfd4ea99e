/*
 * Downloads the update feed into memory under a byte cap, parses it, and picks the release to
 * offer. Signal handlers count and collect the bytes while the coroutine in fetch() waits for the
 * reply to finish; they share the body and a flag with it. newest() is a plain selection over the
 * parsed feed.
 */
#include "updates/UpdateFeedCheck.h"

#include "updates/UpdateRequest.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace UpdateFeedCheck {

QCoro::Task<Expected<UpdateFeed, QString>> fetch(QNetworkAccessManager *network, QUrl url, qint64 maxBytes)
{
    UpdateRequest::ReplyPtr reply(network->get(UpdateRequest::make(url)));
    UpdateRequest::guardRedirects(reply.get());
    const qint64 cap = maxBytes;
    // An abort of our own ends the reply with an error, just as a network failure does. This flag
    // tells the two apart, which is why it is tested before raw->error() below.
    auto tooLarge = std::make_shared<bool>(false);
    QNetworkReply *raw = reply.get();
    // Refused as soon as the size is known to exceed the cap: a huge feed is never read whole.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, cap, tooLarge] {
        // Without a readable Content-Length, ok stays false and the running count in the readyRead
        // handler enforces the cap instead.
        bool ok = false;
        const qint64 length = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && length > cap) {
            *tooLarge = true;
            raw->abort();
        }
    });
    // The network thread reads ahead only this far, so the cap holds whatever the server sends.
    raw->setReadBufferSize(64 * 1024);
    auto body = std::make_shared<QByteArray>();
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, cap, tooLarge, body] {
        body->append(raw->readAll());
        if (body->size() > cap) {
            *tooLarge = true;
            raw->abort();
        }
    });

    co_await qCoro(raw).waitForFinished();

    if (*tooLarge || body->size() > cap)
        co_return QStringLiteral("flux trop volumineux (plus de %1 octets)").arg(cap);
    if (raw->error() != QNetworkReply::NoError)
        co_return raw->errorString();
    body->append(raw->readAll());
    auto parsed = UpdateFeed::parse(*body);
    if (!parsed.feed)
        co_return parsed.error;
    co_return std::move(*parsed.feed);
}

// The result points into feed.releases, so it is valid only while that feed lives unchanged. With
// current 0.2.0 and a feed of 0.1.0 and 0.3.0 it gives 0.3.0, or null when skipped is 0.3.0 as
// well.
const UpdateRelease *newest(const UpdateFeed &feed, const std::optional<SemanticVersion> &current,
                            const std::optional<SemanticVersion> &skipped)
{
    const UpdateRelease *best = nullptr;
    for (const UpdateRelease &r : feed.releases) {
        // An unknown running version cannot be compared, so nothing is offered.
        if (!current || r.version <= *current)
            continue;
        if (skipped && r.version <= *skipped)
            continue;
        if (!best || r.version > best->version)
            best = &r;
    }
    return best;
}

} // namespace UpdateFeedCheck
