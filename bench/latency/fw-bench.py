"""faster-whisper's side of the latency benchmark: model loaded once, one JSON line per clip and
run, like orvanta-bench-latency. Runs in the benchmark's own virtual environment.

    fw-bench.py MODEL_DIR THREADS RUNS DETECT(0|1) WAV=LANG ...
"""
import json
import resource
import sys
import time
import wave

import numpy as np
from faster_whisper import WhisperModel


def read(path):
    with wave.open(path) as w:
        return np.frombuffer(w.readframes(w.getnframes()), np.int16).astype(np.float32) / 32768.0


def main():
    model_dir, threads, runs, detect = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1"
    t = time.perf_counter()
    model = WhisperModel(model_dir, device="cpu", compute_type="int8", cpu_threads=threads, num_workers=1)
    load_ms = (time.perf_counter() - t) * 1000
    for arg in sys.argv[5:]:
        path, lang = arg.split("=")
        audio = read(path)
        for run in range(runs):
            t = time.perf_counter()
            # Greedy with the same fallback as the others; no VAD, no timestamps.
            segments, info = model.transcribe(audio, language=None if detect else lang, beam_size=1, best_of=5,
                                              temperature=[0.0, 0.2, 0.4, 0.6, 0.8, 1.0],
                                              without_timestamps=True, vad_filter=False,
                                              condition_on_previous_text=False)
            text = " ".join(s.text.strip() for s in segments)
            ms = (time.perf_counter() - t) * 1000
            print(json.dumps({"clip": path, "run": run, "ms": ms, "lang": info.language, "text": text},
                             ensure_ascii=False), flush=True)
    print(json.dumps({"load_ms": load_ms, "peak_rss_kb": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss,
                      "threads": threads}), flush=True)


if __name__ == "__main__":
    main()
