#pragma once

#include <QList>
#include <QString>

// One file of a model's hub repository at a pinned revision. Large files are checked by their
// SHA-256 (the hub publishes it for files kept in LFS), small ones by their git blob id.
struct HubFile
{
    QString name;
    qint64 size = 0;
    QString sha256;  // lower-case hex, or empty
    QString gitOid;  // lower-case hex SHA-1 of the git blob, or empty
};

// Where a model's files come from: <endpoint>/<repository>/resolve/<revision>/<file>.
struct ModelSource
{
    QString repository;
    QString revision;
    QList<HubFile> files;

    qint64 totalSize() const
    {
        qint64 n = 0;
        for (const HubFile &f : files)
            n += f.size;
        return n;
    }
};
