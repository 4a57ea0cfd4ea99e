"""Whisper model (the model hub's safetensors layout, or CTranslate2's) -> ggml file for
whisper.cpp."""

import json
import os
import re

import numpy as np

import ct2_model
import ggml_whisper
import hub_model
from mel_filters import mel_filters


class ConversionError(Exception):
    pass


def _bytes_to_unicode():
    """GPT-2's byte <-> printable character table used by byte-level BPE vocabularies."""
    bs = (list(range(ord("!"), ord("~") + 1)) + list(range(ord("¡"), ord("¬") + 1))
          + list(range(ord("®"), ord("ÿ") + 1)))
    cs = bs[:]
    n = 0
    for b in range(256):
        if b not in bs:
            bs.append(b)
            cs.append(256 + n)
            n += 1
    return {chr(c): b for b, c in zip(bs, cs)}


def read_vocabulary(model_dir):
    """Token strings in id order, from vocabulary.json (a list) or vocabulary.txt (a line each)."""
    path_json = os.path.join(model_dir, "vocabulary.json")
    path_txt = os.path.join(model_dir, "vocabulary.txt")
    if os.path.isfile(path_json):
        with open(path_json, encoding="utf-8") as f:
            tokens = json.load(f)
        if not isinstance(tokens, list) or not all(isinstance(t, str) for t in tokens):
            raise ConversionError("vocabulary.json is not a list of strings")
        return tokens
    if os.path.isfile(path_txt):
        with open(path_txt, encoding="utf-8", newline="") as f:
            text = f.read()
        # Byte-level tokens never hold a raw newline, so one line is one token.
        tokens = text.split("\n")
        if tokens and tokens[-1] == "":
            tokens.pop()
        return tokens
    raise ConversionError("no vocabulary.json or vocabulary.txt in %s" % model_dir)


def text_tokens(vocabulary):
    """Raw bytes of the ordinary tokens: every id before <|endoftext|>. whisper.cpp names the
    special tokens itself from their ids, as it does for the reference conversion."""
    try:
        eot = vocabulary.index("<|endoftext|>")
    except ValueError:
        raise ConversionError("vocabulary has no <|endoftext|> token") from None
    decoder = _bytes_to_unicode()
    out = []
    for i, token in enumerate(vocabulary[:eot]):
        try:
            out.append(bytes(decoder[c] for c in token))
        except KeyError:
            raise ConversionError("token %d (%r) is not byte-level BPE" % (i, token)) from None
    return out


def _layer_count(model, prefix):
    indices = set()
    pattern = re.compile(re.escape(prefix) + r"/layer_(\d+)/")
    for name in model.variables:
        m = pattern.match(name)
        if m:
            indices.add(int(m.group(1)))
    if not indices or indices != set(range(len(indices))):
        raise ConversionError("%s layers are missing or not numbered 0..N-1" % prefix)
    return len(indices)


def _split(array, parts):
    if array.shape[0] % parts:
        raise ConversionError("fused projection of %d rows cannot split in %d"
                              % (array.shape[0], parts))
    return np.split(array, parts, axis=0)


def ggml_tensors(model):
    """(name, float32 array) pairs with whisper.cpp's names and PyTorch layouts."""
    f = model.float_array

    def norm(dst, src):
        yield dst + ".weight", f(src + "/gamma")
        yield dst + ".bias", f(src + "/beta")

    def linear(dst, src, bias=True):
        yield dst + ".weight", f(src + "/weight")
        if bias:
            yield dst + ".bias", f(src + "/bias")

    def fused_qkv(dst, src):
        # Self-attention keeps query, key and value stacked in one projection.
        wq, wk, wv = _split(f(src + "/weight"), 3)
        bq, bk, bv = _split(f(src + "/bias"), 3)
        if np.any(bk):
            raise ConversionError("%s has a non-zero key bias, which Whisper does not have" % src)
        yield dst + ".query.weight", wq
        yield dst + ".query.bias", bq
        yield dst + ".key.weight", wk
        yield dst + ".value.weight", wv
        yield dst + ".value.bias", bv

    def fused_kv(dst, src):
        wk, wv = _split(f(src + "/weight"), 2)
        bk, bv = _split(f(src + "/bias"), 2)
        if np.any(bk):
            raise ConversionError("%s has a non-zero key bias, which Whisper does not have" % src)
        yield dst + ".key.weight", wk
        yield dst + ".value.weight", wv
        yield dst + ".value.bias", bv

    yield "encoder.positional_embedding", f("encoder/position_encodings/encodings")
    yield "encoder.conv1.weight", f("encoder/conv1/weight")
    yield "encoder.conv1.bias", f("encoder/conv1/bias").reshape(-1, 1)
    yield "encoder.conv2.weight", f("encoder/conv2/weight")
    yield "encoder.conv2.bias", f("encoder/conv2/bias").reshape(-1, 1)
    for i in range(_layer_count(model, "encoder")):
        src, dst = "encoder/layer_%d" % i, "encoder.blocks.%d" % i
        yield from norm(dst + ".attn_ln", src + "/self_attention/layer_norm")
        yield from fused_qkv(dst + ".attn", src + "/self_attention/linear_0")
        yield from linear(dst + ".attn.out", src + "/self_attention/linear_1")
        yield from norm(dst + ".mlp_ln", src + "/ffn/layer_norm")
        yield from linear(dst + ".mlp.0", src + "/ffn/linear_0")
        yield from linear(dst + ".mlp.2", src + "/ffn/linear_1")
    yield from norm("encoder.ln_post", "encoder/layer_norm")

    yield "decoder.positional_embedding", f("decoder/position_encodings/encodings")
    yield "decoder.token_embedding.weight", f("decoder/embeddings/weight")
    for i in range(_layer_count(model, "decoder")):
        src, dst = "decoder/layer_%d" % i, "decoder.blocks.%d" % i
        yield from norm(dst + ".attn_ln", src + "/self_attention/layer_norm")
        yield from fused_qkv(dst + ".attn", src + "/self_attention/linear_0")
        yield from linear(dst + ".attn.out", src + "/self_attention/linear_1")
        yield from norm(dst + ".cross_attn_ln", src + "/attention/layer_norm")
        yield from linear(dst + ".cross_attn.query", src + "/attention/linear_0")
        yield from fused_kv(dst + ".cross_attn", src + "/attention/linear_1")
        yield from linear(dst + ".cross_attn.out", src + "/attention/linear_2")
        yield from norm(dst + ".mlp_ln", src + "/ffn/layer_norm")
        yield from linear(dst + ".mlp.0", src + "/ffn/linear_0")
        yield from linear(dst + ".mlp.2", src + "/ffn/linear_1")
    yield from norm("decoder.ln", "decoder/layer_norm")


def hyperparameters(model):
    if model.spec != "WhisperSpec":
        raise ConversionError("model is a %s, not a Whisper model" % model.spec)
    conv1 = model.get("encoder/conv1/weight")
    embeddings = model.get("decoder/embeddings/weight")
    enc_pos = model.get("encoder/position_encodings/encodings")
    dec_pos = model.get("decoder/position_encodings/encodings")
    if "decoder/projection/weight" in model and \
            model.get("decoder/projection/weight") is not embeddings:
        # whisper.cpp ties the output projection to the token embedding.
        if not np.array_equal(model.get("decoder/projection/weight"), embeddings):
            raise ConversionError("the output projection is not tied to the token embedding")
    hp = {
        "n_vocab": embeddings.shape[0],
        "n_audio_ctx": enc_pos.shape[0],
        "n_audio_state": conv1.shape[0],
        "n_audio_head": model.scalar("encoder/num_heads"),
        "n_audio_layer": _layer_count(model, "encoder"),
        "n_text_ctx": dec_pos.shape[0],
        "n_text_state": embeddings.shape[1],
        "n_text_head": model.scalar("decoder/num_heads"),
        "n_text_layer": _layer_count(model, "decoder"),
        "n_mels": conv1.shape[1],
    }
    return {k: int(v) for k, v in hp.items()}


def expected_shapes(hp):
    """Shapes whisper.cpp's loader checks, in PyTorch order."""
    a, t, v = hp["n_audio_state"], hp["n_text_state"], hp["n_vocab"]
    shapes = {
        "encoder.positional_embedding": (hp["n_audio_ctx"], a),
        "encoder.conv1.weight": (a, hp["n_mels"], 3),
        "encoder.conv1.bias": (a, 1),
        "encoder.conv2.weight": (a, a, 3),
        "encoder.conv2.bias": (a, 1),
        "encoder.ln_post.weight": (a,),
        "encoder.ln_post.bias": (a,),
        "decoder.positional_embedding": (hp["n_text_ctx"], t),
        "decoder.token_embedding.weight": (v, t),
        "decoder.ln.weight": (t,),
        "decoder.ln.bias": (t,),
    }

    def block(prefix, n, attn_names):
        shapes[prefix + ".mlp_ln.weight"] = (n,)
        shapes[prefix + ".mlp_ln.bias"] = (n,)
        shapes[prefix + ".mlp.0.weight"] = (4 * n, n)
        shapes[prefix + ".mlp.0.bias"] = (4 * n,)
        shapes[prefix + ".mlp.2.weight"] = (n, 4 * n)
        shapes[prefix + ".mlp.2.bias"] = (n,)
        for attn in attn_names:
            shapes["%s.%s_ln.weight" % (prefix, attn)] = (n,)
            shapes["%s.%s_ln.bias" % (prefix, attn)] = (n,)
            for proj in ("query", "key", "value", "out"):
                shapes["%s.%s.%s.weight" % (prefix, attn, proj)] = (n, n)
                if proj != "key":
                    shapes["%s.%s.%s.bias" % (prefix, attn, proj)] = (n,)

    for i in range(hp["n_audio_layer"]):
        block("encoder.blocks.%d" % i, a, ("attn",))
    for i in range(hp["n_text_layer"]):
        block("decoder.blocks.%d" % i, t, ("attn", "cross_attn"))
    return shapes


FILE_TYPES = {
    "f32": ggml_whisper.FTYPE_F32,
    "f16": ggml_whisper.FTYPE_F16,
    "q5_0": ggml_whisper.FTYPE_Q5_0,
    "q5_1": ggml_whisper.FTYPE_Q5_1,
    "q8_0": ggml_whisper.FTYPE_Q8_0,
}


def convert(model_dir, out_path, file_type="f16", log=print):
    """Converts a CTranslate2 folder or, when it holds config.json and model.safetensors, a
    folder in the model hub's layout."""
    if hub_model.is_hub_folder(model_dir):
        return convert_hub(model_dir, out_path, file_type, log)
    model = ct2_model.load(model_dir)
    hp = hyperparameters(model)
    tokens = text_tokens(read_vocabulary(model_dir))
    write_model(hp, tokens, ggml_tensors(model), out_path, file_type, log)
    return hp


def convert_hub(model_dir, out_path, file_type="f16", log=print):
    hp = hub_model.hyperparameters(model_dir)
    weights = hub_model.Safetensors(os.path.join(model_dir, hub_model.WEIGHTS))
    if hub_model.layer_counts(weights) != (hp["n_audio_layer"], hp["n_text_layer"]):
        raise ConversionError("config.json gives %d encoder and %d decoder layers, the weights "
                              "hold %d and %d" % ((hp["n_audio_layer"], hp["n_text_layer"])
                                                  + hub_model.layer_counts(weights)))
    tokens = text_tokens(hub_model.vocabulary(model_dir))
    write_model(hp, tokens, hub_model.ggml_tensors(weights), out_path, file_type, log)
    return hp


def write_model(hp, tokens, tensors, out_path, file_type, log):
    """Checks the vocabulary and every tensor against the hyper-parameters and writes the file
    through out_path + ".tmp"; nothing is left behind on an error."""
    if hp["n_audio_state"] != hp["n_text_state"]:
        raise ConversionError("encoder and decoder widths differ")
    if len(tokens) > hp["n_vocab"]:
        raise ConversionError("vocabulary is larger than the model's embedding")
    multilingual = hp["n_vocab"] >= 51865
    if len(tokens) != (50257 if multilingual else 50256):
        raise ConversionError("%d ordinary tokens; a Whisper vocabulary has %d"
                              % (len(tokens), 50257 if multilingual else 50256))
    log("whisper-to-ggml: %s" % ", ".join("%s=%d" % kv for kv in hp.items()))

    shapes = expected_shapes(hp)
    seen = set()
    tmp_path = out_path + ".tmp"
    try:
        with open(tmp_path, "wb") as out:
            ftype = FILE_TYPES[file_type]
            ggml_whisper.write_header(out, hp, ftype, mel_filters(hp["n_mels"]), tokens)
            for name, array in tensors:
                if tuple(array.shape) != shapes.get(name):
                    raise ConversionError("%s has shape %s, whisper.cpp expects %s"
                                          % (name, array.shape, shapes.get(name)))
                if not np.all(np.isfinite(array)):
                    raise ConversionError("%s holds a NaN or an infinity" % name)
                seen.add(name)
                ttype = ggml_whisper.tensor_type(name, array, ftype)
                if ttype in ggml_whisper.QUANTIZED_TYPES:
                    # Through f16 first, as whisper.cpp's quantizer reads an f16 file.
                    array = array.astype(np.float16).astype(np.float32)
                ggml_whisper.write_tensor(out, name, array, ttype)
        missing = set(shapes) - seen
        if missing:
            raise ConversionError("tensors not written: %s" % ", ".join(sorted(missing)))
    except BaseException:
        if os.path.exists(tmp_path):
            os.unlink(tmp_path)
        raise
    os.replace(tmp_path, out_path)
