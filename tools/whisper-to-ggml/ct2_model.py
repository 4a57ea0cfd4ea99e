"""Reader for CTranslate2 model.bin files (binary versions 3 to 6).

Layout, little-endian:
  u32 binary_version
  str spec_name, u32 spec_revision          (version >= 2)
  u32 n_variables, then per variable:
    str name, u8 rank, u32 dims[rank], u8 dtype (version >= 4), u32 n_bytes, bytes
  u32 n_aliases, then per alias: str alias, str target   (version >= 3)
where str = u16 length (terminating NUL included) + bytes.

A model split into model.bin.part1, model.bin.part2, ... is read as one stream.
"""

import os
import re
import struct

import numpy as np

# Order of CTranslate2's DataType enum.
_DTYPES = ("float32", "int8", "int16", "int32", "float16", "bfloat16")


class FormatError(Exception):
    pass


class _Stream:
    """Sequential reader over one file or several concatenated parts."""

    def __init__(self, paths):
        self._paths = list(paths)
        self._index = 0
        self._file = None
        self.offset = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self._file:
            self._file.close()

    def read(self, n):
        chunks = []
        want = n
        while want > 0:
            if self._file is None:
                if self._index >= len(self._paths):
                    raise FormatError(
                        "model data ends at byte %d, %d more expected" % (self.offset, want))
                self._file = open(self._paths[self._index], "rb")
                self._index += 1
            chunk = self._file.read(want)
            if not chunk:
                self._file.close()
                self._file = None
                continue
            chunks.append(chunk)
            want -= len(chunk)
        self.offset += n
        return b"".join(chunks)

    def at_end(self):
        if self._file is not None:
            pos = self._file.tell()
            more = self._file.read(1)
            self._file.seek(pos)
            if more:
                return False
        return all(os.path.getsize(p) == 0 for p in self._paths[self._index:])

    def unpack(self, fmt):
        fmt = "<" + fmt
        return struct.unpack(fmt, self.read(struct.calcsize(fmt)))

    def string(self):
        (length,) = self.unpack("H")
        raw = self.read(length)
        if not raw or raw[-1] != 0:
            raise FormatError("unterminated string at byte %d" % self.offset)
        return raw[:-1].decode("utf-8")


def model_files(model_dir):
    """model.bin, or its numbered parts in order."""
    single = os.path.join(model_dir, "model.bin")
    if os.path.isfile(single):
        return [single]
    parts = []
    for name in os.listdir(model_dir):
        m = re.fullmatch(r"model\.bin\.part(\d+)", name)
        if m:
            parts.append((int(m.group(1)), os.path.join(model_dir, name)))
    if not parts:
        raise FormatError("no model.bin in %s" % model_dir)
    parts.sort()
    numbers = [n for n, _ in parts]
    if numbers != list(range(numbers[0], numbers[0] + len(numbers))):
        raise FormatError("model.bin parts are not consecutive: %s" % numbers)
    return [p for _, p in parts]


class Ct2Model:
    def __init__(self, spec, revision, variables):
        self.spec = spec
        self.revision = revision
        self.variables = variables  # name -> numpy array (scalars have shape ())

    def __contains__(self, name):
        return name in self.variables

    def get(self, name):
        try:
            return self.variables[name]
        except KeyError:
            raise FormatError("model has no variable %s" % name) from None

    def scalar(self, name):
        return int(self.get(name).reshape(()))

    def float_array(self, name):
        """A weight as float32, dequantized when stored as int8/int16 with a scale."""
        value = self.get(name)
        scale_name = name + "_scale"
        if value.dtype in (np.int8, np.int16) and scale_name in self.variables:
            scale = self.variables[scale_name].astype(np.float32)
            if scale.ndim == 1:
                scale = scale.reshape((-1,) + (1,) * (value.ndim - 1))
            return value.astype(np.float32) / scale
        if value.dtype.kind == "i":
            raise FormatError("%s is an integer tensor without a scale" % name)
        return value.astype(np.float32)


def _decode(raw, dtype, dims):
    if dtype == "bfloat16":
        halves = np.frombuffer(raw, dtype="<u2").astype(np.uint32) << 16
        array = halves.view(np.float32)
    else:
        array = np.frombuffer(raw, dtype=np.dtype(dtype).newbyteorder("<"))
    expected = int(np.prod(dims)) if dims else 1
    if array.size != expected:
        raise FormatError("variable holds %d values, its shape %s needs %d"
                          % (array.size, dims, expected))
    return array.reshape(dims)


def load(model_dir):
    with _Stream(model_files(model_dir)) as s:
        (version,) = s.unpack("I")
        if not 3 <= version <= 6:
            raise FormatError("unsupported CTranslate2 binary version %d" % version)
        spec = s.string()
        (revision,) = s.unpack("I")
        (count,) = s.unpack("I")
        variables = {}
        for _ in range(count):
            name = s.string()
            (rank,) = s.unpack("B")
            dims = tuple(s.unpack("%dI" % rank)) if rank else ()
            if version >= 4:
                (type_id,) = s.unpack("B")
                if type_id >= len(_DTYPES):
                    raise FormatError("%s has unknown data type %d" % (name, type_id))
                dtype = _DTYPES[type_id]
                (n_bytes,) = s.unpack("I")
            else:
                (item_size,) = s.unpack("B")
                (n_values,) = s.unpack("I")
                dtype = {4: "float32", 2: "int16", 1: "int8"}.get(item_size)
                if dtype is None:
                    raise FormatError("%s has item size %d" % (name, item_size))
                n_bytes = n_values * item_size
            variables[name] = _decode(s.read(n_bytes), dtype, dims)
        (n_aliases,) = s.unpack("I")
        for _ in range(n_aliases):
            alias = s.string()
            target = s.string()
            if target not in variables:
                raise FormatError("alias %s names missing %s" % (alias, target))
            variables[alias] = variables[target]
        if not s.at_end():
            raise FormatError("unexpected data after byte %d" % s.offset)
    return Ct2Model(spec, revision, variables)
