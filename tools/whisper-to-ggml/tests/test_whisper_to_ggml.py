"""Tests of the Whisper -> ggml converter (hub and CTranslate2 layouts) and of the model
provisioner.

Run: python3 -m unittest discover -s tools/whisper-to-ggml/tests
"""

import hashlib
import http.server
import json
import os
import shutil
import struct
import sys
import tempfile
import threading
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), ".."))

import convert  # noqa: E402
import ct2_model  # noqa: E402
import ggml_whisper  # noqa: E402
import hub_model  # noqa: E402
import provision  # noqa: E402
from mel_filters import mel_filters  # noqa: E402

STATE, HEADS, AUDIO_CTX, TEXT_CTX, N_MELS = 64, 2, 6, 4, 80
N_VOCAB_MULTI = 51865


# --- a small CTranslate2 Whisper model, written the way CTranslate2 writes it ----------------

def _string(s):
    raw = s.encode("utf-8") + b"\0"
    return struct.pack("<H", len(raw)) + raw


def ct2_bytes(variables, aliases=(), spec="WhisperSpec", version=6):
    out = [struct.pack("<I", version), _string(spec), struct.pack("<I", 3),
           struct.pack("<I", len(variables))]
    type_ids = {np.dtype(np.float32): 0, np.dtype(np.int8): 1, np.dtype(np.int16): 2,
                np.dtype(np.int32): 3, np.dtype(np.float16): 4}
    for name in sorted(variables):
        value = np.asarray(variables[name])
        out.append(_string(name))
        out.append(struct.pack("<B", value.ndim))
        out.append(struct.pack("<%dI" % value.ndim, *value.shape))
        out.append(struct.pack("<B", type_ids[value.dtype]))
        raw = value.astype(value.dtype.newbyteorder("<")).tobytes()
        out.append(struct.pack("<I", len(raw)) + raw)
    out.append(struct.pack("<I", len(aliases)))
    for alias, target in aliases:
        out.append(_string(alias) + _string(target))
    return b"".join(out)


def whisper_variables(rng, n_vocab=N_VOCAB_MULTI):
    d = STATE
    h = lambda *shape: rng.standard_normal(shape).astype(np.float16)  # noqa: E731
    v = {
        "encoder/num_heads": np.array(HEADS, dtype=np.int16),
        "decoder/num_heads": np.array(HEADS, dtype=np.int16),
        "decoder/activation": np.array(3, dtype=np.int8),
        "encoder/conv1/weight": h(d, N_MELS, 3), "encoder/conv1/bias": h(d),
        "encoder/conv2/weight": h(d, d, 3), "encoder/conv2/bias": h(d),
        "encoder/position_encodings/encodings": h(AUDIO_CTX, d),
        "decoder/position_encodings/encodings": h(TEXT_CTX, d),
        "decoder/embeddings/weight": h(n_vocab, d),
    }
    for side in ("encoder", "decoder"):
        v[side + "/layer_norm/gamma"] = h(d)
        v[side + "/layer_norm/beta"] = h(d)
        p = side + "/layer_0/"
        attns = ["self_attention"] + (["attention"] if side == "decoder" else [])
        for a in attns:
            v[p + a + "/layer_norm/gamma"] = h(d)
            v[p + a + "/layer_norm/beta"] = h(d)
        qkv_bias = h(3 * d)
        qkv_bias[d:2 * d] = 0
        v[p + "self_attention/linear_0/weight"] = h(3 * d, d)
        v[p + "self_attention/linear_0/bias"] = qkv_bias
        v[p + "self_attention/linear_1/weight"] = h(d, d)
        v[p + "self_attention/linear_1/bias"] = h(d)
        if side == "decoder":
            kv_bias = h(2 * d)
            kv_bias[:d] = 0
            v[p + "attention/linear_0/weight"] = h(d, d)
            v[p + "attention/linear_0/bias"] = h(d)
            v[p + "attention/linear_1/weight"] = h(2 * d, d)
            v[p + "attention/linear_1/bias"] = kv_bias
            v[p + "attention/linear_2/weight"] = h(d, d)
            v[p + "attention/linear_2/bias"] = h(d)
        v[p + "ffn/layer_norm/gamma"] = h(d)
        v[p + "ffn/layer_norm/beta"] = h(d)
        v[p + "ffn/linear_0/weight"] = h(4 * d, d)
        v[p + "ffn/linear_0/bias"] = h(4 * d)
        v[p + "ffn/linear_1/weight"] = h(d, 4 * d)
        v[p + "ffn/linear_1/bias"] = h(d)
    return v


def vocabulary(multilingual=True):
    table = {b: c for c, b in convert._bytes_to_unicode().items()}
    tokens = [table[b] for b in range(256)]
    ordinary = 50257 if multilingual else 50256
    while len(tokens) < ordinary:
        tokens.append(table[ord(" ")] + "w%d" % len(tokens))
    if multilingual:
        tokens[50256] = ""
    specials = ["<|endoftext|>", "<|startoftranscript|>"]
    total = N_VOCAB_MULTI if multilingual else N_VOCAB_MULTI - 1
    while len(tokens) + len(specials) < total:
        specials.append("<|x%d|>" % len(specials))
    return tokens + specials


def write_model(folder, variables, parts=1, vocab=None, aliases=(), vocab_format="json"):
    os.makedirs(folder, exist_ok=True)
    data = ct2_bytes(variables, aliases)
    if parts == 1:
        with open(os.path.join(folder, "model.bin"), "wb") as f:
            f.write(data)
    else:
        step = len(data) // parts + 1
        for i in range(parts):
            with open(os.path.join(folder, "model.bin.part%d" % (i + 1)), "wb") as f:
                f.write(data[i * step:(i + 1) * step])
    vocab = vocabulary() if vocab is None else vocab
    if vocab_format == "json":
        with open(os.path.join(folder, "vocabulary.json"), "w", encoding="utf-8") as f:
            json.dump(vocab, f)
    else:
        with open(os.path.join(folder, "vocabulary.txt"), "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(vocab) + "\n")


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


# --- the same model in the hub's layout -------------------------------------------------------

def hub_tensors(variables):
    """The CTranslate2 variables under the hub's names: fused projections split, no key bias."""
    v, d, out = variables, STATE, {}
    out["model.encoder.conv1.weight"] = v["encoder/conv1/weight"]
    out["model.encoder.conv1.bias"] = v["encoder/conv1/bias"]
    out["model.encoder.conv2.weight"] = v["encoder/conv2/weight"]
    out["model.encoder.conv2.bias"] = v["encoder/conv2/bias"]
    out["model.encoder.embed_positions.weight"] = v["encoder/position_encodings/encodings"]
    out["model.decoder.embed_positions.weight"] = v["decoder/position_encodings/encodings"]
    out["model.decoder.embed_tokens.weight"] = v["decoder/embeddings/weight"]
    for side in ("encoder", "decoder"):
        out["model.%s.layer_norm.weight" % side] = v[side + "/layer_norm/gamma"]
        out["model.%s.layer_norm.bias" % side] = v[side + "/layer_norm/beta"]
        src, dst = side + "/layer_0/", "model.%s.layers.0." % side

        def lin(name, w, b=None):
            out[dst + name + ".weight"] = w
            if b is not None:
                out[dst + name + ".bias"] = b

        def ln(name, src_norm):
            out[dst + name + ".weight"] = v[src + src_norm + "/gamma"]
            out[dst + name + ".bias"] = v[src + src_norm + "/beta"]

        w, b = v[src + "self_attention/linear_0/weight"], v[src + "self_attention/linear_0/bias"]
        lin("self_attn.q_proj", w[:d], b[:d])
        lin("self_attn.k_proj", w[d:2 * d])
        lin("self_attn.v_proj", w[2 * d:], b[2 * d:])
        lin("self_attn.out_proj", v[src + "self_attention/linear_1/weight"],
            v[src + "self_attention/linear_1/bias"])
        ln("self_attn_layer_norm", "self_attention/layer_norm")
        if side == "decoder":
            lin("encoder_attn.q_proj", v[src + "attention/linear_0/weight"],
                v[src + "attention/linear_0/bias"])
            w, b = v[src + "attention/linear_1/weight"], v[src + "attention/linear_1/bias"]
            lin("encoder_attn.k_proj", w[:d])
            lin("encoder_attn.v_proj", w[d:], b[d:])
            lin("encoder_attn.out_proj", v[src + "attention/linear_2/weight"],
                v[src + "attention/linear_2/bias"])
            ln("encoder_attn_layer_norm", "attention/layer_norm")
        lin("fc1", v[src + "ffn/linear_0/weight"], v[src + "ffn/linear_0/bias"])
        lin("fc2", v[src + "ffn/linear_1/weight"], v[src + "ffn/linear_1/bias"])
        ln("final_layer_norm", "ffn/layer_norm")
    return out


def safetensors_bytes(tensors, dtype="F32", header=None):
    np_types = {"F32": "<f4", "F16": "<f2"}
    entries, blobs, offset = {"__metadata__": {"format": "pt"}}, [], 0
    for name in sorted(tensors):
        raw = np.ascontiguousarray(tensors[name], dtype=np_types[dtype]).tobytes()
        entries[name] = {"dtype": dtype, "shape": list(tensors[name].shape),
                         "data_offsets": [offset, offset + len(raw)]}
        blobs.append(raw)
        offset += len(raw)
    if header is not None:
        header(entries)
    text = json.dumps(entries).encode()
    return struct.pack("<Q", len(text)) + text + b"".join(blobs)


def hub_config(n_vocab=N_VOCAB_MULTI):
    return {"model_type": "whisper", "vocab_size": n_vocab, "max_source_positions": AUDIO_CTX,
            "d_model": STATE, "encoder_attention_heads": HEADS, "encoder_layers": 1,
            "max_target_positions": TEXT_CTX, "decoder_attention_heads": HEADS,
            "decoder_layers": 1, "num_mel_bins": N_MELS}


def write_hub_model(folder, variables, vocab=None, dtype="F32", config=None):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "model.safetensors"), "wb") as f:
        f.write(safetensors_bytes(hub_tensors(variables), dtype))
    with open(os.path.join(folder, "config.json"), "w") as f:
        json.dump(hub_config() if config is None else config, f)
    vocab = vocabulary() if vocab is None else vocab
    # The hub splits the table: vocab.json up to <|endoftext|>, the special tokens apart.
    eot = vocab.index("<|endoftext|>")
    with open(os.path.join(folder, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump({t: i for i, t in enumerate(vocab[:eot + 1])}, f)
    with open(os.path.join(folder, "added_tokens.json"), "w", encoding="utf-8") as f:
        json.dump({t: i for i, t in enumerate(vocab) if i > eot}, f)


# --- reading a ggml file back ----------------------------------------------------------------

def read_ggml(path):
    with open(path, "rb") as f:
        data = f.read()
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from("<" + fmt, data, pos)
        pos += struct.calcsize("<" + fmt)
        return values

    (magic,) = take("i")
    hp = dict(zip(ggml_whisper.HPARAM_ORDER + ("ftype",), take("11i")))
    n_mel, n_fft = take("ii")
    filters = np.frombuffer(data, "<f4", n_mel * n_fft, pos).reshape(n_mel, n_fft)
    pos += 4 * n_mel * n_fft
    (n_tokens,) = take("i")
    tokens = []
    for _ in range(n_tokens):
        (length,) = take("i")
        tokens.append(data[pos:pos + length])
        pos += length
    tensors = {}
    sizes = {0: 4, 1: 2}
    while pos < len(data):
        n_dims, name_len, ttype = take("iii")
        ne = take("%di" % n_dims)
        name = data[pos:pos + name_len].decode()
        pos += name_len
        count = int(np.prod(ne))
        block_bytes = {ggml_whisper.GGML_TYPE_Q5_0: 22, ggml_whisper.GGML_TYPE_Q5_1: 24,
                       ggml_whisper.GGML_TYPE_Q8_0: 34}
        if ttype in block_bytes:
            nbytes = count // 32 * block_bytes[ttype]
            raw = data[pos:pos + nbytes]
        else:
            nbytes = count * sizes[ttype]
            raw = np.frombuffer(data, "<f4" if ttype == 0 else "<f2", count, pos)
            raw = raw.reshape(tuple(reversed(ne)))
        pos += nbytes
        tensors[name] = (ttype, tuple(ne), raw)
    return magic, hp, filters, tokens, tensors


def dequantize_q5_1(raw, shape):
    blocks = np.frombuffer(raw, dtype=ggml_whisper._Q5_1_BLOCK)
    low = np.stack([blocks["qs"] & 0x0F, blocks["qs"] >> 4], axis=1).reshape(-1, 32)
    high = (blocks["qh"][:, None] >> np.arange(32, dtype=np.uint32)) & 1
    codes = low.astype(np.float32) + 16 * high.astype(np.float32)
    values = codes * blocks["d"].astype(np.float32)[:, None] + blocks["m"].astype(np.float32)[:, None]
    return values.reshape(shape)


def dequantize_q8_0(raw, shape):
    blocks = np.frombuffer(raw, dtype=ggml_whisper._Q8_0_BLOCK)
    return (blocks["qs"].astype(np.float32) * blocks["d"].astype(np.float32)[:, None]).reshape(shape)


def dequantize_q5_0(raw, shape):
    blocks = np.frombuffer(raw, dtype=ggml_whisper._Q5_0_BLOCK)
    low = np.stack([blocks["qs"] & 0x0F, blocks["qs"] >> 4], axis=1).reshape(-1, 32)
    high = (blocks["qh"][:, None] >> np.arange(32, dtype=np.uint32)) & 1
    codes = low.astype(np.float32) + 16 * high.astype(np.float32) - 16
    return (codes * blocks["d"].astype(np.float32)[:, None]).reshape(shape)


class MelFilterTest(unittest.TestCase):
    # SHA-256 of the float32 filters in Whisper's own mel_filters.npz.
    REFERENCE = {
        80: "4f2701b1d287d74a0dc9871026e9519d98cb76426615f2539b0d151a0ae4ec2e",
        128: "2a5f9822897750e047c85dea37cc268d3be0ecfd23c28a5f10da129d99d05afe",
    }

    def test_filters_match_whisper_bit_for_bit(self):
        for n_mels, digest in self.REFERENCE.items():
            with self.subTest(n_mels=n_mels):
                filters = mel_filters(n_mels)
                self.assertEqual(filters.shape, (n_mels, 201))
                self.assertEqual(filters.dtype, np.float32)
                self.assertEqual(hashlib.sha256(filters.astype("<f4").tobytes()).hexdigest(), digest)


class ConvertTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.rng = np.random.default_rng(7)
        self.vars = whisper_variables(self.rng)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def convert(self, file_type="f16", **kw):
        src = os.path.join(self.dir, "ct2")
        write_model(src, self.vars, **kw)
        out = os.path.join(self.dir, "out.bin")
        convert.convert(src, out, file_type=file_type, log=lambda _m: None)
        return read_ggml(out)

    def test_split_model_converts_with_whisper_cpp_names_shapes_and_types(self):
        magic, hp, filters, tokens, tensors = self.convert(
            parts=3, aliases=[("decoder/projection/weight", "decoder/embeddings/weight")])
        self.assertEqual(magic, 0x67676D6C)
        self.assertEqual(hp, {"n_vocab": N_VOCAB_MULTI, "n_audio_ctx": AUDIO_CTX,
                              "n_audio_state": STATE, "n_audio_head": HEADS, "n_audio_layer": 1,
                              "n_text_ctx": TEXT_CTX, "n_text_state": STATE, "n_text_head": HEADS,
                              "n_text_layer": 1, "n_mels": N_MELS, "ftype": 1})
        self.assertEqual(filters.shape, (N_MELS, 201))
        self.assertEqual(len(tokens), 50257)
        self.assertEqual(tokens[ord("a")], b"a")
        self.assertEqual(tokens[300], b" w300")
        self.assertEqual(tokens[50256], b"")
        # whisper.cpp's loader wants every tensor of its table, with its type and ggml shape.
        expected = convert.expected_shapes({k: v for k, v in hp.items() if k != "ftype"})
        self.assertEqual(set(tensors), set(expected))
        # 7 encoder globals, 15 per encoder block, 4 decoder globals, 24 per decoder block.
        self.assertEqual(len(tensors), 7 + 15 + 4 + 24)
        self.assertEqual(tensors["encoder.conv1.weight"][:2], (1, (3, N_MELS, STATE)))
        self.assertEqual(tensors["encoder.conv1.bias"][:2], (0, (1, STATE)))
        self.assertEqual(tensors["encoder.positional_embedding"][:2], (0, (STATE, AUDIO_CTX)))
        self.assertEqual(tensors["decoder.token_embedding.weight"][:2], (1, (STATE, N_VOCAB_MULTI)))
        self.assertEqual(tensors["decoder.blocks.0.mlp.0.weight"][:2], (1, (STATE, 4 * STATE)))
        self.assertEqual(tensors["encoder.blocks.0.attn_ln.weight"][:2], (0, (STATE,)))

    def test_fused_projections_split_into_query_key_value(self):
        _, _, _, _, t = self.convert()
        d = STATE
        qkv = self.vars["encoder/layer_0/self_attention/linear_0/weight"]
        np.testing.assert_array_equal(t["encoder.blocks.0.attn.query.weight"][2], qkv[:d])
        np.testing.assert_array_equal(t["encoder.blocks.0.attn.key.weight"][2], qkv[d:2 * d])
        np.testing.assert_array_equal(t["encoder.blocks.0.attn.value.weight"][2], qkv[2 * d:])
        bias = self.vars["encoder/layer_0/self_attention/linear_0/bias"]
        np.testing.assert_array_equal(t["encoder.blocks.0.attn.value.bias"][2], bias[2 * d:])
        kv = self.vars["decoder/layer_0/attention/linear_1/weight"]
        np.testing.assert_array_equal(t["decoder.blocks.0.cross_attn.key.weight"][2], kv[:d])
        np.testing.assert_array_equal(t["decoder.blocks.0.cross_attn.value.weight"][2], kv[d:])
        np.testing.assert_array_equal(t["decoder.blocks.0.cross_attn.out.weight"][2],
                                      self.vars["decoder/layer_0/attention/linear_2/weight"])
        np.testing.assert_array_equal(t["decoder.blocks.0.cross_attn_ln.bias"][2],
                                      self.vars["decoder/layer_0/attention/layer_norm/beta"])
        np.testing.assert_array_equal(t["encoder.ln_post.weight"][2],
                                      self.vars["encoder/layer_norm/gamma"])

    def test_q5_1_file_quantizes_matrices_and_keeps_the_rest(self):
        _, hp, _, _, t = self.convert(file_type="q5_1")
        self.assertEqual(hp["ftype"], 2009)
        self.assertEqual(t["decoder.blocks.0.attn.query.weight"][0], ggml_whisper.GGML_TYPE_Q5_1)
        self.assertEqual(t["decoder.token_embedding.weight"][0], ggml_whisper.GGML_TYPE_Q5_1)
        self.assertEqual(t["encoder.conv2.weight"][0], ggml_whisper.GGML_TYPE_F16)
        self.assertEqual(t["decoder.positional_embedding"][0], ggml_whisper.GGML_TYPE_F32)
        self.assertEqual(t["encoder.conv1.bias"][0], ggml_whisper.GGML_TYPE_F32)
        ttype, ne, raw = t["encoder.blocks.0.mlp.2.weight"]
        source = self.vars["encoder/layer_0/ffn/linear_1/weight"].astype(np.float32)
        restored = dequantize_q5_1(raw, source.shape)
        spread = np.ptp(source.reshape(-1, 32), axis=1) / 31
        worst = np.abs(restored - source).reshape(-1, 32).max(axis=1)
        self.assertTrue(np.all(worst <= spread * 0.5 + 2e-3))

    def test_q8_0_and_q5_0_files_quantize_matrices_and_keep_the_rest(self):
        # file type, its ftype, matrix type, dequantizer, levels per largest magnitude, worst
        # error in levels (q5_0's 32 codes reach -16 but only +15: the far end clips a level)
        cases = [("q8_0", 2007, ggml_whisper.GGML_TYPE_Q8_0, dequantize_q8_0, 127, 0.5),
                 ("q5_0", 2008, ggml_whisper.GGML_TYPE_Q5_0, dequantize_q5_0, 16, 1.0)]
        source = self.vars["encoder/layer_0/ffn/linear_1/weight"].astype(np.float32)
        for file_type, ftype, mtype, dequantize, levels, tolerance in cases:
            with self.subTest(file_type):
                _, hp, _, _, t = self.convert(file_type=file_type)
                self.assertEqual(hp["ftype"], ftype)
                self.assertEqual(t["decoder.blocks.0.attn.query.weight"][0], mtype)
                self.assertEqual(t["decoder.token_embedding.weight"][0], mtype)
                self.assertEqual(t["encoder.conv2.weight"][0], ggml_whisper.GGML_TYPE_F16)
                self.assertEqual(t["decoder.positional_embedding"][0], ggml_whisper.GGML_TYPE_F32)
                self.assertEqual(t["encoder.conv1.bias"][0], ggml_whisper.GGML_TYPE_F32)
                _, _, raw = t["encoder.blocks.0.mlp.2.weight"]
                restored = dequantize(raw, source.shape)
                step = np.abs(source.reshape(-1, 32)).max(axis=1) / levels
                worst = np.abs(restored - source).reshape(-1, 32).max(axis=1)
                self.assertTrue(np.all(worst <= step * tolerance + 2e-3))

    def test_vocabulary_txt_reads_like_json(self):
        _, _, _, from_json, _ = self.convert()
        _, _, _, from_txt, _ = self.convert(vocab_format="txt")
        self.assertEqual(from_json, from_txt)

    def test_english_only_model_keeps_50256_tokens(self):
        self.vars["decoder/embeddings/weight"] = self.vars["decoder/embeddings/weight"][:-1]
        _, hp, _, tokens, _ = self.convert(vocab=vocabulary(multilingual=False))
        self.assertEqual(hp["n_vocab"], N_VOCAB_MULTI - 1)
        self.assertEqual(len(tokens), 50256)

    def test_int8_weights_with_scales_are_dequantized(self):
        name = "decoder/layer_0/ffn/linear_0/weight"
        weight = self.vars[name].astype(np.float32)
        scale = (127.0 / np.abs(weight).max(axis=1)).astype(np.float32)
        self.vars[name] = np.rint(weight * scale[:, None]).astype(np.int8)
        self.vars[name + "_scale"] = scale
        src = os.path.join(self.dir, "ct2")
        write_model(src, self.vars)
        restored = ct2_model.load(src).float_array(name)
        self.assertLessEqual(np.abs(restored - weight).max(), (0.5 / scale).max() + 1e-6)

    def test_broken_inputs_are_refused(self):
        cases = {
            "non-zero key bias": lambda v: v["encoder/layer_0/self_attention/linear_0/bias"]
            .__setitem__(STATE, 1.0),
            "non-zero cross key bias": lambda v: v["decoder/layer_0/attention/linear_1/bias"]
            .__setitem__(0, 1.0),
            "missing layer norm": lambda v: v.pop("decoder/layer_norm/beta"),
            "NaN weight": lambda v: v["encoder/conv2/weight"].__setitem__((0, 0, 0), np.nan),
        }
        for label, damage in cases.items():
            with self.subTest(label):
                self.vars = whisper_variables(self.rng)
                damage(self.vars)
                with self.assertRaises((convert.ConversionError, ct2_model.FormatError)):
                    self.convert()
                self.assertFalse(os.path.exists(os.path.join(self.dir, "out.bin")))

    def test_vocabulary_without_end_of_text_is_refused(self):
        vocab = [t for t in vocabulary() if t != "<|endoftext|>"]
        with self.assertRaises(convert.ConversionError):
            self.convert(vocab=vocab)

    def test_damaged_model_files_are_refused(self):
        src = os.path.join(self.dir, "ct2")
        write_model(src, self.vars, parts=3)
        last = os.path.join(src, "model.bin.part3")
        cases = {
            "truncated": lambda: os.truncate(last, os.path.getsize(last) - 20),
            "gap in parts": lambda: os.rename(os.path.join(src, "model.bin.part2"),
                                              os.path.join(src, "model.bin.part4")),
            "trailing bytes": lambda: append(last, b"x"),
        }
        for label, damage in cases.items():
            with self.subTest(label):
                shutil.rmtree(src)
                write_model(src, self.vars, parts=3)
                damage()
                with self.assertRaises(ct2_model.FormatError):
                    ct2_model.load(src)

    def test_other_model_kinds_are_refused(self):
        src = os.path.join(self.dir, "ct2")
        os.makedirs(src)
        with open(os.path.join(src, "model.bin"), "wb") as f:
            f.write(ct2_bytes({"x": np.zeros(2, np.float32)}, spec="TransformerSpec"))
        with self.assertRaises(convert.ConversionError):
            convert.hyperparameters(ct2_model.load(src))


class HubConvertTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.vars = whisper_variables(np.random.default_rng(11))
        self.src = os.path.join(self.dir, "hub")
        self.out = os.path.join(self.dir, "out.bin")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def convert_hub(self, file_type="f16", **kw):
        if not os.path.isdir(self.src):
            write_hub_model(self.src, self.vars, **kw)
        convert.convert(self.src, self.out, file_type=file_type, log=lambda _m: None)
        with open(self.out, "rb") as f:
            return f.read()

    def test_hub_and_ctranslate2_layouts_of_one_model_give_the_same_file(self):
        for file_type, dtype in (("f16", "F32"), ("q5_0", "F16"), ("q8_0", "F32")):
            with self.subTest(file_type=file_type, dtype=dtype):
                shutil.rmtree(self.src, ignore_errors=True)
                from_hub = self.convert_hub(file_type, dtype=dtype)
                ct2 = os.path.join(self.dir, "ct2")
                write_model(ct2, self.vars)
                convert.convert(ct2, self.out, file_type=file_type, log=lambda _m: None)
                with open(self.out, "rb") as f:
                    self.assertEqual(from_hub, f.read())

    def test_bf16_weights_widen_exactly(self):
        weights = np.array([1.0, -2.5, 3.140625, 0.0], dtype=np.float32)
        raw = (weights.view(np.uint32) >> 16).astype("<u2").tobytes()
        header = json.dumps({"w": {"dtype": "BF16", "shape": [2, 2], "data_offsets": [0, 8]}}).encode()
        path = os.path.join(self.dir, "bf16.safetensors")
        with open(path, "wb") as f:
            f.write(struct.pack("<Q", len(header)) + header + raw)
        np.testing.assert_array_equal(hub_model.Safetensors(path).float_array("w"),
                                      weights.reshape(2, 2))

    def test_damaged_inputs_are_refused_and_leave_no_file(self):
        weights = os.path.join(self.src, "model.safetensors")

        def rewrite(header):
            with open(weights, "wb") as f:
                f.write(safetensors_bytes(hub_tensors(self.vars), header=header))

        def set_length(n):
            with open(weights, "r+b") as f:
                f.write(struct.pack("<Q", n))

        def edit_json(name, change):
            path = os.path.join(self.src, name)
            with open(path) as f:
                value = json.load(f)
            change(value)
            with open(path, "w") as f:
                json.dump(value, f)

        conv = "model.encoder.conv2.weight"
        cases = {
            "truncated": lambda: os.truncate(weights, os.path.getsize(weights) - 7),
            "header length past the end": lambda: set_length(os.path.getsize(weights)),
            "header length zero": lambda: set_length(0),
            "header not JSON": lambda: self._replace_header(weights, b"{not json at all"),
            "header a list": lambda: self._replace_header(weights, b"[1, 2]"),
            "tensor missing": lambda: rewrite(lambda h: h.pop("model.decoder.layer_norm.bias")),
            "wrong shape": lambda: rewrite(lambda h: h[conv].update(shape=[STATE, STATE * 3])),
            "shape and size disagree": lambda: rewrite(lambda h: h[conv].update(shape=[STATE, STATE, 2])),
            "wrong dtype": lambda: rewrite(lambda h: h[conv].update(dtype="I64")),
            "offsets out of range": lambda: rewrite(
                lambda h: h[conv].update(data_offsets=[2 ** 40, 2 ** 40 + STATE * STATE * 12])),
            "offsets reversed": lambda: rewrite(lambda h: h[conv].update(data_offsets=[8, 0])),
            "config without a field": lambda: edit_json("config.json", lambda c: c.pop("d_model")),
            "config of another model": lambda: edit_json("config.json", lambda c: c.update(model_type="bert")),
            "config with fewer layers": lambda: edit_json("config.json", lambda c: c.update(encoder_layers=2)),
            "vocabulary missing": lambda: os.unlink(os.path.join(self.src, "vocab.json")),
            "vocabulary with a hole": lambda: edit_json("vocab.json", lambda v: v.pop(vocabulary()[300])),
        }
        for label, damage in cases.items():
            with self.subTest(label):
                shutil.rmtree(self.src, ignore_errors=True)
                write_hub_model(self.src, self.vars)
                damage()
                with self.assertRaises((convert.ConversionError, hub_model.FormatError)):
                    self.convert_hub()
                self.assertEqual(sorted(os.listdir(self.dir)), ["hub"])

    @staticmethod
    def _replace_header(path, header):
        with open(path, "rb") as f:
            data = f.read()
        (n,) = struct.unpack_from("<Q", data)
        with open(path, "wb") as f:
            f.write(struct.pack("<Q", len(header)) + header + data[8 + n:])

    def test_real_tiny_model_converts_to_the_pinned_file(self):
        spec = provision.MODELS["tiny"]
        cache = os.environ.get("ORVANTA_CACHE", os.path.expanduser("~/.cache/orvanta"))
        folder = os.path.join(cache, "hub", spec["repo"].replace("/", "--"), spec["revision"])
        if not hub_model.is_hub_folder(folder):
            self.skipTest("tools/provision-models tiny has not run")
        convert.convert(folder, self.out, file_type="f16", log=lambda _m: None)
        self.assertEqual(provision.sha256_of(self.out), spec["outputs"][0][2])


class Q5_1Test(unittest.TestCase):
    def test_reference_block_layout(self):
        block = ggml_whisper.quantize_q5_1(np.arange(32, dtype=np.float32).reshape(1, 32))
        self.assertEqual(block.itemsize, 24)
        self.assertEqual(float(block["d"][0]), 1.0)
        self.assertEqual(float(block["m"][0]), 0.0)
        self.assertEqual(int(block["qh"][0]), 0xFFFF0000)
        self.assertEqual(list(block["qs"][0]), [j | (j << 4) for j in range(16)])

    def test_constant_block_has_zero_scale(self):
        block = ggml_whisper.quantize_q5_1(np.full((1, 32), -2.5, dtype=np.float32))
        self.assertEqual(float(block["d"][0]), 0.0)
        self.assertEqual(float(block["m"][0]), -2.5)
        self.assertEqual(int(block["qh"][0]), 0)
        self.assertFalse(block["qs"].any())


class Q8_0AndQ5_0Test(unittest.TestCase):
    def test_q8_0_rounds_half_away_from_zero(self):
        # Scale 1 (largest magnitude 127): the codes are the values rounded as C's roundf does.
        x = np.zeros((1, 32), dtype=np.float32)
        x[0, :6] = [127, 2.5, -2.5, 0.5, -0.5, 1.49]
        block = ggml_whisper.quantize_q8_0(x)
        self.assertEqual(block.itemsize, 34)
        self.assertEqual(float(block["d"][0]), 1.0)
        self.assertEqual(list(block["qs"][0][:6]), [127, 3, -3, 1, -1, 1])
        self.assertFalse(block["qs"][0][6:].any())

    def test_q5_0_scale_follows_the_signed_largest_value(self):
        block = ggml_whisper.quantize_q5_0(np.arange(-16, 16, dtype=np.float32).reshape(1, 32))
        self.assertEqual(block.itemsize, 22)
        self.assertEqual(float(block["d"][0]), 1.0)  # -16 / -16
        self.assertEqual(int(block["qh"][0]), 0xFFFF0000)
        self.assertEqual(list(block["qs"][0]), [j | (j << 4) for j in range(16)])
        # The same magnitude positive first: the scale changes sign and the codes flip.
        flipped = ggml_whisper.quantize_q5_0(-np.arange(-16, 16, dtype=np.float32).reshape(1, 32))
        self.assertEqual(float(flipped["d"][0]), -1.0)

    def test_zero_block_has_zero_scale(self):
        for quantize in (ggml_whisper.quantize_q8_0, ggml_whisper.quantize_q5_0):
            block = quantize(np.zeros((1, 32), dtype=np.float32))
            self.assertEqual(float(block["d"][0]), 0.0)


class ProvisionTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_output_is_current_only_when_file_checksum_and_pin_agree(self):
        path = os.path.join(self.dir, "ggml-x.bin")
        with open(path, "wb") as f:
            f.write(b"model")
        digest = hashlib.sha256(b"model").hexdigest()
        self.assertFalse(provision.is_current(path, digest))  # no checksum file yet
        with open(path + ".sha256", "w") as f:
            f.write("%s  ggml-x.bin\n" % digest)
        self.assertTrue(provision.is_current(path, digest))
        self.assertFalse(provision.is_current(path, "0" * 64))  # pin changed
        append(path, b"!")
        self.assertFalse(provision.is_current(path, digest))  # file damaged

    def test_download_resumes_a_partial_file_and_checks_its_hash(self):
        payload = bytes(range(256)) * 4000
        digest = hashlib.sha256(payload).hexdigest()
        with LoopbackFiles({"/f.bin": payload}) as server:
            path = os.path.join(self.dir, "f.bin")
            with open(path + ".partial", "wb") as f:
                f.write(payload[:1000])
            provision.download(server.url("/f.bin"), path, len(payload), digest)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), payload)
            self.assertEqual(server.ranges, ["bytes=1000-"])
            self.assertFalse(os.path.exists(path + ".partial"))

    def test_download_restarts_when_the_server_answers_another_range(self):
        payload = bytes(range(256)) * 100
        with LoopbackFiles({"/f.bin": payload}, wrong_range=True) as server:
            path = os.path.join(self.dir, "f.bin")
            with open(path + ".partial", "wb") as f:
                f.write(payload[:1000])
            provision.download(server.url("/f.bin"), path, len(payload),
                               hashlib.sha256(payload).hexdigest())
            with open(path, "rb") as f:
                self.assertEqual(f.read(), payload)

    def test_download_of_other_bytes_is_refused_and_removed(self):
        payload = b"not the weights" * 100
        with LoopbackFiles({"/f.bin": payload}) as server:
            path = os.path.join(self.dir, "f.bin")
            with self.assertRaises(provision.ProvisionError):
                provision.download(server.url("/f.bin"), path, len(payload), "0" * 64)
            with self.assertRaises(provision.ProvisionError):
                provision.download(server.url("/missing"), path, 1, "0" * 64)
            self.assertEqual(os.listdir(self.dir), [])

    def test_hub_address_follows_hf_endpoint(self):
        saved = os.environ.get("HF_ENDPOINT")
        try:
            os.environ["HF_ENDPOINT"] = "http://127.0.0.1:9/"
            self.assertEqual(provision.hub_url("openai/whisper-tiny", "abc", "model.safetensors"),
                             "http://127.0.0.1:9/openai/whisper-tiny/resolve/abc/model.safetensors")
            del os.environ["HF_ENDPOINT"]
            self.assertTrue(provision.hub_url("o/r", "abc", "x").startswith("https://huggingface.co/o/r/"))
        finally:
            if saved is not None:
                os.environ["HF_ENDPOINT"] = saved

    def test_every_hub_model_is_pinned_by_revision_and_hash(self):
        for name, spec in provision.MODELS.items():
            with self.subTest(name):
                self.assertRegex(spec["revision"], "^[0-9a-f]{40}$")
                self.assertEqual({f[0] for f in spec["files"]},
                                 {"config.json", "vocab.json", "added_tokens.json", "model.safetensors"})
                for _, size, digest in spec["files"]:
                    self.assertGreater(size, 0)
                    self.assertRegex(digest, "^[0-9a-f]{64}$")
                for output, _, digest in spec["outputs"]:
                    self.assertIn(name, output)  # no model under another model's name
                    self.assertRegex(digest, "^[0-9a-f]{64}$")


class LoopbackFiles:
    """A real HTTP server on loopback serving fixed files, with Range requests."""

    def __init__(self, files, wrong_range=False):
        self.files, self.ranges = files, []
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = owner.files.get(self.path)
                if body is None:
                    self.send_error(404)
                    return
                start = 0
                wanted = self.headers.get("Range")
                if wanted:
                    owner.ranges.append(wanted)
                    start = 0 if wrong_range else int(wanted.split("=")[1].rstrip("-"))
                self.send_response(206 if wanted else 200)
                if wanted:
                    self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))
                self.send_header("Content-Length", str(len(body) - start))
                self.end_headers()
                self.wfile.write(body[start:])

            def log_message(self, *_args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.server.server_port, path)

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *_exc):
        self.server.shutdown()
        self.server.server_close()


if __name__ == "__main__":
    unittest.main()
