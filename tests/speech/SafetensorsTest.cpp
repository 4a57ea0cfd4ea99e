#include "speech/Safetensors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

QByteArray safetensors(const QByteArray &json, const QByteArray &data)
{
    QByteArray file(8, '\0');
    qToLittleEndian<quint64>(quint64(json.size()), file.data());
    return file + json + data;
}

} // namespace

class SafetensorsTest : public QObject
{
    Q_OBJECT

private slots:
    void fuzzSeedsKeepTheirPromises_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(qEnvironmentVariable("ORVANTA_SOURCE_DIR") +
                          QStringLiteral("/tests/fuzz/corpus/safetensors"));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    }

    // The fuzzer's seeds and finds, replayed: the named seeds are accepted or refused as their
    // names say, and whatever is accepted lies inside the file.
    void fuzzSeedsKeepTheirPromises()
    {
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto header = parseSafetensorsHeader(bytes, bytes.size());
        const QString name = QFileInfo(path).fileName();
        static const QStringList accepted = {QStringLiteral("valid-"), QStringLiteral("padded"),
                                             QStringLiteral("whisper-like")};
        static const QStringList refused = {QStringLiteral("bad-"), QStringLiteral("out-of-range"),
                                            QStringLiteral("huge-"), QStringLiteral("big-")};
        for (const QString &prefix : accepted)
            if (name.startsWith(prefix))
                QVERIFY2(header.hasValue(), qPrintable(header ? QString() : header.error()));
        for (const QString &prefix : refused)
            if (name.startsWith(prefix))
                QVERIFY(!header.hasValue());
        if (!header) {
            QVERIFY(!header.error().isEmpty());
            return;
        }
        for (const SafetensorsTensor &t : header->tensors) {
            QVERIFY(t.offset >= header->dataStart);
            QVERIFY(t.offset + t.bytes <= bytes.size());
            QCOMPARE(t.bytes, t.elements() * (t.dtype == SafetensorsDtype::F32 ? 4 : 2));
        }
    }

    void headerCutShortIsRefused()
    {
        const QByteArray file =
            safetensors(R"({"a":{"dtype":"F32","shape":[2],"data_offsets":[0,8]}})", QByteArray(8, '\1'));
        QVERIFY(parseSafetensorsHeader(file, file.size()).hasValue());
        // Fewer bytes at hand than the header length says, whatever the file's size.
        QVERIFY(!parseSafetensorsHeader(QByteArrayView(file).first(20), file.size()).hasValue());
        QVERIFY(!parseSafetensorsHeader(QByteArrayView(file).first(7), 7).hasValue());
        // The data cut short: the tensor's range ends past the file.
        QVERIFY(!parseSafetensorsHeader(file, file.size() - 1).hasValue());
    }

    void bf16AndF16WidenExactly()
    {
        // 1.5, -2, and the smallest normal f16 (2^-14), in each encoding, then one F32.
        QByteArray data;
        for (quint16 h : {quint16(0x3E00), quint16(0xC000), quint16(0x0400)})
            data.append(reinterpret_cast<const char *>(&h), 2);
        for (quint16 b : {quint16(0x3FC0), quint16(0xC000), quint16(0x3880)})
            data.append(reinterpret_cast<const char *>(&b), 2);
        const QByteArray json = R"({"h":{"dtype":"F16","shape":[3],"data_offsets":[0,6]},)"
                                R"("b":{"dtype":"BF16","shape":[3],"data_offsets":[6,12]},"__metadata__":{"x":"y"}})";
        const QByteArray file = safetensors(json, data);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("w.safetensors")), file);
        auto st = SafetensorsFile::open(dir.filePath(QStringLiteral("w.safetensors")));
        QVERIFY2(st.hasValue(), qPrintable(st ? QString() : st.error()));
        QCOMPARE(st.value()->header().tensors.size(), 2);
        float h[3];
        float b[3];
        st.value()->readFloats(*st.value()->find(QStringLiteral("h")), 0, 3, h);
        st.value()->readFloats(*st.value()->find(QStringLiteral("b")), 1, 2, b + 1);
        st.value()->readFloats(*st.value()->find(QStringLiteral("b")), 0, 1, b);
        QCOMPARE(h[0], 1.5f);
        QCOMPARE(h[1], -2.0f);
        QCOMPARE(h[2], 1.0f / 16384);
        QCOMPARE(b[0], 1.5f);
        QCOMPARE(b[1], -2.0f);
        QCOMPARE(b[2], 1.0f / 16384);
    }
};

QTEST_GUILESS_MAIN(SafetensorsTest)
#include "SafetensorsTest.moc"
