#!/usr/bin/env bash
# Runs a whole dictation and the note commands with every non-loopback connection recorded and
# refused, and fails when anything tried to leave the machine, or when note text reached the log.
# Usage: privacy-test.sh ORVANTA_BINARY CONNECTGUARD_SO
set -euo pipefail
orvanta="$1"
guard="$2"
work="${ORVANTA_TEST_HOME:-$(mktemp -d)}/privacy"
rm -rf "$work"; mkdir -p "$work"
export ORVANTA_NET_LOG="$work/net.log"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
: > "$ORVANTA_NET_LOG"
log="$work/stderr.log"
preload="$guard"
# A sanitized build wants its runtime first in the list of libraries, ahead of the guard.
asan=$(ldd "$orvanta" | awk '/libasan/ { print $3; exit }')
if [ -n "$asan" ]; then preload="$asan:$guard"; fi
run() { LD_PRELOAD="$preload" "$orvanta" "$@" 2>>"$log"; }

# A distinctive sentence: if any of it shows up in the log, note text leaked.
sentence="Remember the turquoise umbrella for Wednesday"
if command -v espeak-ng >/dev/null && command -v sox >/dev/null; then
    espeak-ng -v en -w "$work/raw.wav" "$sentence" 2>/dev/null
    sox "$work/raw.wav" -r 16000 -c 1 "$work/speech.wav"
    model="${ORVANTA_TEST_MODEL:-$HOME/.cache/orvanta/models/ggml-small-q5_0.bin}"
    if [ -f "$model" ]; then
        run models import small "$model" --select >/dev/null
        run transcribe "$work/speech.wav" >"$work/transcribe.out"
        grep -qi wednesday "$work/transcribe.out" || { echo "privacy: the dictation was not transcribed:"; cat "$work/transcribe.out" "$log"; exit 1; }
    else
        echo "privacy: no test model at $model; transcription not exercised"
    fi
fi
run notes --json >/dev/null
run notes show --latest >/dev/null || true

if [ -s "$ORVANTA_NET_LOG" ]; then
    echo "privacy: connections that would have left the machine:"
    cat "$ORVANTA_NET_LOG"
    exit 1
fi
for word in turquoise umbrella Wednesday; do
    if grep -qi "$word" "$log"; then
        echo "privacy: note text appeared in the log:"; grep -i "$word" "$log"; exit 1
    fi
done
echo "privacy: no connection left the machine; no note text in the log"
