#pragma once

// The real hub models that tools/provision-models converts into the cache (ORVANTA_CACHE, else
// ~/.cache/orvanta): "ggml-tiny.bin", "ggml-base.bin"...
#include <QDir>
#include <QFile>
#include <QString>

inline QString cachedModel(const QString &file)
{
    const QString cache = qEnvironmentVariable("ORVANTA_CACHE");
    return QDir(cache.isEmpty() ? QDir::home().filePath(QStringLiteral(".cache/orvanta")) : cache)
        .filePath(QStringLiteral("models/") + file);
}
