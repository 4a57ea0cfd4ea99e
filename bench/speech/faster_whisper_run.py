"""faster-whisper on one WAV file with the decoding options Orvanta uses; prints one JSON line.

usage: faster_whisper_run.py CT2_MODEL_DIR WAV LANGUAGE THREADS COMPUTE_TYPE
"""
import json
import sys
import time

from faster_whisper import WhisperModel

model_dir, wav, language, threads, compute = sys.argv[1:6]
start = time.perf_counter()
model = WhisperModel(model_dir, device="cpu", compute_type=compute, cpu_threads=int(threads))
loaded = time.perf_counter()
segments, _ = model.transcribe(
    wav,
    language=language,
    task="transcribe",
    beam_size=1,
    best_of=5,
    temperature=[0.0, 0.2, 0.4, 0.6, 0.8, 1.0],
    compression_ratio_threshold=2.4,
    log_prob_threshold=-1.0,
    no_speech_threshold=0.6,
    condition_on_previous_text=False,
    without_timestamps=True,
    suppress_blank=False,
    vad_filter=False,
)
text = " ".join(s.text.strip() for s in segments if s.text.strip())
done = time.perf_counter()
print(json.dumps({"text": text, "load_s": loaded - start, "transcribe_s": done - loaded}))
