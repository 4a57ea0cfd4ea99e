#pragma once

#include "updates/SemanticVersion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <vector>

// One release listed by the update feed.
struct UpdateRelease
{
    SemanticVersion version;
    QString versionString;  // as the feed wrote it
    QString displayVersion; // shown to the user; the version when the feed gives none
    QUrl url;
    qint64 size = 0;
    QByteArray signature;   // raw 64-byte Ed25519 signature of the whole file
    QString notes;
};

// The feed is JSON of our own:
//   {"releases": [{"version": "0.2.0", "displayVersion": "0.2", "url": "https://…",
//                  "size": 123, "signature": "<base64>", "notes": "…"}]}
// Entries that are malformed are skipped; a document that is not such a feed is an error.
struct UpdateFeed
{
    std::vector<UpdateRelease> releases;
    int skippedEntries = 0;

    struct ParseResult;
    static ParseResult parse(const QByteArray &json);
};

struct UpdateFeed::ParseResult
{
    std::optional<UpdateFeed> feed;
    QString error; // set when feed is absent
};

// Feeds and downloads go over HTTPS; plain HTTP only to this machine (tests, local mirrors).
bool isAllowedUpdateUrl(const QUrl &url);
