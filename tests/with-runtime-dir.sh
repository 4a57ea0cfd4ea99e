#!/bin/sh
# Gives each test a private XDG_RUNTIME_DIR (mode 0700), so that the single-instance socket of an
# application started by one test is never found by the command line of another.
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR" && exec "$@"
