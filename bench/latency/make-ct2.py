#!/usr/bin/env python3
"""The CTranslate2 form (int8) of a Whisper model from the publisher's hub files, for
faster-whisper in the benchmarks: the same weights the engine's ggml file was converted from.
CTranslate2's own Whisper loader fills its model specification; the safetensors are read with
numpy and handed to it as the module tree it walks, so neither torch nor transformers is needed.

    make-ct2.py HUB_DIR OUT_DIR [--quantization int8]

HUB_DIR holds config.json, generation_config.json, vocab.json, added_tokens.json,
model.safetensors (and tokenizer.json, preprocessor_config.json, copied beside the model).
Runs in a Python with ctranslate2 (the benchmark's venv).
"""
import argparse
import json
import os
import shutil
import struct
import sys
import types

import numpy as np

import ctranslate2.converters.transformers as ct2_transformers

DTYPES = {"F32": np.float32, "F16": np.float16, "BF16": np.uint16}


def read_safetensors(path):
    with open(path, "rb") as f:
        (n,) = struct.unpack("<Q", f.read(8))
        header = json.loads(f.read(n))
    data = np.memmap(path, dtype=np.uint8, mode="r", offset=8 + n)
    tensors = {}
    for name, info in header.items():
        if name == "__metadata__":
            continue
        begin, end = info["data_offsets"]
        # A copy: the specification quantises in place.
        a = np.frombuffer(data[begin:end], dtype=DTYPES[info["dtype"]]).reshape(info["shape"]).copy()
        if info["dtype"] == "BF16":
            a = (a.astype(np.uint32) << 16).view(np.float32)
        tensors[name] = a
    return tensors


def module_tree(tensors):
    """model.encoder.layers.0.fc1.weight -> root.model.encoder.layers[0].fc1.weight"""
    root = types.SimpleNamespace()
    for name, value in tensors.items():
        node = root
        parts = name.split(".")
        for i, part in enumerate(parts[:-1]):
            nxt = parts[i + 1]
            if part.isdigit():
                index = int(part)
                while len(node) <= index:
                    node.append(types.SimpleNamespace())
                node = node[index]
                continue
            if not hasattr(node, part):
                setattr(node, part, [] if nxt.isdigit() else types.SimpleNamespace())
            node = getattr(node, part)
        setattr(node, parts[-1], value)
    return root


class Tokenizer:
    def __init__(self, hub):
        with open(os.path.join(hub, "vocab.json"), encoding="utf-8") as f:
            self.vocab = json.load(f)
        with open(os.path.join(hub, "added_tokens.json"), encoding="utf-8") as f:
            self.vocab.update(json.load(f))
        self.additional_special_tokens = []

    def get_vocab(self):
        return dict(self.vocab)

    def convert_tokens_to_ids(self, token):
        return self.vocab[token]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("hub")
    ap.add_argument("out")
    ap.add_argument("--quantization", default="int8")
    args = ap.parse_args()

    with open(os.path.join(args.hub, "config.json")) as f:
        config = types.SimpleNamespace(**json.load(f))
    with open(os.path.join(args.hub, "generation_config.json")) as f:
        generation = types.SimpleNamespace(**json.load(f))
    root = module_tree(read_safetensors(os.path.join(args.hub, "model.safetensors")))
    model = types.SimpleNamespace(config=config, generation_config=generation, model=root.model,
                                  name_or_path=os.path.basename(args.hub))
    root.model.encoder.config = root.model.decoder.config = config
    # The output projection is tied to the token embedding (the hub file does not repeat it).
    model.proj_out = getattr(root, "proj_out", None) or types.SimpleNamespace(
        weight=root.model.decoder.embed_tokens.weight)
    # The loader asks whether a linear layer is GPT-2's Conv1D; none of Whisper's is.
    ct2_transformers.transformers = types.SimpleNamespace(Conv1D=type("Conv1D", (), {}))

    spec = ct2_transformers.WhisperLoader()(model, Tokenizer(args.hub))
    spec.validate()
    spec.optimize(quantization=args.quantization)
    tmp = args.out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    spec.save(tmp)
    for name in ("tokenizer.json", "preprocessor_config.json"):
        if os.path.exists(os.path.join(args.hub, name)):
            shutil.copy(os.path.join(args.hub, name), tmp)
    shutil.rmtree(args.out, ignore_errors=True)
    os.replace(tmp, args.out)
    print("make-ct2: %s (%s) from %s" % (args.out, args.quantization, args.hub), file=sys.stderr)


if __name__ == "__main__":
    main()
