"""faster-whisper's side of the long-dictation benchmark: int8, its own voice-activity filter
(vad_filter=True, the Silero v6 model of its wheel), greedy, language detected, model loaded once;
one JSON line per dictation (the time from having the samples to having the text).

    fw-long.py MODEL_DIR THREADS [--options JSON] WAV ...

--options: more keyword arguments of transcribe(), e.g. {"condition_on_previous_text": false}.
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
    model_dir, threads, paths = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    options = {}
    if paths[:1] == ["--options"]:
        options, paths = json.loads(paths[1]), paths[2:]
    model = WhisperModel(model_dir, device="cpu", compute_type="int8", cpu_threads=threads, num_workers=1)
    for path in paths:
        audio = read(path)
        t = time.perf_counter()
        segments, info = model.transcribe(audio, language=None, beam_size=1, vad_filter=True, **options)
        text = " ".join(s.text.strip() for s in segments)
        ms = (time.perf_counter() - t) * 1000
        print(json.dumps({"clip": path, "ms": ms, "lang": info.language, "text": text}, ensure_ascii=False),
              flush=True)
    print(json.dumps({"peak_rss_kb": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, "threads": threads}),
          flush=True)


if __name__ == "__main__":
    main()
