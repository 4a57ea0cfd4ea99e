#!/usr/bin/env python3
"""Builds the long dictations: espeak-ng sentences joined with pauses of 0.4 to 1.5 s (the same
seeded pauses on every run) into dictations of about 45, 60, 90 and 120 s in en, fr, de, es, and
5 s ones for the short figure. Each as 16 kHz mono 16-bit WAV (for the peers that read files) and
48 kHz stereo s16le raw (what the test microphone plays), with a manifest of reference texts.
Cached: dictations already made with the same recipe are kept.

    make-dictations.py [--out DIR]      (default $ORVANTA_CACHE/bench-long)
"""
import argparse
import hashlib
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "latency"))
from sentences import LONG  # noqa: E402

TARGETS = [5, 45, 60, 90, 120]
LANGS = ["en", "fr", "de", "es"]
LEAD, TAIL = 0.4, 0.3
RATE, SPEED = 16000, 160
RECIPE = "v1"


def bounds(target):
    if target == 120:
        return 108.0, 118.5  # the recorder stops at 120 s; the recording starts a little early
    return target * 0.9, target * 1.05


def say(lang, text, tmp):
    """The sentence as 16 kHz mono float samples (raw bytes)."""
    wav = os.path.join(tmp, "s.wav")
    subprocess.run(["espeak-ng", "-v", lang, "-s", str(SPEED), "-w", wav, text], check=True)
    return subprocess.check_output(["sox", wav, "-t", "s16", "-r", str(RATE), "-c", "1", "-", "vol", "0.9"])


def build(lang, target, tmp):
    lo, hi = bounds(target)
    rng = random.Random("%s-%d" % (lang, target))
    pool = LONG[lang]
    start = {5: 0, 45: 2, 60: 6, 90: 10, 120: 14}[target]
    silence = lambda s: bytes(2 * int(round(s * RATE)))  # noqa: E731
    audio, texts = silence(LEAD), []
    for k in range(len(pool)):
        sentence = pool[(start + k) % len(pool)]
        spoken = say(lang, sentence, tmp)
        pause = rng.uniform(0.4, 1.5)
        if texts and (len(audio) + len(silence(pause)) + len(spoken)) / 2 / RATE + TAIL > hi:
            break
        if texts:
            audio += silence(pause)
        audio += spoken
        texts.append(sentence)
        if target == 5 or len(audio) / 2 / RATE >= (lo + hi) / 2:
            break
    audio += silence(TAIL)
    seconds = len(audio) / 2 / RATE
    if target != 5 and not lo <= seconds <= hi:
        raise SystemExit("make-dictations: %s %d s: %.1f s is outside [%.1f, %.1f]" % (lang, target, seconds, lo, hi))
    return audio, " ".join(texts), seconds


def main():
    ap = argparse.ArgumentParser()
    cache = os.environ.get("ORVANTA_CACHE", os.path.expanduser("~/.cache/orvanta"))
    ap.add_argument("--out", default=os.path.join(cache, "bench-long"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    manifest_path = os.path.join(args.out, "manifest.json")
    old = {}
    if os.path.exists(manifest_path):
        with open(manifest_path) as f:
            old = {c["id"]: c for c in json.load(f)["clips"]}
    clips = []
    with tempfile.TemporaryDirectory() as tmp:
        for target in TARGETS:
            for lang in LANGS:
                cid = "%s-%03d" % (lang, target)
                base = os.path.join(args.out, cid)
                key = hashlib.sha256((RECIPE + cid + "|".join(LONG[lang])).encode()).hexdigest()[:16]
                prev = old.get(cid)
                if prev and prev.get("key") == key and os.path.exists(base + ".wav") and os.path.exists(base + ".raw"):
                    clips.append(prev)
                    continue
                audio, text, seconds = build(lang, target, tmp)
                pcm = os.path.join(tmp, "d.s16")
                with open(pcm, "wb") as f:
                    f.write(audio)
                fmt = ["-t", "s16", "-r", str(RATE), "-c", "1", pcm]
                subprocess.run(["sox"] + fmt + ["-b", "16", base + ".wav"], check=True)
                subprocess.run(["sox"] + fmt + ["-t", "s16", "-r", "48000", "-c", "2", base + ".raw"], check=True)
                clips.append({"id": cid, "lang": lang, "target": target, "seconds": round(seconds, 3),
                              "path": base, "reference": text, "key": key})
                print("make-dictations: %s %.1f s" % (cid, seconds), flush=True)
    with open(manifest_path + ".tmp", "w") as f:
        json.dump({"recipe": RECIPE, "clips": clips}, f, ensure_ascii=False, indent=1)
    os.replace(manifest_path + ".tmp", manifest_path)
    print("make-dictations: %d dictations in %s" % (len(clips), args.out))


if __name__ == "__main__":
    main()
