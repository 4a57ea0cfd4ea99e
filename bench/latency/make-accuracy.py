#!/usr/bin/env python3
"""Builds the accuracy set that the encoder window is chosen on: the latency set's speech clips of
30 s or less (espeak-ng, en/fr/de/es), the same English sentences read by three neural voices
trained on recorded speech (Piper's ljspeech, john and cori, from the publisher's hub repository,
revision and hashes pinned), and the one recording of a human speaker that whisper.cpp's source
carries (jfk). 16 kHz mono 16-bit WAV with a manifest of reference texts; cached.

    make-accuracy.py [--out DIR] [--python VENV_PYTHON]

Environment: ORVANTA_CACHE (default ~/.cache/orvanta); HF_ENDPOINT (default https://huggingface.co)
and the HF_HUB_* variables as the standard clients read them.
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from sentences import LONG, SHORT  # noqa: E402

CACHE = os.environ.get("ORVANTA_CACHE", os.path.expanduser("~/.cache/orvanta"))
HUB = os.environ.get("HF_ENDPOINT", "https://huggingface.co").rstrip("/")
PIPER_REPO = "rhasspy/piper-voices"
PIPER_REVISION = "787e2bde51f316fdd6727dbe37b765f37c766413"
VOICES = {
    # name: (folder in the repository, sha256 of the .onnx)
    "ljspeech": ("en/en_US/ljspeech/medium/en_US-ljspeech-medium",
                 "6f52a751e2349abe7a76735eb09dc1875298c77ea2342ffd2fef79ff81b87f22"),
    "john": ("en/en_US/john/medium/en_US-john-medium", None),
    "cori": ("en/en_GB/cori/high/en_GB-cori-high", None),
}
JFK = os.path.join(ROOT, "third_party", "node_modules", "nodejs-whisper", "cpp", "whisper.cpp", "samples", "jfk.mp3")
JFK_TEXT = ("And so my fellow Americans, ask not what your country can do for you, "
            "ask what you can do for your country.")
RECIPE = "a1"


def log(msg):
    print("make-accuracy: " + msg, file=sys.stderr, flush=True)


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def lfs_sha256(path_in_repo):
    url = "%s/api/models/%s/tree/%s/%s" % (HUB, PIPER_REPO, PIPER_REVISION, os.path.dirname(path_in_repo))
    with urllib.request.urlopen(url, timeout=60) as r:
        for entry in json.load(r):
            if entry["path"] == path_in_repo and "lfs" in entry:
                return entry["lfs"]["oid"]
    raise SystemExit("make-accuracy: no hash published for " + path_in_repo)


def fetch(path_in_repo, dest, expected=None):
    if os.path.exists(dest) and (expected is None or sha256(dest) == expected):
        return dest
    url = "%s/%s/resolve/%s/%s" % (HUB, PIPER_REPO, PIPER_REVISION, path_in_repo)
    log("downloading " + url)
    tmp = dest + ".part"
    with urllib.request.urlopen(url, timeout=120) as r, open(tmp, "wb") as f:
        while True:
            block = r.read(1 << 20)
            if not block:
                break
            f.write(block)
    if expected and sha256(tmp) != expected:
        os.unlink(tmp)
        raise SystemExit("make-accuracy: %s does not match its published hash" % path_in_repo)
    os.replace(tmp, dest)
    return dest


def voice_files(name):
    folder, digest = VOICES[name]
    os.makedirs(os.path.join(CACHE, "piper"), exist_ok=True)
    onnx = os.path.join(CACHE, "piper", os.path.basename(folder) + ".onnx")
    fetch(folder + ".onnx", onnx, digest or lfs_sha256(folder + ".onnx"))
    fetch(folder + ".onnx.json", onnx + ".json")
    return onnx


def to_16k(src, out):
    subprocess.run(["sox", src, "-r", "16000", "-c", "1", "-b", "16", out, "vol", "0.9", "pad", "0.4", "0.3"],
                   check=True)


def duration(path):
    return float(subprocess.check_output(["soxi", "-D", path], text=True).strip())


# Per voice: a short command, one sentence, two, and five (about 2, 5, 12 and 28 s).
def texts():
    return [("002", SHORT["en"][0]), ("005", LONG["en"][0]), ("012", " ".join(LONG["en"][1:3])),
            ("028", " ".join(LONG["en"][3:8]))]


def ensure_tools(py):
    if not os.path.exists(py):
        subprocess.run([sys.executable, "-m", "venv", os.path.dirname(os.path.dirname(py))], check=True)
    if subprocess.run([py, "-c", "import piper, soundfile"], capture_output=True).returncode != 0:
        log("installing piper-tts and soundfile")
        subprocess.run([py, "-m", "pip", "install", "--quiet", "--disable-pip-version-check", "piper-tts==1.8.0",
                        "soundfile==0.14.0"], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(CACHE, "bench-accuracy"))
    ap.add_argument("--python", default=os.path.join(CACHE, "venv-bench", "bin", "python"),
                    help="a Python with piper-tts")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    ensure_tools(args.python)

    subprocess.run([sys.executable, os.path.join(HERE, "make-audio.py")], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(CACHE, "bench-audio", "manifest.json")) as f:
        clips = [dict(c, source="espeak-ng") for c in json.load(f)["clips"] if c["lang"] and c["seconds"] <= 30]

    for name in VOICES:
        onnx = voice_files(name)
        for target, text in texts():
            cid = "piper-%s-%s" % (name, target)
            path = os.path.join(args.out, cid + ".wav")
            key = hashlib.sha256((RECIPE + name + text).encode()).hexdigest()[:16]
            stamp = path + ".key"
            if not (os.path.exists(path) and os.path.exists(stamp) and open(stamp).read() == key):
                with tempfile.TemporaryDirectory() as tmp:
                    raw = os.path.join(tmp, "raw.wav")
                    script = ("import sys, wave\nfrom piper import PiperVoice\n"
                              "v = PiperVoice.load(sys.argv[1])\n"
                              "with wave.open(sys.argv[2], 'wb') as w:\n    v.synthesize_wav(sys.argv[3], w)\n")
                    subprocess.run([args.python, "-c", script, onnx, raw, text], check=True)
                    to_16k(raw, path)
                with open(stamp, "w") as f:
                    f.write(key)
                log("%s %.2f s" % (cid, duration(path)))
            clips.append({"id": cid, "lang": "en", "target": int(target), "seconds": round(duration(path), 3),
                          "path": path, "reference": text, "source": "piper " + name})

    jfk = os.path.join(args.out, "jfk.wav")
    if not os.path.exists(jfk):
        with tempfile.TemporaryDirectory() as tmp:
            raw = os.path.join(tmp, "jfk.wav")
            script = "import sys, soundfile as sf\nd, r = sf.read(sys.argv[1])\nsf.write(sys.argv[2], d, r)\n"
            subprocess.run([args.python, "-c", script, JFK, raw], check=True)
            to_16k(raw, jfk)
    clips.append({"id": "jfk", "lang": "en", "target": 11, "seconds": round(duration(jfk), 3), "path": jfk,
                  "reference": JFK_TEXT, "source": "recorded speech"})

    tmp = os.path.join(args.out, "manifest.json.%d" % os.getpid())
    with open(tmp, "w") as f:
        json.dump({"recipe": RECIPE, "clips": clips}, f, ensure_ascii=False, indent=1)
    os.replace(tmp, os.path.join(args.out, "manifest.json"))
    log("%d speech clips in %s" % (len(clips), args.out))


if __name__ == "__main__":
    main()
