#!/usr/bin/env bash
# The real program in a fresh XDG home, driven like a user under the services of scripts/test:
#   scripts/test --run tools/tour/desktop-tour.sh [OUT]
# guide clicked through (French added), a French sentence dictated through the pipe microphone,
# the panel opened and Ctrl+C, the clipboard printed, the tray window, settings, Quit. Screenshots
# of the whole screen go to OUT (default /tmp/orvanta-tour); the clicks assume the 1920x1080 screen
# of scripts/test. The speech model is the cached base model installed as "small".
set -u
cd "$(dirname "$0")/../.."
TOUR=${1:-/tmp/orvanta-tour}
rm -rf "$TOUR"; mkdir -p "$TOUR/shots"
export XDG_CONFIG_HOME=$TOUR/home/config XDG_DATA_HOME=$TOUR/home/data XDG_CACHE_HOME=$TOUR/home/cache
export QT_QPA_PLATFORM=xcb ORVANTA_SHORTCUTS=x11 QT_LOGGING_RULES="com.orvanta.app.*.debug=true"
shot() { sleep "${2:-0.8}"; import -window root "$TOUR/shots/$1.png"; echo "shot $1"; }
waitlog() { for _ in $(seq "${2:-100}"); do grep -q "$1" "$TOUR/app.log" && return 0; sleep 0.2; done; echo "TIMEOUT waiting for $1"; return 1; }
build/src/orvanta models import small ~/.cache/orvanta/models/ggml-small-q5_0.bin --select 2>&1 | tail -1
build/src/orvanta >"$TOUR/app.log" 2>&1 &
APP=$!
waitlog "Démarrage terminé"
shot 01-welcome 1.5
xdotool key Return; sleep 0.5
xdotool key Return; sleep 0.5
xdotool mousemove 1200 475 click 1; shot 03-languages
xdotool key Return; sleep 0.5
xdotool key Return; shot 05-tryit
espeak-ng -v fr -s 150 -w "$TOUR"/clip.wav "Il faut rappeler le plombier demain matin pour la fuite de la cuisine."
sox "$TOUR"/clip.wav -r 48000 -c 2 -b 16 -e signed-integer -t raw "$TOUR"/clip.raw
xdotool keydown ctrl+alt+s
waitlog "Dictée démarrée"
sleep 0.5
cp "$TOUR"/clip.raw $ORVANTA_TEST_MIC_QUEUE/clip.tmp && mv $ORVANTA_TEST_MIC_QUEUE/clip.tmp $ORVANTA_TEST_MIC_QUEUE/clip.raw
shot 06-recording 2
for _ in $(seq 100); do [ -e $ORVANTA_TEST_MIC_QUEUE/clip.done ] && break; sleep 0.2; done
sleep 0.4
xdotool keyup s; xdotool keyup ctrl alt
shot 07-processing 0.3
waitlog "Note ajoutée" 300
shot 08-tryit-note 0.5
xdotool key Return; sleep 0.8   # Done
grep -q "^onboardingCompleted=true" $XDG_CONFIG_HOME/Orvanta/Orvanta.conf && echo "guide completed stored"
xdotool keydown ctrl+alt+v; sleep 0.1; xdotool keyup v; xdotool keyup ctrl alt
shot 09-panel 1
xdotool key ctrl+c
shot 10-copied 0.5
echo "clipboard: $(xclip -o -selection clipboard)"
build/src/orvanta >/dev/null 2>&1   # a second launch shows the tray window
shot 11-tray 1
xdotool mousemove 1309 284 click 1
shot 12-settings 1.5
xdotool mousemove 1079 301 click 1
shot 13-settings-dictation 1.5
xdotool mousemove 1200 475
build/src/orvanta >/dev/null 2>&1
sleep 1
import -window root "$TOUR/shots/14-tray-settings.png"
xdotool mousemove 1341 284 click 1   # Quit
wait $APP; echo "exit code $?"
