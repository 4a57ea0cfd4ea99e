#include "speech/WhisperConversion.h"

#include "core/Logging.h"
#include "speech/EngineKernels.h"
#include "speech/Safetensors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <cmath>
#include <cstdio>
#include <ggml.h>
#include <vector>
#include <whisper.h>

namespace {

ConversionError fail(const QString &message)
{
    return ConversionError{message};
}

struct HyperParameters
{
    // In the order of the ggml file's header.
    std::array<int32_t, 10> values{};
    int32_t &nVocab() { return values[0]; }
    int32_t &audioCtx() { return values[1]; }
    int32_t &audioState() { return values[2]; }
    int32_t &audioLayers() { return values[4]; }
    int32_t &textCtx() { return values[5]; }
    int32_t &textState() { return values[6]; }
    int32_t &textLayers() { return values[8]; }
    int32_t &mels() { return values[9]; }
};

Expected<QJsonObject, ConversionError> readJsonObject(const QString &folder, const QString &name)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("WhisperConversion", "The model folder has no readable %1").arg(name));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fail(
            QCoreApplication::translate("WhisperConversion", "%1 in the model folder is not a JSON object").arg(name));
    return doc.object();
}

Expected<HyperParameters, ConversionError> readHyperParameters(const QString &folder)
{
    auto config = readJsonObject(folder, QStringLiteral("config.json"));
    if (!config)
        return config.error();
    const QJsonObject &c = config.value();
    const QString kind = c.value(QLatin1String("model_type")).toString(QStringLiteral("whisper"));
    if (kind != QLatin1String("whisper"))
        return fail(QCoreApplication::translate("WhisperConversion",
                                                "config.json describes a \"%1\" model, not a Whisper model")
                        .arg(kind));
    static const char *const fields[] = {
        "vocab_size",     "max_source_positions", "d_model", "encoder_attention_heads",
        "encoder_layers", "max_target_positions", "d_model", "decoder_attention_heads",
        "decoder_layers", "num_mel_bins",
    };
    HyperParameters hp;
    for (size_t i = 0; i < hp.values.size(); ++i) {
        const QJsonValue v = c.value(QLatin1String(fields[i]));
        const double d = v.toDouble(-1);
        // Far above any Whisper, far below what a 32-bit count could overflow on.
        if (!v.isDouble() || std::floor(d) != d || d < 1 || d > 1 << 20)
            return fail(QCoreApplication::translate("WhisperConversion", "config.json has no valid \"%1\"")
                            .arg(QLatin1String(fields[i])));
        hp.values[i] = int32_t(d);
    }
    return hp;
}

// GPT-2's table from the printable characters of a byte-level BPE vocabulary to bytes.
QHash<char16_t, char> byteDecoder()
{
    QHash<char16_t, char> table;
    QSet<int> direct;
    for (int b = '!'; b <= '~'; ++b)
        direct.insert(b);
    for (int b = 0xA1; b <= 0xAC; ++b)
        direct.insert(b);
    for (int b = 0xAE; b <= 0xFF; ++b)
        direct.insert(b);
    int shifted = 0;
    for (int b = 0; b < 256; ++b)
        table.insert(char16_t(direct.contains(b) ? b : 256 + shifted++), char(b));
    return table;
}

// The raw bytes of the ordinary tokens (every id before <|endoftext|>); whisper.cpp names the
// special tokens itself from their ids.
Expected<std::vector<QByteArray>, ConversionError> readTokens(const QString &folder)
{
    QHash<qint64, QString> byId;
    for (const QString &name : {QStringLiteral("vocab.json"), QStringLiteral("added_tokens.json")}) {
        if (name != QLatin1String("vocab.json") && !QFileInfo::exists(QDir(folder).filePath(name)))
            continue;
        auto table = readJsonObject(folder, name);
        if (!table)
            return fail(
                QCoreApplication::translate("WhisperConversion", "The model's vocabulary is missing or unreadable (%1)")
                    .arg(name));
        for (auto it = table.value().begin(); it != table.value().end(); ++it) {
            const double d = it.value().toDouble(-1);
            if (!it.value().isDouble() || std::floor(d) != d || d < 0 || d > 1 << 20)
                return fail(
                    QCoreApplication::translate("WhisperConversion", "%1 gives a token an invalid id").arg(name));
            const auto known = byId.constFind(qint64(d));
            if (known != byId.constEnd() && known.value() != it.key())
                return fail(QCoreApplication::translate("WhisperConversion", "%1 gives two tokens the id %2")
                                .arg(name)
                                .arg(qint64(d)));
            byId.insert(qint64(d), it.key());
        }
    }
    qint64 eot = -1;
    for (auto it = byId.cbegin(); it != byId.cend(); ++it)
        if (it.value() == QLatin1String("<|endoftext|>"))
            eot = it.key();
    if (eot < 0)
        return fail(
            QCoreApplication::translate("WhisperConversion", "The model's vocabulary has no <|endoftext|> token"));
    const QHash<char16_t, char> decoder = byteDecoder();
    std::vector<QByteArray> tokens;
    tokens.reserve(size_t(eot));
    for (qint64 id = 0; id < eot; ++id) {
        const auto it = byId.constFind(id);
        if (it == byId.constEnd())
            return fail(
                QCoreApplication::translate("WhisperConversion", "The model's vocabulary has no token for id %1")
                    .arg(id));
        QByteArray bytes;
        for (const QChar c : it.value()) {
            const auto b = decoder.constFind(c.unicode());
            if (b == decoder.constEnd())
                return fail(
                    QCoreApplication::translate("WhisperConversion", "Token %1 of the vocabulary is not byte-level BPE")
                        .arg(id));
            bytes.append(b.value());
        }
        tokens.push_back(bytes);
    }
    return tokens;
}

// Slaney mel filterbank (librosa's, as Whisper's feature extractor uses): 16 kHz, 400-point FFT.
// Double arithmetic with f32 storage between the steps, as the reference computes it.
std::vector<float> melFilters(int nMels)
{
    constexpr int nFft = 400;
    constexpr int nBins = nFft / 2 + 1;
    constexpr double sampleRate = 16000;
    const double fSp = 200.0 / 3.0;
    const double minLogHz = 1000.0;
    const double minLogMel = minLogHz / fSp;
    const double logStep = std::log(6.4) / 27.0;
    const auto hzToMel = [&](double hz) {
        return hz < minLogHz ? hz / fSp : minLogMel + std::log(hz / minLogHz) / logStep;
    };
    const auto melToHz = [&](double mel) {
        return mel < minLogMel ? fSp * mel : minLogHz * std::exp(logStep * (mel - minLogMel));
    };
    const double top = hzToMel(sampleRate / 2.0);
    const double step = top / (nMels + 1);
    std::vector<double> edges;
    for (int i = 0; i <= nMels; ++i)
        edges.push_back(melToHz(i * step));
    edges.push_back(melToHz(top));
    std::vector<float> weights(size_t(nMels) * nBins);
    for (int i = 0; i < nMels; ++i) {
        const double norm = 2.0 / (edges[i + 2] - edges[i]);
        for (int k = 0; k < nBins; ++k) {
            const double freq = double(k) / (nFft * (1.0 / sampleRate));
            const double lower = -(edges[i] - freq) / (edges[i + 1] - edges[i]);
            const double upper = (edges[i + 2] - freq) / (edges[i + 2] - edges[i + 1]);
            // A ramp's -0.0 stays negative zero, as in Whisper's own filterbank file.
            const double ramp = std::min(lower, upper);
            const float w = float(ramp < 0 ? 0.0 : ramp);
            weights[size_t(i) * nBins + k] = float(double(w) * norm);
        }
    }
    return weights;
}

// One tensor of the ggml file: whisper.cpp's name, the hub's name and the shape whisper.cpp's
// loader checks (outermost first).
struct TensorPlan
{
    QString name;
    QString source;
    QList<qint64> shape;
};

std::vector<TensorPlan> tensorPlan(HyperParameters hp, const QString &root)
{
    const qint64 n = hp.audioState();
    std::vector<TensorPlan> plan;
    const auto add = [&](const QString &name, const QString &source, QList<qint64> shape) {
        plan.push_back({name, root + source, std::move(shape)});
    };
    const auto norm = [&](const QString &dst, const QString &src) {
        add(dst + QLatin1String(".weight"), src + QLatin1String(".weight"), {n});
        add(dst + QLatin1String(".bias"), src + QLatin1String(".bias"), {n});
    };
    const auto linear = [&](const QString &dst, const QString &src, qint64 rows, qint64 cols, bool bias = true) {
        add(dst + QLatin1String(".weight"), src + QLatin1String(".weight"), {rows, cols});
        if (bias)
            add(dst + QLatin1String(".bias"), src + QLatin1String(".bias"), {rows});
    };
    const auto attention = [&](const QString &dst, const QString &src) {
        linear(dst + QLatin1String(".query"), src + QLatin1String(".q_proj"), n, n);
        linear(dst + QLatin1String(".key"), src + QLatin1String(".k_proj"), n, n, false);
        linear(dst + QLatin1String(".value"), src + QLatin1String(".v_proj"), n, n);
        linear(dst + QLatin1String(".out"), src + QLatin1String(".out_proj"), n, n);
    };
    const auto mlp = [&](const QString &dst, const QString &src) {
        norm(dst + QLatin1String(".mlp_ln"), src + QLatin1String(".final_layer_norm"));
        linear(dst + QLatin1String(".mlp.0"), src + QLatin1String(".fc1"), 4 * n, n);
        linear(dst + QLatin1String(".mlp.2"), src + QLatin1String(".fc2"), n, 4 * n);
    };

    add(QStringLiteral("encoder.positional_embedding"), QStringLiteral("encoder.embed_positions.weight"),
        {hp.audioCtx(), n});
    add(QStringLiteral("encoder.conv1.weight"), QStringLiteral("encoder.conv1.weight"), {n, hp.mels(), 3});
    add(QStringLiteral("encoder.conv1.bias"), QStringLiteral("encoder.conv1.bias"), {n, 1});
    add(QStringLiteral("encoder.conv2.weight"), QStringLiteral("encoder.conv2.weight"), {n, n, 3});
    add(QStringLiteral("encoder.conv2.bias"), QStringLiteral("encoder.conv2.bias"), {n, 1});
    for (int i = 0; i < hp.audioLayers(); ++i) {
        const QString dst = QStringLiteral("encoder.blocks.%1").arg(i);
        const QString src = QStringLiteral("encoder.layers.%1").arg(i);
        norm(dst + QLatin1String(".attn_ln"), src + QLatin1String(".self_attn_layer_norm"));
        attention(dst + QLatin1String(".attn"), src + QLatin1String(".self_attn"));
        mlp(dst, src);
    }
    norm(QStringLiteral("encoder.ln_post"), QStringLiteral("encoder.layer_norm"));

    add(QStringLiteral("decoder.positional_embedding"), QStringLiteral("decoder.embed_positions.weight"),
        {hp.textCtx(), n});
    add(QStringLiteral("decoder.token_embedding.weight"), QStringLiteral("decoder.embed_tokens.weight"),
        {hp.nVocab(), n});
    for (int i = 0; i < hp.textLayers(); ++i) {
        const QString dst = QStringLiteral("decoder.blocks.%1").arg(i);
        const QString src = QStringLiteral("decoder.layers.%1").arg(i);
        norm(dst + QLatin1String(".attn_ln"), src + QLatin1String(".self_attn_layer_norm"));
        attention(dst + QLatin1String(".attn"), src + QLatin1String(".self_attn"));
        norm(dst + QLatin1String(".cross_attn_ln"), src + QLatin1String(".encoder_attn_layer_norm"));
        attention(dst + QLatin1String(".cross_attn"), src + QLatin1String(".encoder_attn"));
        mlp(dst, src);
    }
    norm(QStringLiteral("decoder.ln"), QStringLiteral("decoder.layer_norm"));
    return plan;
}

// Layers the weights hold, counted from their names: 0 when they are not numbered 0..N-1.
int layerCount(const SafetensorsHeader &header, const QString &prefix)
{
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(prefix) +
                                     QLatin1String("\\.layers\\.(\\d+)\\."));
    QSet<int> seen;
    for (auto it = header.tensors.cbegin(); it != header.tensors.cend(); ++it) {
        const auto m = pattern.match(it.key());
        if (m.hasMatch())
            seen.insert(m.captured(1).toInt());
    }
    for (int i = 0; i < seen.size(); ++i)
        if (!seen.contains(i))
            return 0;
    return int(seen.size());
}

ggml_type matrixType(WhisperWeightType type)
{
    switch (type) {
    case WhisperWeightType::F16:
        return GGML_TYPE_F16;
    case WhisperWeightType::Q8_0:
        return GGML_TYPE_Q8_0;
    case WhisperWeightType::Q5_0:
        return GGML_TYPE_Q5_0;
    case WhisperWeightType::Q5_1:
        return GGML_TYPE_Q5_1;
    case WhisperWeightType::Q4_0:
        return GGML_TYPE_Q4_0;
    }
    return GGML_TYPE_F16;
}

int32_t fileType(WhisperWeightType type)
{
    ggml_ftype ftype = GGML_FTYPE_MOSTLY_F16;
    switch (type) {
    case WhisperWeightType::F16:
        return GGML_FTYPE_MOSTLY_F16;
    case WhisperWeightType::Q8_0:
        ftype = GGML_FTYPE_MOSTLY_Q8_0;
        break;
    case WhisperWeightType::Q5_0:
        ftype = GGML_FTYPE_MOSTLY_Q5_0;
        break;
    case WhisperWeightType::Q5_1:
        ftype = GGML_FTYPE_MOSTLY_Q5_1;
        break;
    case WhisperWeightType::Q4_0:
        ftype = GGML_FTYPE_MOSTLY_Q4_0;
        break;
    }
    // Quantised files carry the quantisation version, as whisper.cpp's quantiser writes them.
    return GGML_QNT_VERSION * GGML_QNT_VERSION_FACTOR + ftype;
}

// The type whisper.cpp's quantiser leaves each tensor in: the convolution biases and positional
// embeddings stay f32, the other 2-D tensors take the chosen type, the convolution kernels f16,
// norms and biases f32.
ggml_type tensorType(const TensorPlan &t, WhisperWeightType type)
{
    static const QSet<QString> alwaysF32 = {
        QStringLiteral("encoder.conv1.bias"),
        QStringLiteral("encoder.conv2.bias"),
        QStringLiteral("encoder.positional_embedding"),
        QStringLiteral("decoder.positional_embedding"),
    };
    if (alwaysF32.contains(t.name))
        return GGML_TYPE_F32;
    if (t.shape.size() == 2)
        return matrixType(type);
    return t.shape.size() > 2 ? GGML_TYPE_F16 : GGML_TYPE_F32;
}

class Writer
{
public:
    explicit Writer(QFile &file)
        : m_file(file)
    {}
    void i32(int32_t v) { raw(&v, sizeof v); }
    void raw(const void *data, qint64 size)
    {
        if (m_ok && m_file.write(static_cast<const char *>(data), size) != size)
            m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    QFile &m_file;
    bool m_ok = true;
};

// Loads the written file once, as the engine will, so that a file whisper.cpp refuses is never
// installed.
Expected<ModelFileInfo, ConversionError> checkLoads(const QString &path)
{
    const auto checked = checkModelFile(path);
    if (!checked)
        return fail(checked.error());
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    whisper_context *ctx =
        loadEngineKernels() ? whisper_init_from_file_with_params_no_state(QFile::encodeName(path).constData(), params)
                            : nullptr;
    if (!ctx)
        return fail(QCoreApplication::translate("WhisperConversion",
                                                "The converted model could not be loaded by the speech engine"));
    whisper_free(ctx);
    return checked.value();
}

Expected<ModelFileInfo, ConversionError> convertInto(const QString &hubFolder, const QString &partial,
                                                     WhisperWeightType type,
                                                     const std::function<bool(double)> &progress)
{
    auto hp = readHyperParameters(hubFolder);
    if (!hp)
        return hp.error();
    if (hp->audioState() != hp->textState())
        return fail(QCoreApplication::translate("WhisperConversion",
                                                "config.json gives the encoder and the decoder different widths"));
    auto tokens = readTokens(hubFolder);
    if (!tokens)
        return tokens.error();
    const bool multilingual = hp->nVocab() >= 51865;
    const size_t ordinary = multilingual ? 50257 : 50256;
    if (tokens->size() != ordinary || qint64(tokens->size()) > hp->nVocab())
        return fail(
            QCoreApplication::translate("WhisperConversion",
                                        "The model's vocabulary has %1 ordinary tokens; a Whisper vocabulary has %2")
                .arg(tokens->size())
                .arg(ordinary));

    auto weights = SafetensorsFile::open(QDir(hubFolder).filePath(QStringLiteral("model.safetensors")));
    if (!weights)
        return fail(weights.error());
    const SafetensorsHeader &header = weights.value()->header();
    const QString root =
        header.tensors.contains(QStringLiteral("model.encoder.conv1.weight")) ? QStringLiteral("model.") : QString();
    const int encoderLayers = layerCount(header, root + QLatin1String("encoder"));
    const int decoderLayers = layerCount(header, root + QLatin1String("decoder"));
    if (encoderLayers != hp->audioLayers() || decoderLayers != hp->textLayers())
        return fail(
            QCoreApplication::translate(
                "WhisperConversion", "config.json gives %1 encoder and %2 decoder layers, the weights hold %3 and %4")
                .arg(hp->audioLayers())
                .arg(hp->textLayers())
                .arg(encoderLayers)
                .arg(decoderLayers));

    const std::vector<TensorPlan> plan = tensorPlan(hp.value(), root);
    qint64 totalBytes = 0;
    for (const TensorPlan &t : plan) {
        const SafetensorsTensor *source = weights.value()->find(t.source);
        if (!source)
            return fail(
                QCoreApplication::translate("WhisperConversion", "The weights have no tensor %1").arg(t.source));
        // The hub keeps the convolution biases as vectors; whisper.cpp wants them as columns.
        const QList<qint64> expected = t.shape.size() == 2 && t.shape[1] == 1 ? QList<qint64>{t.shape[0]} : t.shape;
        if (source->shape != expected) {
            QStringList got;
            QStringList want;
            for (qint64 d : source->shape)
                got << QString::number(d);
            for (qint64 d : expected)
                want << QString::number(d);
            return fail(
                QCoreApplication::translate("WhisperConversion", "Tensor %1 has the shape [%2], the model needs [%3]")
                    .arg(t.source, got.join(QLatin1String(", ")), want.join(QLatin1String(", "))));
        }
        const ggml_type ttype = tensorType(t, type);
        if (ggml_is_quantized(ttype) && (ggml_quantize_requires_imatrix(ttype) || t.shape[1] % ggml_blck_size(ttype)))
            return fail(QCoreApplication::translate("WhisperConversion", "Tensor %1 cannot be quantised to %2")
                            .arg(t.name, whisperWeightTypeName(type)));
        totalBytes += source->bytes;
    }

    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QCoreApplication::translate("WhisperConversion", "The converted model cannot be written: %1")
                        .arg(out.errorString()));
    Writer w(out);
    w.i32(int32_t(GGML_FILE_MAGIC));
    for (int32_t v : hp->values)
        w.i32(v);
    w.i32(fileType(type));
    const std::vector<float> filters = melFilters(hp->mels());
    w.i32(hp->mels());
    w.i32(201);
    w.raw(filters.data(), qint64(filters.size() * sizeof(float)));
    w.i32(int32_t(tokens->size()));
    for (const QByteArray &token : tokens.value()) {
        w.i32(int32_t(token.size()));
        w.raw(token.constData(), token.size());
    }

    // A million values at a time: the largest tensor (large-v3's token embedding, 66 million)
    // never sits in memory whole, and a cancel is seen within a fraction of a second.
    constexpr int64_t chunkElements = 1 << 20;
    qint64 doneBytes = 0;
    std::vector<float> values;
    std::vector<ggml_fp16_t> halves;
    std::vector<char> packed;
    for (const TensorPlan &t : plan) {
        const SafetensorsTensor &source = *weights.value()->find(t.source);
        const ggml_type ttype = tensorType(t, type);
        const QByteArray name = t.name.toUtf8();
        w.i32(int32_t(t.shape.size()));
        w.i32(int32_t(name.size()));
        w.i32(int32_t(ttype));
        for (auto d = t.shape.crbegin(); d != t.shape.crend(); ++d)
            w.i32(int32_t(*d));
        w.raw(name.constData(), name.size());

        const int64_t total = source.elements();
        const int64_t perRow = t.shape.back();
        const int64_t rowsPerChunk = std::max<int64_t>(1, chunkElements / perRow);
        for (int64_t first = 0; first < total; first += rowsPerChunk * perRow) {
            const int64_t n = std::min(rowsPerChunk * perRow, total - first);
            values.resize(size_t(n));
            weights.value()->readFloats(source, first, n, values.data());
            for (float v : values)
                if (!std::isfinite(v))
                    return fail(
                        QCoreApplication::translate("WhisperConversion", "Tensor %1 holds a value that is not a number")
                            .arg(t.source));
            if (ttype == GGML_TYPE_F32) {
                w.raw(values.data(), n * qint64(sizeof(float)));
            } else {
                halves.resize(size_t(n));
                ggml_fp32_to_fp16_row(values.data(), halves.data(), n);
                if (ttype == GGML_TYPE_F16) {
                    w.raw(halves.data(), n * qint64(sizeof(ggml_fp16_t)));
                } else {
                    // Through f16 first, as the quantiser reads an f16 file; rows are quantised
                    // independently, so chunks of whole rows give the same bytes.
                    ggml_fp16_to_fp32_row(halves.data(), values.data(), n);
                    packed.resize(ggml_row_size(ttype, perRow) * size_t(n / perRow));
                    const size_t size =
                        ggml_quantize_chunk(ttype, values.data(), packed.data(), 0, n / perRow, perRow, nullptr);
                    w.raw(packed.data(), qint64(size));
                }
            }
            if (!w.ok())
                return fail(
                    QCoreApplication::translate("WhisperConversion", "The converted model cannot be written: %1")
                        .arg(out.errorString()));
            doneBytes += source.bytes * n / std::max<int64_t>(total, 1);
            // The load check takes the last few percent.
            if (progress && !progress(0.95 * double(doneBytes) / double(std::max<qint64>(totalBytes, 1))))
                return fail(QCoreApplication::translate("WhisperConversion", "The conversion was cancelled"));
        }
    }
    if (!out.flush())
        return fail(QCoreApplication::translate("WhisperConversion", "The converted model cannot be written: %1")
                        .arg(out.errorString()));
    out.close();
    return checkLoads(partial);
}

} // namespace

QString whisperWeightTypeName(WhisperWeightType type)
{
    return QString::fromLatin1(ggml_type_name(matrixType(type)));
}

std::optional<WhisperWeightType> whisperWeightTypeFromName(QStringView name)
{
    for (WhisperWeightType t : {WhisperWeightType::F16, WhisperWeightType::Q8_0, WhisperWeightType::Q5_0,
                                WhisperWeightType::Q5_1, WhisperWeightType::Q4_0})
        if (name.compare(whisperWeightTypeName(t), Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

bool isHubWhisperFolder(const QString &folder)
{
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QStringLiteral("config.json"))).isFile() &&
           QFileInfo(dir.filePath(QStringLiteral("model.safetensors"))).isFile();
}

Expected<ModelFileInfo, ConversionError> convertHubWhisperModel(const QString &hubFolder, const QString &outFile,
                                                                WhisperWeightType type,
                                                                const std::function<bool(double)> &progress)
{
    const QString partial = outFile + QLatin1String(".partial");
    auto result = convertInto(hubFolder, partial, type, progress);
    if (result && progress && !progress(1.0))
        result = fail(QCoreApplication::translate("WhisperConversion", "The conversion was cancelled"));
    if (result && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(outFile).constData()) != 0)
        result =
            fail(QCoreApplication::translate("WhisperConversion", "The converted model cannot be put in place at %1")
                     .arg(outFile));
    if (!result) {
        QFile::remove(partial);
        qCWarning(lcTranscription) << "conversion du modèle impossible :" << result.error().message;
    } else {
        qCInfo(lcTranscription) << "modèle converti :" << outFile << whisperWeightTypeName(type);
    }
    return result;
}
