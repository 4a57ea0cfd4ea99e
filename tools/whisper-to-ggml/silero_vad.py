"""Converts the Silero VAD v6 ONNX model (16 kHz) into the ggml VAD file that whisper.cpp 1.9
loads with whisper_vad_init_from_file_with_params.

The ONNX graph and whisper.cpp's VAD graph are the same network: an STFT as a convolution with a
fixed basis, four convolutions, one LSTM cell and a 1x1 convolution with a sigmoid. Only the
weights are taken from the ONNX file (its initializers); their roles are recognised by the graph
node that consumes them, not by their names, which the exporter chooses.

whisper.cpp wants the LSTM in PyTorch's layout: gates in the order input, forget, cell, output,
and two bias vectors. ONNX stores the gates as input, output, forget, cell and the two biases
as one row; both are reordered here.

Every tensor is written in f32, as the ONNX file has it (whisper.cpp convolves in the kernels'
type); --f16-kernels writes the convolution kernels and the STFT basis in f16 instead, half the
size, and probabilities that move by up to a few hundredths.

    python3 silero_vad.py [--f16-kernels] MODEL.onnx OUT.bin
"""

import argparse
import struct
import sys

import numpy as np

GGML_MAGIC = 0x67676D6C
MODEL_TYPE = "silero-16k"
VERSION = (6, 0, 0)
WINDOW, CONTEXT = 512, 64
ENCODER_IN = [129, 128, 64, 64]
ENCODER_OUT = [128, 64, 64, 128]
KERNEL = 3
LSTM_INPUT = LSTM_HIDDEN = 128

# ONNX gate blocks (i, o, f, c) taken in PyTorch's order (i, f, c, o).
ONNX_TO_TORCH_GATES = [0, 2, 3, 1]


class ConversionError(Exception):
    pass


def torch_gate_order(matrix, hidden):
    """Reorders the gate blocks of the first axis from ONNX's order to PyTorch's."""
    if matrix.shape[0] != 4 * hidden:
        raise ConversionError("LSTM tensor of shape %s is not four gates of %d" % (matrix.shape, hidden))
    blocks = [matrix[g * hidden:(g + 1) * hidden] for g in range(4)]
    return np.concatenate([blocks[g] for g in ONNX_TO_TORCH_GATES], axis=0)


def read_weights(onnx_path):
    """The network's weights as float32 numpy arrays, keyed by whisper.cpp's tensor names."""
    import onnx
    from onnx import numpy_helper

    model = onnx.load(onnx_path)
    graph = model.graph
    inits = {i.name: numpy_helper.to_array(i).astype(np.float32) for i in graph.initializer}

    convs = [n for n in graph.node if n.op_type == "Conv"]
    lstms = [n for n in graph.node if n.op_type == "LSTM"]
    if len(convs) != 6 or len(lstms) != 1:
        raise ConversionError("expected 6 convolutions and 1 LSTM, found %d and %d: not Silero VAD v6 (16 kHz)"
                              % (len(convs), len(lstms)))

    def init(name):
        if name not in inits:
            raise ConversionError("weight %s is not an initializer" % name)
        return inits[name]

    weights = {}
    # The first convolution is the STFT (no bias); then the encoder in graph order; the last is
    # the decoder's 1x1 convolution.
    stft = init(convs[0].input[1])
    if stft.shape != (258, 1, 256):
        raise ConversionError("STFT basis has shape %s, expected (258, 1, 256)" % (stft.shape,))
    weights["_model.stft.forward_basis_buffer"] = stft
    for i, node in enumerate(convs[1:5]):
        w, b = init(node.input[1]), init(node.input[2])
        if w.shape != (ENCODER_OUT[i], ENCODER_IN[i], KERNEL) or b.shape != (ENCODER_OUT[i],):
            raise ConversionError("encoder layer %d has shapes %s, %s" % (i, w.shape, b.shape))
        weights["_model.encoder.%d.reparam_conv.weight" % i] = w
        weights["_model.encoder.%d.reparam_conv.bias" % i] = b
    final_w, final_b = init(convs[5].input[1]), init(convs[5].input[2])
    if final_w.shape != (1, LSTM_HIDDEN, 1) or final_b.shape != (1,):
        raise ConversionError("final convolution has shapes %s, %s" % (final_w.shape, final_b.shape))

    lstm = lstms[0]
    attrs = {a.name: a for a in lstm.attribute}
    if attrs["hidden_size"].i != LSTM_HIDDEN:
        raise ConversionError("LSTM hidden size %d, expected %d" % (attrs["hidden_size"].i, LSTM_HIDDEN))
    if "direction" in attrs and attrs["direction"].s not in (b"forward", b""):
        raise ConversionError("LSTM direction %s is not forward" % attrs["direction"].s.decode())
    for unsupported in ("activations", "clip", "input_forget"):
        if unsupported in attrs:
            raise ConversionError("LSTM attribute %s is not supported" % unsupported)
    w, r = init(lstm.input[1]), init(lstm.input[2])
    b = init(lstm.input[3]) if len(lstm.input) > 3 and lstm.input[3] else np.zeros((1, 8 * LSTM_HIDDEN), np.float32)
    if w.shape != (1, 4 * LSTM_HIDDEN, LSTM_INPUT) or r.shape != (1, 4 * LSTM_HIDDEN, LSTM_HIDDEN) \
            or b.shape != (1, 8 * LSTM_HIDDEN):
        raise ConversionError("LSTM weights have shapes %s, %s, %s" % (w.shape, r.shape, b.shape))
    weights["_model.decoder.rnn.weight_ih"] = torch_gate_order(w[0], LSTM_HIDDEN)
    weights["_model.decoder.rnn.weight_hh"] = torch_gate_order(r[0], LSTM_HIDDEN)
    weights["_model.decoder.rnn.bias_ih"] = torch_gate_order(b[0, :4 * LSTM_HIDDEN], LSTM_HIDDEN)
    weights["_model.decoder.rnn.bias_hh"] = torch_gate_order(b[0, 4 * LSTM_HIDDEN:], LSTM_HIDDEN)
    weights["_model.decoder.decoder.2.weight"] = final_w
    weights["_model.decoder.decoder.2.bias"] = final_b
    return weights


# Tensor order as whisper.cpp's loader expects it. The convolution kernels and the STFT basis may
# be f16 or f32; everything else is f32.
TENSORS = (
    [name for i in range(4) for name in ("_model.encoder.%d.reparam_conv.weight" % i,
                                         "_model.encoder.%d.reparam_conv.bias" % i)]
    + ["_model.decoder.rnn.weight_ih", "_model.decoder.rnn.weight_hh",
       "_model.decoder.rnn.bias_ih", "_model.decoder.rnn.bias_hh",
       "_model.decoder.decoder.2.weight", "_model.decoder.decoder.2.bias",
       "_model.stft.forward_basis_buffer"]
)
KERNELS = {"_model.stft.forward_basis_buffer", "_model.decoder.decoder.2.weight"} \
    | {"_model.encoder.%d.reparam_conv.weight" % i for i in range(4)}


def write_ggml(weights, out_path, f16_kernels=False):
    i32 = lambda v: struct.pack("<i", v)  # noqa: E731
    with open(out_path, "wb") as f:
        f.write(struct.pack("<I", GGML_MAGIC))
        f.write(i32(len(MODEL_TYPE)) + MODEL_TYPE.encode("ascii"))
        for v in VERSION:
            f.write(i32(v))
        f.write(i32(WINDOW) + i32(CONTEXT))
        f.write(i32(len(ENCODER_IN)))
        for cin, cout in zip(ENCODER_IN, ENCODER_OUT):
            f.write(i32(cin) + i32(cout) + i32(KERNEL))
        f.write(i32(LSTM_INPUT) + i32(LSTM_HIDDEN))
        f.write(i32(LSTM_HIDDEN) + i32(1))
        for name in TENSORS:
            data = weights[name]
            if name == "_model.stft.forward_basis_buffer":
                shape = list(data.shape)  # (258, 1, 256): all three dimensions kept
            else:
                data = np.squeeze(data)
                shape = list(data.shape)
            half = f16_kernels and name in KERNELS
            data = np.ascontiguousarray(data, dtype="<f2" if half else "<f4")
            dims = shape[::-1]  # ggml lists the fastest-varying dimension first
            raw_name = name.encode("ascii")
            f.write(i32(len(dims)) + i32(len(raw_name)) + i32(1 if half else 0))
            for d in dims:
                f.write(i32(d))
            f.write(raw_name)
            f.write(data.tobytes())


def convert(onnx_path, out_path, f16_kernels=False):
    write_ggml(read_weights(onnx_path), out_path, f16_kernels)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--f16-kernels", action="store_true", help="convolution kernels in f16")
    parser.add_argument("onnx", help="silero_vad_v6.onnx")
    parser.add_argument("output", help="ggml VAD file to write")
    args = parser.parse_args()
    try:
        convert(args.onnx, args.output, args.f16_kernels)
    except (ConversionError, OSError) as e:
        print("silero_vad: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
