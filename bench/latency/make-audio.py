#!/usr/bin/env python3
"""Builds the benchmark's audio set with espeak-ng and sox: sentences of about 2, 5, 10, 20, 29,
31 and 120 s in en, fr, de, es, and silence, as 16 kHz mono 16-bit WAV, with a manifest holding
each clip's reference text. Cached: clips already made with the same recipe are kept.

    make-audio.py [--out DIR]      (default $ORVANTA_CACHE/bench-audio, ~/.cache/orvanta/bench-audio)
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sentences import LONG, SHORT  # noqa: E402

TARGETS = [2, 5, 10, 20, 29, 31, 120]
LANGS = ["en", "fr", "de", "es"]
# Push-to-talk: a little room before the first word and after the last.
LEAD, TAIL = 0.4, 0.3
RECIPE = "v3"


def duration(path):
    return float(subprocess.check_output(["soxi", "-D", path], text=True).strip())


def synth(lang, text, speed, out):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run(["espeak-ng", "-v", lang, "-s", str(speed), "-w", raw, text], check=True)
        subprocess.run(["sox", raw, "-r", "16000", "-c", "1", "-b", "16", out,
                        "vol", "0.9", "pad", str(LEAD), str(TAIL)], check=True)
    return duration(out)


def bounds(target):
    # 29 s must stay within one 30 s window, 31 s must not.
    if target == 29:
        return 28.0, 29.6
    if target == 31:
        return 30.6, 32.5
    if target == 120:
        return 108.0, 119.5  # the recorder stops at 120 s
    return target * 0.9, target * 1.1


def pick_text(lang, target):
    if target <= 2:
        return SHORT[lang][0]
    pool = LONG[lang]
    start = {5: 0, 10: 1, 20: 3, 29: 7, 31: 12, 120: 0}[target]
    budget = target * 2.7  # espeak speaks about 2.7 words a second at its default speed
    best, words, chosen = None, 0, []
    for k in range(len(pool)):
        chosen.append(pool[(start + k) % len(pool)])
        words += len(chosen[-1].split())
        if best is None or abs(words - budget) < abs(best[0] - budget):
            best = (words, list(chosen))
    chosen = best[1]
    return " ".join(chosen)


def make_clip(lang, target, out):
    text = pick_text(lang, target)
    lo, hi = bounds(target)
    speed = 160
    for _ in range(8):
        d = synth(lang, text, speed, out)
        if lo <= d <= hi:
            return text, d, speed
        speech = max(0.3, d - LEAD - TAIL)
        want = (lo + hi) / 2 - LEAD - TAIL
        speed = int(max(80, min(400, round(speed * speech / want))))
    raise SystemExit("make-audio: %s %ss: could not fit %.1f s into [%.1f, %.1f]" % (lang, target, d, lo, hi))


def main():
    ap = argparse.ArgumentParser()
    cache = os.environ.get("ORVANTA_CACHE", os.path.expanduser("~/.cache/orvanta"))
    ap.add_argument("--out", default=os.path.join(cache, "bench-audio"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    manifest_path = os.path.join(args.out, "manifest.json")
    old = {}
    if os.path.exists(manifest_path):
        with open(manifest_path) as f:
            old = {c["id"]: c for c in json.load(f)["clips"]}

    clips = []
    for lang in LANGS:
        for target in TARGETS:
            cid = "%s-%03d" % (lang, target)
            path = os.path.join(args.out, cid + ".wav")
            key = hashlib.sha256((RECIPE + lang + str(target) + pick_text(lang, target)).encode()).hexdigest()[:16]
            prev = old.get(cid)
            lo, hi = bounds(target)
            if prev and prev.get("key") == key and os.path.exists(path) and lo <= prev["seconds"] <= hi:
                clips.append(prev)
                continue
            text, d, speed = make_clip(lang, target, path)
            clips.append({"id": cid, "lang": lang, "target": target, "seconds": round(d, 3),
                          "speed": speed, "path": path, "reference": text, "key": key})
            print("make-audio: %s %.2f s (speed %d)" % (cid, d, speed), flush=True)
    for name, effect in (("silence-005", []), ("noise-005", ["synth", "5", "whitenoise", "vol", "0.003"])):
        path = os.path.join(args.out, name + ".wav")
        if not os.path.exists(path):
            cmd = ["sox", "-n", "-r", "16000", "-c", "1", "-b", "16", path]
            cmd += effect if effect else ["trim", "0", "5"]
            subprocess.run(cmd, check=True)
        clips.append({"id": name, "lang": None, "target": 5, "seconds": duration(path), "path": path,
                      "reference": "", "key": RECIPE})
    with open(manifest_path + ".%d" % os.getpid(), "w") as f:
        json.dump({"recipe": RECIPE, "clips": clips}, f, ensure_ascii=False, indent=1)
    os.replace(manifest_path + ".%d" % os.getpid(), manifest_path)
    print("make-audio: %d clips in %s" % (len(clips), args.out))


if __name__ == "__main__":
    main()
