#include "speech/Safetensors.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The largest Whisper's header is well under a megabyte; a length near this is damage.
constexpr qint64 maxHeaderBytes = 100 * 1024 * 1024;
// JSON numbers are doubles: integers above 2^53 are not exact.
constexpr double maxExactInteger = 9007199254740992.0;

bool toCount(const QJsonValue &v, qint64 &out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!(d >= 0 && d <= maxExactInteger) || std::floor(d) != d)
        return false;
    out = qint64(d);
    return true;
}

int dtypeSize(SafetensorsDtype t)
{
    return t == SafetensorsDtype::F32 ? 4 : 2;
}

} // namespace

qint64 SafetensorsTensor::elements() const
{
    qint64 n = 1;
    for (qint64 d : shape)
        n *= d;
    return n;
}

Expected<SafetensorsHeader, QString> parseSafetensorsHeader(QByteArrayView head, qint64 fileSize)
{
    if (head.size() < 8 || fileSize < 8)
        return QCoreApplication::translate("Safetensors", "The weights file is too short to be a safetensors file");
    const quint64 length = qFromLittleEndian<quint64>(head.data());
    if (length < 2 || length > quint64(maxHeaderBytes) || qint64(length) > fileSize - 8)
        return QCoreApplication::translate(
                   "Safetensors",
                   "The weights file's header length (%1 bytes) does not fit in the file (%2 bytes): it is "
                   "truncated or not a safetensors file")
            .arg(length)
            .arg(fileSize);
    if (qint64(length) > head.size() - 8)
        return QCoreApplication::translate("Safetensors", "The weights file's header could not be read in full");

    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(head.data() + 8, qsizetype(length)), &error);
    if (error.error != QJsonParseError::NoError)
        return QCoreApplication::translate("Safetensors", "The weights file's header is not JSON: %1")
            .arg(error.errorString());
    if (!doc.isObject())
        return QCoreApplication::translate("Safetensors", "The weights file's header is not a JSON object");

    SafetensorsHeader header;
    header.dataStart = 8 + qint64(length);
    const qint64 dataSize = fileSize - header.dataStart;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == QLatin1String("__metadata__"))
            continue;
        const QString &name = it.key();
        const QJsonObject info = it.value().toObject();
        const QString dtype = info.value(QLatin1String("dtype")).toString();
        SafetensorsTensor t;
        if (dtype == QLatin1String("F32"))
            t.dtype = SafetensorsDtype::F32;
        else if (dtype == QLatin1String("F16"))
            t.dtype = SafetensorsDtype::F16;
        else if (dtype == QLatin1String("BF16"))
            t.dtype = SafetensorsDtype::BF16;
        else
            return QCoreApplication::translate(
                       "Safetensors", "Tensor %1 has the type \"%2\"; only F32, F16 and BF16 weights can be converted")
                .arg(name, dtype);

        const QJsonValue shapeValue = info.value(QLatin1String("shape"));
        const QJsonArray offsets = info.value(QLatin1String("data_offsets")).toArray();
        qint64 begin = 0;
        qint64 end = 0;
        if (!shapeValue.isArray() || offsets.size() != 2 || !toCount(offsets[0], begin) || !toCount(offsets[1], end))
            return QCoreApplication::translate("Safetensors", "Tensor %1 has no valid shape or data offsets").arg(name);
        // Elements bounded by the data area at every step, so the product cannot overflow.
        const qint64 maxElements = dataSize / dtypeSize(t.dtype);
        qint64 elements = 1;
        const QJsonArray shape = shapeValue.toArray();
        if (shape.size() > 8)
            return QCoreApplication::translate("Safetensors", "Tensor %1 has no valid shape or data offsets").arg(name);
        for (const QJsonValue &d : shape) {
            qint64 n = 0;
            if (!toCount(d, n))
                return QCoreApplication::translate("Safetensors", "Tensor %1 has no valid shape or data offsets")
                    .arg(name);
            t.shape.append(n);
            if (n != 0 && elements > maxElements / n)
                return QCoreApplication::translate("Safetensors", "Tensor %1 is larger than the file").arg(name);
            elements *= n;
        }
        if (begin > end || end > dataSize)
            return QCoreApplication::translate(
                       "Safetensors", "Tensor %1 lies outside the file's data: the file is truncated or damaged")
                .arg(name);
        if (end - begin != elements * dtypeSize(t.dtype))
            return QCoreApplication::translate("Safetensors", "Tensor %1 holds %2 bytes, its shape needs %3")
                .arg(name)
                .arg(end - begin)
                .arg(elements * dtypeSize(t.dtype));
        t.offset = header.dataStart + begin;
        t.bytes = end - begin;
        header.tensors.insert(name, t);
    }
    return header;
}

Expected<std::unique_ptr<SafetensorsFile>, QString> SafetensorsFile::open(const QString &path)
{
    std::unique_ptr<SafetensorsFile> file(new SafetensorsFile);
    file->m_file.setFileName(path);
    if (!file->m_file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("Safetensors", "The weights file cannot be read: %1")
            .arg(file->m_file.errorString());
    const qint64 size = file->m_file.size();
    if (size < 8)
        return QCoreApplication::translate("Safetensors", "The weights file is too short to be a safetensors file");
    file->m_data = file->m_file.map(0, size);
    if (!file->m_data)
        return QCoreApplication::translate("Safetensors", "The weights file cannot be read: %1")
            .arg(file->m_file.errorString());
    auto header =
        parseSafetensorsHeader(QByteArrayView(reinterpret_cast<const char *>(file->m_data), qsizetype(size)), size);
    if (!header)
        return header.error();
    file->m_header = std::move(header).value();
    return file;
}

const SafetensorsTensor *SafetensorsFile::find(const QString &name) const
{
    const auto it = m_header.tensors.constFind(name);
    return it == m_header.tensors.constEnd() ? nullptr : &it.value();
}

void SafetensorsFile::readFloats(const SafetensorsTensor &tensor, qint64 first, qint64 count, float *out) const
{
    Q_ASSERT(first >= 0 && count >= 0 && first + count <= tensor.elements());
    const uchar *p = m_data + tensor.offset + first * (tensor.dtype == SafetensorsDtype::F32 ? 4 : 2);
    const qint64 n = count;
    switch (tensor.dtype) {
    case SafetensorsDtype::F32:
        for (qint64 i = 0; i < n; ++i)
            out[i] = qFromLittleEndian<float>(p + 4 * i);
        break;
    case SafetensorsDtype::F16:
        for (qint64 i = 0; i < n; ++i)
            out[i] = float(qFromLittleEndian<qfloat16>(p + 2 * i));
        break;
    case SafetensorsDtype::BF16:
        // bfloat16 is the top half of an f32.
        for (qint64 i = 0; i < n; ++i) {
            const quint32 bits = quint32(qFromLittleEndian<quint16>(p + 2 * i)) << 16;
            std::memcpy(out + i, &bits, sizeof bits);
        }
        break;
    }
}
