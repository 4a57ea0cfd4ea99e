/*
 * Builds the GET requests for feed and downloads and vets their redirects. The two functions
 * belong together: under the policy make() sets, a redirect waits for redirectAllowed(), so a
 * reply needs guardRedirects() right after get().
 */
#include "updates/UpdateRequest.h"

#include "updates/UpdateFeed.h"

namespace UpdateRequest {

QNetworkRequest make(const QUrl &url)
{
    QNetworkRequest request(url);
    // Every redirect is checked against the same rule as the original URL.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Milliseconds without any data moving, so a slow but steady download is not cut off.
    request.setTransferTimeout(30000);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Orvanta/%1").arg(QStringLiteral(ORVANTA_VERSION)));
    return request;
}

void guardRedirects(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (isAllowedUpdateUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
}

} // namespace UpdateRequest
