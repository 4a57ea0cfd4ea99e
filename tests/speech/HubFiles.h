#pragma once

// The publisher's files of a model, as tools/provision-models keeps them under
// ~/.cache/orvanta/hub/<owner>--<name>/<revision>/, and a loopback server that replays them at
// the hub's own paths.
#include "LoopbackHttpServer.h"
#include "speech/ModelDownloader.h"
#include "speech/ModelSource.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace HubFiles {

// whisper-tiny at a pinned revision: the mechanics of a real download, at a tenth of small's size.
inline ModelSource tiny()
{
    return {QStringLiteral("openai/whisper-tiny"),
            QStringLiteral("169d4a4341b33bc18d8881c4b69c2e104e1cc0af"),
            {{QStringLiteral("config.json"), 1983, {}, QStringLiteral("417aa9de49a132dd3eb6a56d3be2718b15f08917")},
             {QStringLiteral("vocab.json"), 835550, {}, QStringLiteral("d7016e21da8776c8a9d577d0f559600f09a240eb")},
             {QStringLiteral("added_tokens.json"), 34604, {}, QStringLiteral("e3d256c988462aa153dcabe2aa38b8e9b436c06f")},
             {QStringLiteral("model.safetensors"), 151061672,
              QStringLiteral("7ebd0e69e78190ffe1438491fa05cc1f5c1aa3a4c4db3bc1723adbb551ea2395"),
              {}}}};
}

// The same without its weights: the small files, for the tests that need many downloads.
inline ModelSource tinyWithoutWeights()
{
    ModelSource s = tiny();
    s.files.removeLast();
    return s;
}

inline QString cacheFolder(const ModelSource &source)
{
    const QString cache = qEnvironmentVariable("ORVANTA_CACHE", QDir::homePath() + QStringLiteral("/.cache/orvanta"));
    QString repo = source.repository;
    repo.replace(QLatin1Char('/'), QStringLiteral("--"));
    return cache + QStringLiteral("/hub/") + repo + QLatin1Char('/') + source.revision;
}

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The server's path of one file of source, as ModelDownloader::fileUrl makes it.
inline QByteArray path(const ModelSource &source, const QString &file)
{
    return ModelDownloader::fileUrl(QString(), source, file).path().toUtf8();
}

// Serves every file of source from the cache, each answer shaped like answer. False when the
// cache lacks one (tools/provision-models puts them there).
inline bool serve(LoopbackHttpServer &server, const ModelSource &source,
                  const LoopbackHttpServer::Response &answer = {})
{
    for (const HubFile &f : source.files) {
        LoopbackHttpServer::Response r = answer;
        r.body = read(QDir(cacheFolder(source)).filePath(f.name));
        if (r.body.size() != f.size)
            return false;
        server.routes.insert(path(source, f.name), r);
    }
    return true;
}

} // namespace HubFiles
