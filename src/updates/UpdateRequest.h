#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

// The requests of the feed check and the installer: our user agent, a transfer timeout, and
// every redirect held to the rule of the original URL.
namespace UpdateRequest {

struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const { r->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QNetworkRequest make(const QUrl &url);
// Aborts the reply at a redirect to a URL that isAllowedUpdateUrl refuses.
void guardRedirects(QNetworkReply *reply);

} // namespace UpdateRequest
