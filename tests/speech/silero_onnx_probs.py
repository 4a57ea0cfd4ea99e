"""Per-frame speech probabilities of the Silero VAD ONNX model, computed by onnxruntime the way
whisper.cpp frames the audio: 512 samples a frame (the last one padded with zeros), the LSTM
state carried from frame to frame, and the 64 samples of context before each frame taken as the
reflection of its start (whisper.cpp pads each frame by reflection instead of prepending the
previous frame's end).

With --half, every convolution's weights and input are rounded to float16 first, as whisper.cpp's
graph does for a file whose convolution kernels are f16 (ggml builds their input columns in the
kernel's type); the products are still summed in float32.

    python3 silero_onnx_probs.py [--half] MODEL.onnx AUDIO.f32 OUT.f32
"""

import argparse
import sys

import numpy as np
import onnx
import onnxruntime
from onnx import TensorProto, helper

WINDOW, CONTEXT = 512, 64


def rounded_through_half(model):
    """The model with a float16 round trip on each Conv's input and weight."""
    graph = model.graph
    nodes = []
    for node in graph.node:
        if node.op_type == "Conv":
            for slot in (0, 1):
                name = node.input[slot]
                half, back = "%s_%d_f16" % (node.name or node.output[0], slot), \
                    "%s_%d_f32" % (node.name or node.output[0], slot)
                nodes.append(helper.make_node("Cast", [name], [half], to=TensorProto.FLOAT16))
                nodes.append(helper.make_node("Cast", [half], [back], to=TensorProto.FLOAT))
                node.input[slot] = back
        nodes.append(node)
    del graph.node[:]
    graph.node.extend(nodes)
    return model


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--half", action="store_true")
    parser.add_argument("model")
    parser.add_argument("audio")
    parser.add_argument("output")
    args = parser.parse_args()

    audio = np.fromfile(args.audio, dtype="<f4")
    frames = -(-len(audio) // WINDOW)
    padded = np.zeros(frames * WINDOW, dtype=np.float32)
    padded[:len(audio)] = audio
    chunks = padded.reshape(frames, WINDOW)
    context = chunks[:, CONTEXT:0:-1]  # x[64], x[63], ..., x[1]
    rows = np.ascontiguousarray(np.concatenate([context, chunks], axis=1))

    model = onnx.load(args.model)
    if args.half:
        model = rounded_through_half(model)
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = 1
    session = onnxruntime.InferenceSession(model.SerializeToString(), options, providers=["CPUExecutionProvider"])
    h = np.zeros((1, 1, 128), np.float32)
    c = np.zeros((1, 1, 128), np.float32)
    probs, _, _ = session.run(None, {"input": rows, "h": h, "c": c})
    np.asarray(probs, dtype="<f4").reshape(-1).tofile(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
