#!/usr/bin/env python3
"""Keeps the test microphone's FIFO fed in real time.

A pipe source only delivers what is written into it, so without a writer the microphone stalls and
recordings stay empty. This feeder writes 10 ms of 48 kHz stereo s16le every 10 ms: silence, or
the next clip queued by a test.

Queue protocol (directory $ORVANTA_TEST_MIC_QUEUE): a test writes a clip elsewhere, then renames
it into the queue as NAME.raw (rename is atomic). Clips play in name order; the feeder removes
NAME.raw when it starts one and creates NAME.done when its last frame has been written.

Writes are 1920 bytes, below PIPE_BUF, so each is atomic: frames never split. The FIFO is opened
read-write and non-blocking: no EPIPE while the daemon has it closed, and a full pipe drops a
chunk instead of stalling the clock.
"""
import errno
import os
import sys
import time

CHUNK_FRAMES = 480
CHUNK = CHUNK_FRAMES * 4
PERIOD = CHUNK_FRAMES / 48000.0


def main():
    fifo, queue = sys.argv[1], sys.argv[2]
    os.makedirs(queue, exist_ok=True)
    for _ in range(100):  # the daemon creates the FIFO when it loads the pipe source
        if os.path.exists(fifo):
            break
        time.sleep(0.05)
    fd = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
    silence = bytes(CHUNK)
    clip, offset, clip_name = b"", 0, None
    deadline = time.monotonic()
    ticks = 0
    while True:
        if clip_name is None and ticks % 5 == 0:
            names = sorted(n for n in os.listdir(queue) if n.endswith(".raw"))
            if names:
                path = os.path.join(queue, names[0])
                with open(path, "rb") as f:
                    clip = f.read()
                os.unlink(path)
                clip_name, offset = names[0][:-4], 0
        if clip_name is not None:
            chunk = clip[offset:offset + CHUNK]
            offset += CHUNK
            if len(chunk) < CHUNK:
                chunk += silence[len(chunk):]
        else:
            chunk = silence
        try:
            os.write(fd, chunk)
        except OSError as e:
            if e.errno != errno.EAGAIN:
                raise
        if clip_name is not None and offset >= len(clip):
            open(os.path.join(queue, clip_name + ".done"), "w").close()
            clip_name, clip = None, b""
        ticks += 1
        deadline += PERIOD
        delay = deadline - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        elif delay < -1.0:
            deadline = time.monotonic()  # fell far behind (machine busy): resynchronise


if __name__ == "__main__":
    main()
