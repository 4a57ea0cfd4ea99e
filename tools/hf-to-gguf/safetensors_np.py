"""The model hub's safetensors files as float32 arrays (memory-mapped, bf16 widened), through
whisper-to-ggml's reader: one set of header and shape checks for both converters."""
from __future__ import annotations

import sys
from pathlib import Path
from typing import Iterator

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "whisper-to-ggml"))
from hub_model import FormatError, Safetensors  # noqa: E402,F401


def tensors(model_dir: Path) -> Iterator[tuple[str, np.ndarray]]:
    for path in sorted(Path(model_dir).glob("*.safetensors")):
        weights = Safetensors(str(path))
        for name in weights.tensors:
            yield name, weights.float_array(name)


def load_all(model_dir: Path) -> dict[str, np.ndarray]:
    return dict(tensors(model_dir))
