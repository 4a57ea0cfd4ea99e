#pragma once

// The publisher's tiny model in ggml form (tools/provision-models), for the tests that run the
// engine on a slow device.
#include <QDir>
#include <QString>

inline QString tinyHubModel()
{
    const QString env = qEnvironmentVariable("ORVANTA_TINY_MODEL");
    if (!env.isEmpty())
        return env;
    const QString cache = qEnvironmentVariable("ORVANTA_CACHE");
    return QDir(cache.isEmpty() ? QDir::home().filePath(QStringLiteral(".cache/orvanta")) : cache)
        .filePath(QStringLiteral("models/ggml-tiny.bin"));
}
