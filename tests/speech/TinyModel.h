#pragma once

// A whisper.cpp model file with the real layout and the multilingual vocabulary size but tiny
// layers and random weights: it loads and runs in milliseconds, so the engine's mechanics can
// be tested without a real model. Its output is gibberish.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QFloat16>
#include <QRandomGenerator>
#include <QString>

#include <cstdint>
#include <vector>

namespace TinyModel {

constexpr int32_t nVocab = 51865;
constexpr int32_t state = 64;
constexpr int32_t audioCtx = 1500;
constexpr int32_t textCtx = 448;
constexpr int32_t mels = 80;

struct Writer
{
    QByteArray out;
    QRandomGenerator rng;
    explicit Writer(quint32 seed)
        : rng(seed)
    {}
    void i32(int32_t v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); }
    void f32(float v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); }
    void f16(float v)
    {
        const qfloat16 h(v);
        out.append(reinterpret_cast<const char *>(&h), sizeof h);
    }
    // Weight matrices and convolution kernels are f16 (the file type), the rest f32, as
    // whisper.cpp expects of an f16 model.
    void tensor(const QByteArray &name, std::vector<int32_t> ne, float scale, float base = 0)
    {
        const bool half = name.endsWith(".weight") && ne.size() >= 2;
        i32(int32_t(ne.size()));
        i32(int32_t(name.size()));
        i32(half ? 1 : 0);
        int64_t n = 1;
        for (int32_t d : ne) {
            i32(d);
            n *= d;
        }
        out.append(name);
        for (int64_t i = 0; i < n; ++i) {
            const float v = base + scale * float(rng.generateDouble() * 2.0 - 1.0);
            half ? f16(v) : f32(v);
        }
    }
    void block(const QByteArray &prefix, bool cross)
    {
        const int32_t s = state;
        auto attention = [&](const QByteArray &p, const QByteArray &ln) {
            tensor(prefix + ln + ".weight", {s}, 0, 1);
            tensor(prefix + ln + ".bias", {s}, 0);
            tensor(prefix + p + ".query.weight", {s, s}, 0.05f);
            tensor(prefix + p + ".query.bias", {s}, 0.01f);
            tensor(prefix + p + ".key.weight", {s, s}, 0.05f);
            tensor(prefix + p + ".value.weight", {s, s}, 0.05f);
            tensor(prefix + p + ".value.bias", {s}, 0.01f);
            tensor(prefix + p + ".out.weight", {s, s}, 0.05f);
            tensor(prefix + p + ".out.bias", {s}, 0.01f);
        };
        attention("attn", "attn_ln");
        if (cross)
            attention("cross_attn", "cross_attn_ln");
        tensor(prefix + "mlp_ln.weight", {s}, 0, 1);
        tensor(prefix + "mlp_ln.bias", {s}, 0);
        tensor(prefix + "mlp.0.weight", {s, 4 * s}, 0.05f);
        tensor(prefix + "mlp.0.bias", {4 * s}, 0.01f);
        tensor(prefix + "mlp.2.weight", {4 * s, s}, 0.05f);
        tensor(prefix + "mlp.2.bias", {s}, 0.01f);
    }
};

// silent: the decoder's output is pinned to the end-of-text token, so every window decodes to
// nothing at once (a quick no-speech model); otherwise it rambles through its token budget.
inline QByteArray bytes(bool silent = false, quint32 seed = 1)
{
    Writer w(seed);
    w.i32(0x67676d6c);
    for (int32_t v : {nVocab, audioCtx, state, 1, 1, textCtx, state, 1, 1, mels, 1})
        w.i32(v);
    w.i32(mels);
    w.i32(201);
    for (int i = 0; i < mels * 201; ++i)
        w.f32(0.002f);
    w.i32(50257); // ordinary tokens; whisper.cpp names the special ones itself
    for (int i = 0; i < 50257; ++i) {
        const QByteArray t = i < 26 ? QByteArray(1, char('a' + i)) : " w" + QByteArray::number(i);
        w.i32(int32_t(t.size()));
        w.out.append(t);
    }
    const int32_t s = state;
    w.tensor("encoder.positional_embedding", {s, audioCtx}, 0.1f);
    w.tensor("encoder.conv1.weight", {3, mels, s}, 0.05f);
    w.tensor("encoder.conv1.bias", {1, s}, 0.01f);
    w.tensor("encoder.conv2.weight", {3, s, s}, 0.05f);
    w.tensor("encoder.conv2.bias", {1, s}, 0.01f);
    w.tensor("encoder.ln_post.weight", {s}, 0, 1);
    w.tensor("encoder.ln_post.bias", {s}, 0);
    w.block("encoder.blocks.0.", false);
    w.tensor("decoder.positional_embedding", {s, textCtx}, 0.1f);
    std::vector<float> pinned(static_cast<size_t>(s));
    for (float &v : pinned)
        v = float(w.rng.generateDouble() * 2.0 - 1.0);
    if (!silent) {
        w.tensor("decoder.token_embedding.weight", {s, nVocab}, 0.1f);
        w.tensor("decoder.ln.weight", {s}, 0, 1);
        w.tensor("decoder.ln.bias", {s}, 0);
    } else {
        const QByteArray name = "decoder.token_embedding.weight";
        w.i32(2);
        w.i32(int32_t(name.size()));
        w.i32(1);
        w.i32(s);
        w.i32(nVocab);
        w.out.append(name);
        constexpr int eot = 50257;
        for (int t = 0; t < nVocab; ++t)
            for (int i = 0; i < s; ++i)
                w.f16(t == eot ? 4.0f * pinned[size_t(i)] : 0.1f * float(w.rng.generateDouble() * 2.0 - 1.0));
        w.tensor("decoder.ln.weight", {s}, 0, 0);
        w.i32(1);
        w.i32(int32_t(QByteArray("decoder.ln.bias").size()));
        w.i32(0);
        w.i32(s);
        w.out.append("decoder.ln.bias");
        for (float v : pinned)
            w.f32(v);
    }
    w.block("decoder.blocks.0.", true);
    return w.out;
}

inline bool write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace TinyModel
