"""Reads a Whisper model in the model hub's layout: config.json, vocab.json, added_tokens.json
and model.safetensors (an 8-byte little-endian header length, a JSON header, the raw data).
numpy only; every offset is checked against the file before it is read."""

import json
import os
import re

import numpy as np


class FormatError(Exception):
    pass


WEIGHTS = "model.safetensors"
CONFIG = "config.json"
VOCABULARY = "vocab.json"
ADDED_TOKENS = "added_tokens.json"

# The header is a few hundred kilobytes for the largest Whisper; anything near this is damage.
MAX_HEADER = 100 * 1024 * 1024

_DTYPES = {"F32": np.dtype("<f4"), "F16": np.dtype("<f2"), "BF16": np.dtype("<u2")}


def is_hub_folder(folder):
    return all(os.path.isfile(os.path.join(folder, f)) for f in (CONFIG, WEIGHTS))


class Safetensors:
    """Tensors of one .safetensors file, memory-mapped, read as float32 on demand."""

    def __init__(self, path):
        size = os.path.getsize(path)
        with open(path, "rb") as f:
            head = f.read(8)
            if len(head) < 8:
                raise FormatError("%s is too short to be a safetensors file" % path)
            n = int.from_bytes(head, "little")
            if n < 2 or n > MAX_HEADER or 8 + n > size:
                raise FormatError("%s has a header length of %d bytes, which does not fit in its "
                                  "%d bytes" % (path, n, size))
            try:
                header = json.loads(f.read(n).decode("utf-8"))
            except (UnicodeDecodeError, ValueError) as e:
                raise FormatError("%s has a header that is not JSON: %s" % (path, e)) from None
        if not isinstance(header, dict):
            raise FormatError("%s has a header that is not a JSON object" % path)
        header.pop("__metadata__", None)
        data_size = size - 8 - n
        self.tensors = {}
        for name, info in header.items():
            try:
                dtype = _DTYPES[info["dtype"]]
                shape = tuple(int(d) for d in info["shape"])
                begin, end = (int(o) for o in info["data_offsets"])
            except (KeyError, TypeError, ValueError):
                raise FormatError("tensor %s: dtype %r is not F32, F16 or BF16, or its shape or "
                                  "offsets are malformed" % (name, info.get("dtype") if isinstance(info, dict) else info)) from None
            if any(d < 0 for d in shape) or not 0 <= begin <= end <= data_size:
                raise FormatError("tensor %s lies outside the file's data" % name)
            if end - begin != int(np.prod(shape, dtype=np.int64)) * dtype.itemsize:
                raise FormatError("tensor %s holds %d bytes, its shape needs %d"
                                  % (name, end - begin, int(np.prod(shape)) * dtype.itemsize))
            self.tensors[name] = (info["dtype"], shape, 8 + n + begin, end - begin)
        self._map = np.memmap(path, dtype=np.uint8, mode="r") if size else None

    def __contains__(self, name):
        return name in self.tensors

    def shape(self, name):
        return self.tensors[name][1]

    def float_array(self, name):
        dtype, shape, offset, length = self.tensors[name]
        raw = self._map[offset:offset + length]
        if dtype == "BF16":
            return (raw.view("<u2").astype(np.uint32) << 16).view(np.float32).reshape(shape)
        return raw.view(_DTYPES[dtype]).astype(np.float32).reshape(shape)


def _read_json(folder, name):
    path = os.path.join(folder, name)
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        raise FormatError("%s is missing from %s" % (name, folder)) from None
    except (UnicodeDecodeError, ValueError) as e:
        raise FormatError("%s is not JSON: %s" % (path, e)) from None


_CONFIG_FIELDS = (
    ("n_vocab", "vocab_size"),
    ("n_audio_ctx", "max_source_positions"),
    ("n_audio_state", "d_model"),
    ("n_audio_head", "encoder_attention_heads"),
    ("n_audio_layer", "encoder_layers"),
    ("n_text_ctx", "max_target_positions"),
    ("n_text_state", "d_model"),
    ("n_text_head", "decoder_attention_heads"),
    ("n_text_layer", "decoder_layers"),
    ("n_mels", "num_mel_bins"),
)


def hyperparameters(folder):
    config = _read_json(folder, CONFIG)
    if not isinstance(config, dict):
        raise FormatError("config.json is not a JSON object")
    if config.get("model_type", "whisper") != "whisper":
        raise FormatError("config.json describes a %s model, not Whisper" % config.get("model_type"))
    hp = {}
    for key, field in _CONFIG_FIELDS:
        value = config.get(field)
        if not isinstance(value, int) or isinstance(value, bool) or value <= 0:
            raise FormatError("config.json has no positive integer %s" % field)
        hp[key] = value
    return hp


def vocabulary(folder):
    """Token strings in id order up to the highest id of vocab.json and added_tokens.json."""
    ids = {}
    for name, required in ((VOCABULARY, True), (ADDED_TOKENS, False)):
        if not required and not os.path.isfile(os.path.join(folder, name)):
            continue
        table = _read_json(folder, name)
        if not isinstance(table, dict):
            raise FormatError("%s is not a table of tokens" % name)
        for token, i in table.items():
            if not isinstance(i, int) or isinstance(i, bool) or i < 0 or i > 10_000_000:
                raise FormatError("%s gives token %r the id %r" % (name, token, i))
            if ids.setdefault(i, token) != token:
                raise FormatError("id %d names two tokens" % i)
    if not ids:
        raise FormatError("vocab.json holds no tokens")
    tokens = [ids.get(i) for i in range(max(ids) + 1)]
    if "<|endoftext|>" in tokens:
        missing = tokens.index("<|endoftext|>")
        if None in tokens[:missing]:
            raise FormatError("vocab.json has no token for id %d" % tokens.index(None))
    return tokens


def _layer_count(weights, prefix):
    pattern = re.compile(re.escape(prefix) + r"\.layers\.(\d+)\.")
    indices = {int(m.group(1)) for m in map(pattern.match, weights.tensors) if m}
    if not indices or indices != set(range(len(indices))):
        raise FormatError("%s layers are missing or not numbered 0..N-1" % prefix)
    return len(indices)


def ggml_tensors(weights):
    """(name, float32 array) pairs with whisper.cpp's names, in its loader's order."""
    root = "model." if "model.encoder.conv1.weight" in weights else ""

    def f(name):
        full = root + name
        if full not in weights:
            raise FormatError("tensor %s is missing" % full)
        return weights.float_array(full)

    def norm(dst, src):
        yield dst + ".weight", f(src + ".weight")
        yield dst + ".bias", f(src + ".bias")

    def linear(dst, src, bias=True):
        yield dst + ".weight", f(src + ".weight")
        if bias:
            yield dst + ".bias", f(src + ".bias")

    def attention(dst, src):
        yield from linear(dst + ".query", src + ".q_proj")
        yield from linear(dst + ".key", src + ".k_proj", bias=False)
        yield from linear(dst + ".value", src + ".v_proj")
        yield from linear(dst + ".out", src + ".out_proj")

    yield "encoder.positional_embedding", f("encoder.embed_positions.weight")
    yield "encoder.conv1.weight", f("encoder.conv1.weight")
    yield "encoder.conv1.bias", f("encoder.conv1.bias").reshape(-1, 1)
    yield "encoder.conv2.weight", f("encoder.conv2.weight")
    yield "encoder.conv2.bias", f("encoder.conv2.bias").reshape(-1, 1)
    for i in range(_layer_count(weights, root + "encoder")):
        src, dst = "encoder.layers.%d" % i, "encoder.blocks.%d" % i
        yield from norm(dst + ".attn_ln", src + ".self_attn_layer_norm")
        yield from attention(dst + ".attn", src + ".self_attn")
        yield from norm(dst + ".mlp_ln", src + ".final_layer_norm")
        yield from linear(dst + ".mlp.0", src + ".fc1")
        yield from linear(dst + ".mlp.2", src + ".fc2")
    yield from norm("encoder.ln_post", "encoder.layer_norm")

    yield "decoder.positional_embedding", f("decoder.embed_positions.weight")
    yield "decoder.token_embedding.weight", f("decoder.embed_tokens.weight")
    for i in range(_layer_count(weights, root + "decoder")):
        src, dst = "decoder.layers.%d" % i, "decoder.blocks.%d" % i
        yield from norm(dst + ".attn_ln", src + ".self_attn_layer_norm")
        yield from attention(dst + ".attn", src + ".self_attn")
        yield from norm(dst + ".cross_attn_ln", src + ".encoder_attn_layer_norm")
        yield from attention(dst + ".cross_attn", src + ".encoder_attn")
        yield from norm(dst + ".mlp_ln", src + ".final_layer_norm")
        yield from linear(dst + ".mlp.0", src + ".fc1")
        yield from linear(dst + ".mlp.2", src + ".fc2")
    yield from norm("decoder.ln", "decoder.layer_norm")


def layer_counts(weights):
    root = "model." if "model.encoder.conv1.weight" in weights else ""
    return _layer_count(weights, root + "encoder"), _layer_count(weights, root + "decoder")
