#pragma once

#include "core/Expected.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// Reads .safetensors files: an 8-byte little-endian header length, a JSON header naming each
// tensor's dtype, shape and byte range in the data that follows, then the data. Every number of
// the header is checked against the file before anything is read through it.

enum class SafetensorsDtype { F32, F16, BF16 };

struct SafetensorsTensor
{
    SafetensorsDtype dtype = SafetensorsDtype::F32;
    QList<qint64> shape;
    qint64 offset = 0; // from the start of the file
    qint64 bytes = 0;
    qint64 elements() const;
};

struct SafetensorsHeader
{
    qint64 dataStart = 0;
    QHash<QString, SafetensorsTensor> tensors;
};

// The header of a file of fileSize bytes whose first bytes are `head` (at least the length and
// the JSON text; more is ignored). Only F32, F16 and BF16 tensors are accepted. The error is a
// user-facing description.
Expected<SafetensorsHeader, QString> parseSafetensorsHeader(QByteArrayView head, qint64 fileSize);

// A memory-mapped .safetensors file.
class SafetensorsFile
{
public:
    static Expected<std::unique_ptr<SafetensorsFile>, QString> open(const QString &path);

    const SafetensorsHeader &header() const { return m_header; }
    const SafetensorsTensor *find(const QString &name) const;
    // count of the tensor's values from the first-th (row-major), widened to f32 exactly.
    void readFloats(const SafetensorsTensor &tensor, qint64 first, qint64 count, float *out) const;

private:
    SafetensorsFile() = default;
    QFile m_file;
    const uchar *m_data = nullptr;
    SafetensorsHeader m_header;
};
