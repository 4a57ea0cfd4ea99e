#!/bin/sh
# Runs one test against PipeWire's PulseAudio server instead of the shared PulseAudio daemon of
# scripts/test: pipewire, wireplumber and pipewire-pulse in a runtime folder of their own, with the
# same devices: a pipe-fed "mic" (the default input, fed by mic_feeder.py), a "tone" (440 Hz, fed
# here) and a null sink "out". Every daemon started here is stopped by its process id.
#   with-pipewire.sh COMMAND ARGS...
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for tool in pipewire wireplumber pipewire-pulse pactl; do
    command -v "$tool" >/dev/null 2>&1 || { echo "with-pipewire: $tool is not installed"; exit 77; }
done
run=$(mktemp -d /tmp/orvanta-pipewire.XXXXXX)
chmod 700 "$run"
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    for p in $pids; do wait "$p" 2>/dev/null || true; done
    rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The daemons get a bus of their own: the shared PulseAudio daemon holds its names on the session
# bus, and other tests use it.
daemon() {
    name=$1
    shift
    env -u PULSE_RUNTIME_PATH -u PULSE_SERVER XDG_RUNTIME_DIR="$run" DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus" \
        "$@" >"$run/$name.log" 2>&1 &
    pids="$pids $!"
}
wait_for() {
    i=0
    while [ ! -e "$1" ]; do
        i=$((i + 1))
        [ $i -lt 200 ] || { echo "with-pipewire: $1 never appeared"; cat "$run"/*.log; exit 1; }
        sleep 0.05
    done
}
dbus-daemon --session --nofork --address="unix:path=$run/bus" >"$run/dbus.log" 2>&1 &
pids="$pids $!"
wait_for "$run/bus"
daemon pipewire pipewire
wait_for "$run/pipewire-0"
daemon wireplumber wireplumber
daemon pipewire-pulse pipewire-pulse
wait_for "$run/pulse/native"
export PULSE_SERVER="unix:$run/pulse/native"
unset PULSE_RUNTIME_PATH
i=0
until pactl info >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -lt 200 ] || { echo "with-pipewire: the PulseAudio server does not answer"; exit 1; }
    sleep 0.05
done
pactl load-module module-null-sink sink_name=out >/dev/null
pactl load-module module-pipe-source source_name=mic file="$run/mic.fifo" format=s16le rate=48000 channels=2 >/dev/null
pactl load-module module-pipe-source source_name=tone file="$run/tone.fifo" format=s16le rate=48000 channels=2 >/dev/null
pactl set-default-source mic

export ORVANTA_TEST_MIC_FIFO="$run/mic.fifo"
export ORVANTA_TEST_MIC_QUEUE="$run/mic-queue"
/usr/bin/python3 "$here/mic_feeder.py" "$ORVANTA_TEST_MIC_FIFO" "$ORVANTA_TEST_MIC_QUEUE" >"$run/mic-feeder.log" 2>&1 &
pids="$pids $!"
# The tone: 440 Hz at half scale, written in real time (one second holds whole periods).
/usr/bin/python3 - "$run/tone.fifo" >"$run/tone-feeder.log" 2>&1 <<'PY' &
import math, os, struct, sys, time
frames = [int(16383 * math.sin(2 * math.pi * 440 * i / 48000)) for i in range(48000)]
second = b"".join(struct.pack("<hh", v, v) for v in frames)
for _ in range(100):
    if os.path.exists(sys.argv[1]):
        break
    time.sleep(0.05)
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NONBLOCK)
chunk, offset, deadline = 1920, 0, time.monotonic()
while True:
    try:
        os.write(fd, second[offset:offset + chunk])
    except BlockingIOError:
        pass
    offset = (offset + chunk) % len(second)
    deadline += 0.01
    time.sleep(max(0, deadline - time.monotonic()))
PY
pids="$pids $!"

status=0
"$@" || status=$?
exit $status
