"""Writes a Whisper model in the ggml file layout that whisper.cpp loads.

  i32 magic 0x67676d6c
  i32 n_vocab, n_audio_ctx, n_audio_state, n_audio_head, n_audio_layer,
      n_text_ctx, n_text_state, n_text_head, n_text_layer, n_mels, ftype
  i32 n_mel, i32 n_fft, f32 filters[n_mel][n_fft]
  i32 n_tokens, then per token: i32 length, raw bytes
  tensors: i32 n_dims, i32 name_length, i32 type, i32 ne[n_dims] (innermost first),
           name, data
"""

import struct

import numpy as np

GGML_MAGIC = 0x67676D6C
GGML_TYPE_F32 = 0
GGML_TYPE_F16 = 1
GGML_TYPE_Q5_0 = 6
GGML_TYPE_Q5_1 = 7
GGML_TYPE_Q8_0 = 8

# File types (hparams.ftype); quantized ones carry the quantization version.
FTYPE_F32 = 0
FTYPE_F16 = 1
FTYPE_Q5_0 = 2 * 1000 + 8   # GGML_QNT_VERSION * GGML_QNT_VERSION_FACTOR + GGML_FTYPE_MOSTLY_Q5_0
FTYPE_Q5_1 = 2 * 1000 + 9   # ... + GGML_FTYPE_MOSTLY_Q5_1
FTYPE_Q8_0 = 2 * 1000 + 7   # ... + GGML_FTYPE_MOSTLY_Q8_0

QUANTIZED_TYPES = (GGML_TYPE_Q5_0, GGML_TYPE_Q5_1, GGML_TYPE_Q8_0)

QK5_1 = 32
_Q5_0_BLOCK = np.dtype([("d", "<f2"), ("qh", "<u4"), ("qs", "u1", (16,))])
_Q5_1_BLOCK = np.dtype([("d", "<f2"), ("m", "<f2"), ("qh", "<u4"), ("qs", "u1", (16,))])
_Q8_0_BLOCK = np.dtype([("d", "<f2"), ("qs", "i1", (32,))])

# The matrix type of each quantized file type.
_MATRIX_TYPE = {FTYPE_Q5_0: GGML_TYPE_Q5_0, FTYPE_Q5_1: GGML_TYPE_Q5_1, FTYPE_Q8_0: GGML_TYPE_Q8_0}

# Tensors that whisper.cpp always keeps in f32, whatever the file's type.
_ALWAYS_F32 = {
    "encoder.conv1.bias",
    "encoder.conv2.bias",
    "encoder.positional_embedding",
    "decoder.positional_embedding",
}

HPARAM_ORDER = (
    "n_vocab", "n_audio_ctx", "n_audio_state", "n_audio_head", "n_audio_layer",
    "n_text_ctx", "n_text_state", "n_text_head", "n_text_layer", "n_mels",
)


def tensor_type(name, array, ftype):
    """The type whisper.cpp's loader expects for this tensor in a file of this ftype."""
    if ftype == FTYPE_F32 or name in _ALWAYS_F32:
        return GGML_TYPE_F32
    if ftype in _MATRIX_TYPE and array.ndim == 2:
        return _MATRIX_TYPE[ftype]
    # Matrices and the convolutions are f16; norms and biases stay f32.
    return GGML_TYPE_F16 if array.ndim >= 2 else GGML_TYPE_F32


def quantize_q5_1(array):
    """ggml's reference q5_1 rows: per 32 values an f16 scale and minimum, 5-bit codes.
    float32 arithmetic in the reference's order, so the bytes match whisper.cpp's quantizer."""
    x = np.ascontiguousarray(array, dtype=np.float32)
    if x.shape[-1] % QK5_1:
        raise ValueError("row length %d is not a multiple of %d" % (x.shape[-1], QK5_1))
    x = x.reshape(-1, QK5_1)
    lo = x.min(axis=1)
    hi = x.max(axis=1)
    d = (hi - lo) / np.float32(31)
    with np.errstate(divide="ignore"):
        inv = np.where(d != 0, np.float32(1) / d, np.float32(0)).astype(np.float32)
    codes = ((x - lo[:, None]) * inv[:, None] + np.float32(0.5)).astype(np.uint8)
    blocks = np.zeros(x.shape[0], dtype=_Q5_1_BLOCK)
    blocks["d"] = d.astype(np.float16)
    blocks["m"] = lo.astype(np.float16)
    blocks["qs"] = (codes[:, :16] & 0x0F) | ((codes[:, 16:] & 0x0F) << 4)
    high = ((codes >> 4) & 1).astype(np.uint32)
    blocks["qh"] = (high << np.arange(QK5_1, dtype=np.uint32)).sum(axis=1, dtype=np.uint32)
    return blocks


def _blocks(array):
    x = np.ascontiguousarray(array, dtype=np.float32)
    if x.shape[-1] % QK5_1:
        raise ValueError("row length %d is not a multiple of %d" % (x.shape[-1], QK5_1))
    return x.reshape(-1, QK5_1)


def _round_half_away(v):
    # C's roundf; float32 values are exact in float64, so adding a half there does not round.
    v = v.astype(np.float64)
    return np.sign(v) * np.floor(np.abs(v) + 0.5)


def quantize_q8_0(array):
    """ggml's reference q8_0 rows: per 32 values an f16 scale (largest magnitude / 127) and
    int8 codes rounded half away from zero, in float32 as the reference computes them."""
    x = _blocks(array)
    d = np.abs(x).max(axis=1) / np.float32(127)
    with np.errstate(divide="ignore"):
        inv = np.where(d != 0, np.float32(1) / d, np.float32(0)).astype(np.float32)
    blocks = np.zeros(x.shape[0], dtype=_Q8_0_BLOCK)
    blocks["d"] = d.astype(np.float16)
    blocks["qs"] = _round_half_away(x * inv[:, None]).astype(np.int8)
    return blocks


def quantize_q5_0(array):
    """ggml's reference q5_0 rows: per 32 values an f16 scale (the value of largest magnitude
    / -16) and 5-bit codes offset by 16."""
    x = _blocks(array)
    idx = np.abs(x).argmax(axis=1)  # the first of equal magnitudes, as the reference's strict <
    signed_max = x[np.arange(x.shape[0]), idx]
    d = signed_max / np.float32(-16)
    with np.errstate(divide="ignore"):
        inv = np.where(d != 0, np.float32(1) / d, np.float32(0)).astype(np.float32)
    # (int8_t)(x * id + 16.5f): truncation toward zero, then at most 31.
    codes = np.minimum(np.trunc(x * inv[:, None] + np.float32(16.5)), 31).astype(np.int8).astype(np.uint8)
    blocks = np.zeros(x.shape[0], dtype=_Q5_0_BLOCK)
    blocks["d"] = d.astype(np.float16)
    blocks["qs"] = (codes[:, :16] & 0x0F) | ((codes[:, 16:] & 0x0F) << 4)
    high = ((codes >> 4) & 1).astype(np.uint32)
    blocks["qh"] = (high << np.arange(QK5_1, dtype=np.uint32)).sum(axis=1, dtype=np.uint32)
    return blocks


def write_header(out, hparams, ftype, filters, tokens):
    out.write(struct.pack("<i", GGML_MAGIC))
    out.write(struct.pack("<%di" % len(HPARAM_ORDER), *(hparams[k] for k in HPARAM_ORDER)))
    out.write(struct.pack("<i", ftype))
    filters = np.ascontiguousarray(filters, dtype="<f4")
    out.write(struct.pack("<ii", *filters.shape))
    out.write(filters.tobytes())
    out.write(struct.pack("<i", len(tokens)))
    for token in tokens:
        out.write(struct.pack("<i", len(token)))
        out.write(token)


def write_tensor(out, name, array, ttype):
    if ttype == GGML_TYPE_Q5_1:
        data = quantize_q5_1(array)
    elif ttype == GGML_TYPE_Q5_0:
        data = quantize_q5_0(array)
    elif ttype == GGML_TYPE_Q8_0:
        data = quantize_q8_0(array)
    else:
        data = np.ascontiguousarray(array, dtype="<f2" if ttype == GGML_TYPE_F16 else "<f4")
    encoded = name.encode("utf-8")
    out.write(struct.pack("<iii", array.ndim, len(encoded), ttype))
    out.write(struct.pack("<%di" % array.ndim, *reversed(array.shape)))
    out.write(encoded)
    out.write(data.tobytes())
