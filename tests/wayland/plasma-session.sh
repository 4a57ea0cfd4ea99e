#!/bin/sh
# usage: dbus-run-session -- sh plasma-session.sh TEST [ARGS...]
# Runs TEST inside a headless Plasma Wayland session of its own: kwin_wayland --virtual with
# XWayland and its built-in kglobalaccel, the real xdg-desktop-portal and xdg-desktop-portal-kde
# activated from this private bus, and fakekey allowed to use KWin's fake-input protocol.
# Exits 77 (ctest's skip) with the reason when that session cannot be had here.
set -u
skip() { echo "SKIP: $*" >&2; exit 77; }

[ -n "${ORVANTA_FAKEKEY_MISSING:-}" ] && skip "fakekey was not built: $ORVANTA_FAKEKEY_MISSING"
[ -x "${ORVANTA_FAKEKEY:-}" ] || skip "no fakekey program (ORVANTA_FAKEKEY)"
for tool in kwin_wayland Xwayland kbuildsycoca5 gdbus dbus-update-activation-environment wl-paste xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup installs it)"
done
for portal in /usr/libexec/xdg-desktop-portal /usr/lib/*/libexec/xdg-desktop-portal-kde; do
    [ -x "$portal" ] || skip "$portal is not installed (scripts/setup installs it)"
done
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || skip "not run under dbus-run-session"

# The speech model the other end-to-end tests use, found before HOME moves.
export ORVANTA_TEST_WHISPER_MODEL="${ORVANTA_TEST_WHISPER_MODEL:-$HOME/.cache/orvanta/models/ggml-small-q5_0.bin}"

W=$(mktemp -d /tmp/orvanta-wayland.XXXXXX)
export ORVANTA_WAYLAND_DIR="$W"
export HOME="$W/home" XDG_RUNTIME_DIR="$W/run" XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland
export WAYLAND_DISPLAY=wayland-orvanta
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
unset DISPLAY
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$W/bin" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

KWIN=""
cleanup() {
    rc=$?
    if [ -n "$KWIN" ]; then kill "$KWIN" 2>/dev/null; wait "$KWIN" 2>/dev/null; fi
    if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] && [ -f "$W/kwin.log" ]; then
        echo "--- kwin.log (last lines)" >&2; tail -n 30 "$W/kwin.log" >&2
    fi
    # The document portal mounts a FUSE folder in the runtime folder.
    fusermount -uz "$XDG_RUNTIME_DIR/doc" 2>/dev/null
    rm -rf "$W"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# XWayland's socket folder; KWin does not make it.
if [ ! -d /tmp/.X11-unix ]; then
    mkdir -p /tmp/.X11-unix 2>/dev/null && chmod 1777 /tmp/.X11-unix 2>/dev/null ||
        skip "/tmp/.X11-unix is missing and cannot be made, so XWayland cannot start"
fi
# kwin_wayland carries the file capability cap_sys_resource; where the container's bounding set
# lacks it, exec fails. A copy has no extended attributes.
cp /usr/bin/kwin_wayland "$W/bin/kwin_wayland" || skip "cannot copy kwin_wayland"
# KWin offers fake_input only to executables named by X-KDE-Wayland-Interfaces (via ksycoca).
printf '[Desktop Entry]\nType=Application\nName=fakekey\nNoDisplay=true\nExec=%s\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n' \
    "$ORVANTA_FAKEKEY" > "$XDG_DATA_HOME/applications/orvanta-fakekey.desktop"
kbuildsycoca5 >/dev/null 2>&1
# Keys only from fakekey: no repeat of its own would be any different from Plasma's default.
setsid "$W/bin/kwin_wayland" --virtual --xwayland --no-lockscreen --socket "$WAYLAND_DISPLAY" \
    --width 1024 --height 768 >"$W/kwin.log" 2>&1 &
KWIN=$!
# KWin 5.27 hosts kglobalaccel itself: its name on the bus means the compositor is up.
if ! gdbus wait --session --timeout 60 org.kde.kglobalaccel >/dev/null 2>&1; then
    tail -n 20 "$W/kwin.log" >&2
    skip "kwin_wayland --virtual did not start (its log is above)"
fi
DISPLAY=""
for _ in $(seq 150); do
    DISPLAY=$(ps -o args= --ppid "$KWIN" | sed -n 's/^[^ ]*Xwayland \(:[0-9]*\).*/\1/p')
    [ -n "$DISPLAY" ] && [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
    DISPLAY=""
    sleep 0.2
done
[ -n "$DISPLAY" ] || skip "KWin started no XWayland"
export DISPLAY
# The portals are activated from this bus and inherit its environment; the KDE one is a Qt 5
# program that must run on Wayland.
dbus-update-activation-environment HOME XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP XDG_SESSION_TYPE WAYLAND_DISPLAY \
    DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME QT_QPA_PLATFORM=wayland

# The test itself is a native Wayland client: the window the user types in.
QT_QPA_PLATFORM=wayland "$@"
