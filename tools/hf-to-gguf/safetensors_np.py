"""Reads safetensors files with numpy alone (memory-mapped; bf16 widened to float32 on access)."""
from __future__ import annotations

import json
import struct
from pathlib import Path
from typing import Iterator

import numpy as np

DTYPES = {"F32": np.float32, "F16": np.float16, "BF16": np.uint16, "I64": np.int64, "I32": np.int32}
MAX_HEADER = 100 * 1024 * 1024


class FormatError(ValueError):
    pass


def read_header(path: Path) -> tuple[dict, int]:
    size = path.stat().st_size
    with open(path, "rb") as f:
        raw = f.read(8)
        if len(raw) != 8:
            raise FormatError(f"{path}: shorter than its header length")
        (length,) = struct.unpack("<Q", raw)
        if length > MAX_HEADER or 8 + length > size:
            raise FormatError(f"{path}: header length {length} does not fit the file")
        header = json.loads(f.read(length))
    if not isinstance(header, dict):
        raise FormatError(f"{path}: the header is not an object")
    data_size = size - 8 - length
    for name, entry in header.items():
        if name == "__metadata__":
            continue
        if not isinstance(entry, dict) or entry.get("dtype") not in DTYPES:
            raise FormatError(f"{path}: tensor {name} has no known dtype")
        shape, offsets = entry.get("shape"), entry.get("data_offsets")
        if (not isinstance(shape, list) or not all(isinstance(d, int) and d >= 0 for d in shape)
                or not isinstance(offsets, list) or len(offsets) != 2
                or not all(isinstance(o, int) for o in offsets)):
            raise FormatError(f"{path}: tensor {name} has a malformed shape or offsets")
        begin, end = offsets
        expected = int(np.prod(shape, dtype=np.int64)) * np.dtype(DTYPES[entry["dtype"]]).itemsize
        if not 0 <= begin <= end <= data_size or end - begin != expected:
            raise FormatError(f"{path}: tensor {name} lies outside the file or has the wrong size")
    return header, 8 + length


def widen(array: np.ndarray, dtype: str) -> np.ndarray:
    if dtype == "BF16":
        return (array.astype(np.uint32) << 16).view(np.float32)
    return array


def tensors_of_file(path: Path) -> Iterator[tuple[str, np.ndarray]]:
    header, start = read_header(path)
    mapped = np.memmap(path, dtype=np.uint8, mode="r")
    for name, entry in header.items():
        if name == "__metadata__":
            continue
        begin, end = entry["data_offsets"]
        raw = mapped[start + begin:start + end].view(DTYPES[entry["dtype"]]).reshape(entry["shape"])
        yield name, widen(raw, entry["dtype"])


def tensors(model_dir: Path) -> Iterator[tuple[str, np.ndarray]]:
    for path in sorted(Path(model_dir).glob("*.safetensors")):
        yield from tensors_of_file(path)


def load_all(model_dir: Path) -> dict[str, np.ndarray]:
    return {name: np.asarray(array, dtype=np.float32) for name, array in tensors(model_dir)}
