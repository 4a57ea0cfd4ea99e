#pragma once

#include "core/Expected.h"
#include "updates/UpdateFeed.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// One look at the update feed: the document fetched under a size cap, read, and the newest
// release that the running version may move to.
namespace UpdateFeedCheck {

// The feed at `url`, or why it could not be had (a log text). A body over `maxBytes` is refused
// as soon as its size is known, so a huge feed is never read whole.
QCoro::Task<Expected<UpdateFeed, QString>> fetch(QNetworkAccessManager *network, QUrl url, qint64 maxBytes);

// The newest release above `current`, and above `skipped` when given; null when none.
const UpdateRelease *newest(const UpdateFeed &feed, const std::optional<SemanticVersion> &current,
                            const std::optional<SemanticVersion> &skipped);

} // namespace UpdateFeedCheck
