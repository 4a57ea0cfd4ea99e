#include "speech/WhisperConversion.h"

#include "SpokenSamples.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>
#include <whisper.h>

namespace {

QString cacheDir()
{
    return qEnvironmentVariable("ORVANTA_CACHE", QDir::homePath() + QStringLiteral("/.cache/orvanta"));
}

// The publisher's folders as tools/provision-models keeps them (the revisions it pins).
QString hubFolder(const QString &repo, const QString &revision)
{
    return cacheDir() + QStringLiteral("/hub/") + QString(repo).replace(QLatin1Char('/'), QLatin1String("--")) +
           QLatin1Char('/') + revision;
}

QByteArray sha256(const QString &path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    return h.result().toHex();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// A Whisper in the hub's layout with one narrow layer each side and random weights: the real
// vocabulary size and contexts, so that whisper.cpp loads the result, in a few megabytes.
struct HubFixture
{
    static constexpr int state = 64;
    QJsonObject header;
    QByteArray data;
    QJsonObject config{
        {QStringLiteral("model_type"), QStringLiteral("whisper")},
        {QStringLiteral("vocab_size"), 51865},
        {QStringLiteral("max_source_positions"), 1500},
        {QStringLiteral("d_model"), state},
        {QStringLiteral("encoder_attention_heads"), 1},
        {QStringLiteral("encoder_layers"), 1},
        {QStringLiteral("max_target_positions"), 448},
        {QStringLiteral("decoder_attention_heads"), 1},
        {QStringLiteral("decoder_layers"), 1},
        {QStringLiteral("num_mel_bins"), 80},
    };

    HubFixture()
    {
        QRandomGenerator rng(5);
        const auto add = [&](const QString &name, QList<qint64> shape, float scale = 0.05f, float base = 0) {
            qint64 n = 1;
            QJsonArray dims;
            for (qint64 d : shape) {
                n *= d;
                dims.append(d);
            }
            const qint64 begin = data.size();
            std::vector<float> values(static_cast<size_t>(n));
            for (float &v : values)
                v = base + scale * float(rng.generateDouble() * 2 - 1);
            data.append(reinterpret_cast<const char *>(values.data()), qsizetype(n * sizeof(float)));
            header.insert(name, QJsonObject{{QStringLiteral("dtype"), QStringLiteral("F32")},
                                            {QStringLiteral("shape"), dims},
                                            {QStringLiteral("data_offsets"), QJsonArray{begin, data.size()}}});
        };
        const qint64 s = state;
        const auto norm = [&](const QString &p) {
            add(p + QStringLiteral(".weight"), {s}, 0.05f, 1.0f);
            add(p + QStringLiteral(".bias"), {s});
        };
        const auto attention = [&](const QString &p) {
            for (const char *proj : {"q_proj", "k_proj", "v_proj", "out_proj"}) {
                add(p + QLatin1Char('.') + QLatin1String(proj) + QStringLiteral(".weight"), {s, s});
                if (qstrcmp(proj, "k_proj") != 0)
                    add(p + QLatin1Char('.') + QLatin1String(proj) + QStringLiteral(".bias"), {s});
            }
        };
        const auto mlp = [&](const QString &p) {
            add(p + QStringLiteral(".fc1.weight"), {4 * s, s});
            add(p + QStringLiteral(".fc1.bias"), {4 * s});
            add(p + QStringLiteral(".fc2.weight"), {s, 4 * s});
            add(p + QStringLiteral(".fc2.bias"), {s});
            norm(p + QStringLiteral(".final_layer_norm"));
        };
        add(QStringLiteral("model.encoder.conv1.weight"), {s, 80, 3});
        add(QStringLiteral("model.encoder.conv1.bias"), {s});
        add(QStringLiteral("model.encoder.conv2.weight"), {s, s, 3});
        add(QStringLiteral("model.encoder.conv2.bias"), {s});
        add(QStringLiteral("model.encoder.embed_positions.weight"), {1500, s});
        attention(QStringLiteral("model.encoder.layers.0.self_attn"));
        norm(QStringLiteral("model.encoder.layers.0.self_attn_layer_norm"));
        mlp(QStringLiteral("model.encoder.layers.0"));
        norm(QStringLiteral("model.encoder.layer_norm"));
        add(QStringLiteral("model.decoder.embed_tokens.weight"), {51865, s});
        add(QStringLiteral("model.decoder.embed_positions.weight"), {448, s});
        attention(QStringLiteral("model.decoder.layers.0.self_attn"));
        norm(QStringLiteral("model.decoder.layers.0.self_attn_layer_norm"));
        attention(QStringLiteral("model.decoder.layers.0.encoder_attn"));
        norm(QStringLiteral("model.decoder.layers.0.encoder_attn_layer_norm"));
        mlp(QStringLiteral("model.decoder.layers.0"));
        norm(QStringLiteral("model.decoder.layer_norm"));
    }

    QByteArray safetensors() const
    {
        const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
        QByteArray out(8, '\0');
        qToLittleEndian<quint64>(quint64(json.size()), out.data());
        return out + json + data;
    }

    void write(const QString &folder) const
    {
        // Written as text: a QJsonObject of 50,000 keys is slow to build one insert at a time.
        QByteArray vocab = "{";
        for (int i = 0; i < 50257; ++i)
            vocab += "\"a" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ",\n";
        vocab += "\"<|endoftext|>\": 50257}";
        QByteArray added = "{";
        for (int i = 50258; i < 51865; ++i)
            added += (i > 50258 ? ",\n\"<|x" : "\"<|x") + QByteArray::number(i) + "|>\": " + QByteArray::number(i);
        added += "}";
        writeFile(folder + QStringLiteral("/config.json"), QJsonDocument(config).toJson());
        writeFile(folder + QStringLiteral("/vocab.json"), vocab);
        writeFile(folder + QStringLiteral("/added_tokens.json"), added);
        writeFile(folder + QStringLiteral("/model.safetensors"), safetensors());
    }
};

// Built once: its few million random values are slow to draw under the sanitizers.
const HubFixture &intactFixture()
{
    static const HubFixture fixture;
    return fixture;
}

using Damage = std::function<void(HubFixture &, const QString &folder)>;

void setTensorField(HubFixture &f, const QString &tensor, const QString &field, const QJsonValue &value)
{
    QJsonObject t = f.header.value(tensor).toObject();
    t.insert(field, value);
    f.header.insert(tensor, t);
}

// A damage of the tables, written over the intact folder.
Damage rewriting(std::function<void(HubFixture &)> edit)
{
    return [edit](HubFixture &f, const QString &folder) {
        edit(f);
        f.write(folder);
    };
}

void patchWeights(const QString &folder, const std::function<void(QByteArray &)> &patch)
{
    const QString path = folder + QStringLiteral("/model.safetensors");
    QByteArray bytes = readAll(path);
    patch(bytes);
    writeFile(path, bytes);
}

} // namespace

class WhisperConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void sameFileAsTheProjectsPythonConverter_data()
    {
        QTest::addColumn<QString>("repo");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pythonOutput");
        QTest::addColumn<int>("layers");
        QTest::addColumn<int>("width");
        QTest::newRow("tiny f16") << QStringLiteral("openai/whisper-tiny")
                                  << QStringLiteral("169d4a4341b33bc18d8881c4b69c2e104e1cc0af") << QStringLiteral("f16")
                                  << QStringLiteral("ggml-tiny.bin") << 4 << 384;
        QTest::newRow("base q5_0") << QStringLiteral("openai/whisper-base")
                                   << QStringLiteral("e37978b90ca9030d5170a5c07aadb050351a65bb")
                                   << QStringLiteral("q5_0") << QStringLiteral("ggml-base-q5_0.bin") << 6 << 512;
        QTest::newRow("small q5_0") << QStringLiteral("openai/whisper-small")
                                    << QStringLiteral("973afd24965f72e36ca33b3055d56a652f456b4d")
                                    << QStringLiteral("q5_0") << QStringLiteral("ggml-small-q5_0.bin") << 12 << 768;
        QTest::newRow("small q8_0") << QStringLiteral("openai/whisper-small")
                                    << QStringLiteral("973afd24965f72e36ca33b3055d56a652f456b4d")
                                    << QStringLiteral("q8_0") << QStringLiteral("ggml-small-q8_0.bin") << 12 << 768;
    }

    // The files tools/provision-models made from the same folders with the Python converter:
    // the same bytes, so the same tensors, types, mel filters and vocabulary.
    void sameFileAsTheProjectsPythonConverter()
    {
        QFETCH(QString, repo);
        QFETCH(QString, revision);
        QFETCH(QString, type);
        QFETCH(QString, pythonOutput);
        QFETCH(int, layers);
        QFETCH(int, width);
        const QString folder = hubFolder(repo, revision);
        const QString reference = cacheDir() + QStringLiteral("/models/") + pythonOutput;
        if (!isHubWhisperFolder(folder) || !QFile::exists(reference))
            QSKIP("no provisioned hub model: run tools/provision-models");
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.bin"));
        double last = -1;
        bool monotonic = true;
        const auto result = convertHubWhisperModel(folder, out, whisperWeightTypeFromName(type).value(), [&](double f) {
            monotonic = monotonic && f >= last && f <= 1.0;
            last = f;
            return true;
        });
        QVERIFY2(result.hasValue(), qPrintable(result ? QString() : result.error().message));
        QCOMPARE(result->nVocab, 51865);
        QCOMPARE(result->nAudioLayer, layers);
        QCOMPARE(result->nTextLayer, layers);
        QCOMPARE(result->nAudioState, width);
        QCOMPARE(result->nMels, 80);
        QVERIFY(monotonic);
        QCOMPARE(last, 1.0);
        QVERIFY(!QFile::exists(out + QStringLiteral(".partial")));
        QCOMPARE(sha256(out), sha256(reference));
    }

    // The converted file is a working model: tiny hears a plain English sentence.
    void convertedTinyTranscribesSpeech()
    {
        const QString folder = hubFolder(QStringLiteral("openai/whisper-tiny"),
                                         QStringLiteral("169d4a4341b33bc18d8881c4b69c2e104e1cc0af"));
        if (!isHubWhisperFolder(folder))
            QSKIP("no provisioned hub model: run tools/provision-models");
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed");
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("tiny.bin"));
        QVERIFY(convertHubWhisperModel(folder, out, WhisperWeightType::Q8_0, {}).hasValue());
        const auto samples =
            speak(QStringLiteral("en"), QStringLiteral("The quick brown fox jumps over the lazy dog."));
        QVERIFY(samples.has_value());

        whisper_context_params cparams = whisper_context_default_params();
        cparams.use_gpu = false;
        whisper_context *ctx = whisper_init_from_file_with_params(QFile::encodeName(out).constData(), cparams);
        QVERIFY(ctx);
        whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
        params.language = "en";
        params.n_threads = 4;
        params.no_timestamps = true;
        params.print_progress = false;
        const int rc = whisper_full(ctx, params, samples->data(), int(samples->size()));
        QString text;
        for (int i = 0; rc == 0 && i < whisper_full_n_segments(ctx); ++i)
            text += QString::fromUtf8(whisper_full_get_segment_text(ctx, i));
        whisper_free(ctx);
        QCOMPARE(rc, 0);
        text = text.toLower().remove(QRegularExpression(QStringLiteral("[^a-z ]"))).simplified();
        QVERIFY2(text.contains(QLatin1String("quick brown fox")) && text.contains(QLatin1String("lazy dog")),
                 qPrintable(text));
    }

    void intactFixtureConvertsToEveryType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("matrixType"); // ggml's number for the type of the matrices
        QTest::addColumn<int>("fileType");
        QTest::newRow("f16") << QStringLiteral("f16") << 1 << 1;
        QTest::newRow("q8_0") << QStringLiteral("q8_0") << 8 << 2007;
        QTest::newRow("q5_0") << QStringLiteral("q5_0") << 6 << 2008;
        QTest::newRow("q5_1") << QStringLiteral("q5_1") << 7 << 2009;
        QTest::newRow("q4_0") << QStringLiteral("q4_0") << 2 << 2002;
    }

    void intactFixtureConvertsToEveryType()
    {
        QFETCH(QString, type);
        QFETCH(int, matrixType);
        QFETCH(int, fileType);
        QTemporaryDir dir;
        intactFixture().write(dir.path());
        QVERIFY(isHubWhisperFolder(dir.path()));
        const QString out = dir.filePath(QStringLiteral("out.bin"));
        const auto result = convertHubWhisperModel(dir.path(), out, whisperWeightTypeFromName(type).value(), {});
        QVERIFY2(result.hasValue(), qPrintable(result ? QString() : result.error().message));
        QCOMPARE(result->tensorCount, 7 + 15 + 4 + 24);

        const QByteArray file = readAll(out);
        QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 44), fileType);
        // The first ordinary token after the header and the 80×201 filters: "a0", then "a1".
        const qsizetype tokens = 48 + 8 + 80 * 201 * 4;
        QCOMPARE(qFromLittleEndian<qint32>(file.constData() + tokens), 50257);
        QCOMPARE(file.mid(tokens + 8, 2), QByteArray("a0"));
        // Matrices take the type; the conv kernels stay f16 and the norms f32 (whisper.cpp's rule).
        const auto tensorType = [&](const QByteArray &name) -> int {
            const qsizetype at = file.indexOf(name);
            if (at < 0)
                return -1;
            // Header before the name: n_dims, name length, type, then n_dims sizes.
            for (int dims = 1; dims <= 4; ++dims) {
                const qsizetype start = at - 12 - 4 * dims;
                if (start >= 0 && qFromLittleEndian<qint32>(file.constData() + start) == dims &&
                    qFromLittleEndian<qint32>(file.constData() + start + 4) == name.size())
                    return qFromLittleEndian<qint32>(file.constData() + start + 8);
            }
            return -1;
        };
        QCOMPARE(tensorType("decoder.token_embedding.weight"), matrixType);
        QCOMPARE(tensorType("encoder.blocks.0.mlp.0.weight"), matrixType);
        QCOMPARE(tensorType("encoder.conv2.weight"), 1);
        QCOMPARE(tensorType("encoder.conv1.bias"), 0);
        QCOMPARE(tensorType("decoder.positional_embedding"), 0);
        QCOMPARE(tensorType("decoder.blocks.0.cross_attn_ln.weight"), 0);
    }

    void damagedInputIsRefusedAndNothingInstalled_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("says");
        const QString conv2 = QStringLiteral("model.encoder.conv2.weight");
        const qint64 convBytes = qint64(HubFixture::state) * HubFixture::state * 3 * 4;
        QTest::newRow("truncated") << Damage([](HubFixture &, const QString &folder) {
            QVERIFY(QFile::resize(folder + QStringLiteral("/model.safetensors"),
                                  QFileInfo(folder + QStringLiteral("/model.safetensors")).size() - 100));
        }) << QStringLiteral("truncated");
        QTest::newRow("header length past the end") << Damage([](HubFixture &, const QString &folder) {
            patchWeights(folder, [](QByteArray &b) { qToLittleEndian<quint64>(quint64(b.size()), b.data()); });
        }) << QStringLiteral("header length");
        QTest::newRow("header length huge") << Damage([](HubFixture &, const QString &folder) {
            patchWeights(folder, [](QByteArray &b) { qToLittleEndian<quint64>(~quint64(0), b.data()); });
        }) << QStringLiteral("header length");
        QTest::newRow("header not JSON") << Damage([](HubFixture &, const QString &folder) {
            patchWeights(folder, [](QByteArray &b) { b[8] = '#'; });
        }) << QStringLiteral("not JSON");
        QTest::newRow("tensor missing") << rewriting([](HubFixture &f) {
            f.header.remove(QStringLiteral("model.decoder.layer_norm.bias"));
        }) << QStringLiteral("model.decoder.layer_norm.bias");
        QTest::newRow("wrong shape") << rewriting([conv2](HubFixture &f) {
            setTensorField(f, conv2, QStringLiteral("shape"), QJsonArray{HubFixture::state, 3, HubFixture::state});
        }) << QStringLiteral("shape");
        QTest::newRow("shape and size disagree") << rewriting([conv2](HubFixture &f) {
            setTensorField(f, conv2, QStringLiteral("shape"), QJsonArray{HubFixture::state, HubFixture::state, 2});
        }) << QStringLiteral("bytes");
        QTest::newRow("wrong dtype") << rewriting([conv2](HubFixture &f) {
            setTensorField(f, conv2, QStringLiteral("dtype"), QStringLiteral("I64"));
        }) << QStringLiteral("I64");
        QTest::newRow("offsets out of range") << rewriting([conv2, convBytes](HubFixture &f) {
            setTensorField(f, conv2, QStringLiteral("data_offsets"),
                           QJsonArray{double(f.data.size()), double(f.data.size() + convBytes)});
        }) << QStringLiteral("outside");
        QTest::newRow("offsets reversed") << rewriting([conv2](HubFixture &f) {
            setTensorField(f, conv2, QStringLiteral("data_offsets"), QJsonArray{8, 0});
        }) << QStringLiteral("outside");
        QTest::newRow("offset not an integer") << rewriting([conv2](HubFixture &f) {
            setTensorField(f, conv2, QStringLiteral("data_offsets"), QJsonArray{0.5, 1e300});
        }) << QStringLiteral("offsets");
        QTest::newRow("NaN weight") << rewriting([](HubFixture &f) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            std::memcpy(f.data.data() + 40, &nan, sizeof nan);
        }) << QStringLiteral("not a number");
        QTest::newRow("config without d_model")
            << rewriting([](HubFixture &f) { f.config.remove(QStringLiteral("d_model")); })
            << QStringLiteral("d_model");
        QTest::newRow("config of another model")
            << rewriting([](HubFixture &f) { f.config.insert(QStringLiteral("model_type"), QStringLiteral("bert")); })
            << QStringLiteral("bert");
        QTest::newRow("config with more layers")
            << rewriting([](HubFixture &f) { f.config.insert(QStringLiteral("decoder_layers"), 2); })
            << QStringLiteral("layers");
        QTest::newRow("vocabulary missing") << Damage([](HubFixture &, const QString &folder) {
            QVERIFY(QFile::remove(folder + QStringLiteral("/vocab.json")));
        }) << QStringLiteral("vocab.json");
        QTest::newRow("vocabulary without end of text") << Damage([](HubFixture &, const QString &folder) {
            writeFile(folder + QStringLiteral("/vocab.json"), R"({"a": 0, "b": 1})");
        }) << QStringLiteral("endoftext");
        QTest::newRow("weights missing") << Damage([](HubFixture &, const QString &folder) {
            QVERIFY(QFile::remove(folder + QStringLiteral("/model.safetensors")));
        }) << QStringLiteral("cannot be read");
    }

    // A clear error; no output, no partial file, and a model already at the destination stays.
    void damagedInputIsRefusedAndNothingInstalled()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("hub"));
        QVERIFY(QDir().mkpath(folder));
        HubFixture fixture = intactFixture();
        fixture.write(folder);
        damage(fixture, folder);
        const QString out = dir.filePath(QStringLiteral("model.bin"));
        writeFile(out, "the installed model");
        const auto result = convertHubWhisperModel(folder, out, WhisperWeightType::Q5_0, {});
        QVERIFY(!result.hasValue());
        QVERIFY2(result.error().message.contains(says, Qt::CaseInsensitive), qPrintable(result.error().message));
        QCOMPARE(readAll(out), QByteArray("the installed model"));
        QVERIFY(!QFile::exists(out + QStringLiteral(".partial")));
    }

    void stoppingMidwayLeavesNothing()
    {
        QTemporaryDir dir;
        intactFixture().write(dir.path());
        const QString out = dir.filePath(QStringLiteral("model.bin"));
        int calls = 0;
        const auto result =
            convertHubWhisperModel(dir.path(), out, WhisperWeightType::F16, [&](double) { return ++calls < 5; });
        QVERIFY(!result.hasValue());
        QCOMPARE(calls, 5);
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(out + QStringLiteral(".partial")));
    }

    void hubLayoutIsRecognised()
    {
        QTemporaryDir dir;
        QVERIFY(!isHubWhisperFolder(dir.path()));
        writeFile(dir.filePath(QStringLiteral("config.json")), "{}");
        QVERIFY(!isHubWhisperFolder(dir.path()));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("model.safetensors"))); // a folder, not the weights
        QVERIFY(!isHubWhisperFolder(dir.path()));
        QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("model.safetensors")));
        writeFile(dir.filePath(QStringLiteral("model.safetensors")), "x");
        QVERIFY(isHubWhisperFolder(dir.path()));
        QVERIFY(!isHubWhisperFolder(dir.filePath(QStringLiteral("config.json"))));
    }
};

QTEST_GUILESS_MAIN(WhisperConversionTest)
#include "WhisperConversionTest.moc"
