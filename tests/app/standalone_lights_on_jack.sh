#!/usr/bin/env bash
# Runs the standalone application on JACK's dummy back end with the factory preset "Basic
# Beat" (hi-hat on every beat), starts its clock with the space key and looks at the window
# at least 60 times (up to 240 on a slow machine, until the LED was seen lit and dark). With the beat monitor on, the hi-hat's pattern LED must be lit in some frames and
# dark in others. With "beat_monitor" 0 in the program's settings file, every activity dot
# must keep the Background colour in every frame.
# Usage: standalone_lights_on_jack.sh APP on|off
set -u
app="$1"
monitor="${2:-on}"
frames=60
most_frames=240

# Editor coordinates at the default size; the framework's border and title bar put the
# editor at (4, 30) in the window.
editor_x=4
editor_y=30
led_hh="992 433"
# The centres of the 24 activity dots: map hit, chaos hit, blend out, euclid hit and euclid
# start on the upper rows, pre gate, post gate and velocity on the lower rows.
dots=""
for y in 113 171 229; do
    for x in 378 450 522 658 738; do dots="$dots $x,$y"; done
done
for y in 317 375 433; do
    for x in 162 450 522; do dots="$dots $x,$y"; done
done
background="#101010"

. "$(dirname "$0")/jack_home.sh"
start_on_jack mivo-lights 120 xdotool import xwininfo

beat_monitor=1
[ "$monitor" = off ] && beat_monitor=0
cat >"$home/.local/share/KorvelZQRMivo/KorvelZQRMivo.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="last_preset_name" val="Basic Beat"/>
  <VALUE name="last_preset_category" val="[Factory] Simple"/>
  <VALUE name="beat_monitor" val="$beat_monitor"/>
</PROPERTIES>
EOF

HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$app" >"$home/console.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 1 300); do
    window=$(xwininfo -root -tree 2>/dev/null | grep '"Korvel ZQR Mivo"' | grep '1058x501' | awk '{print $1}' | head -n 1)
    [ -n "$window" ] && jack_lsp -c 2>/dev/null | grep -q "^$client:out_1\$" && break
    kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
    sleep 0.1
done
[ -n "$window" ] || fail "no window of 1058x501 named \"$client\" appeared"

# The editor must have painted before it is clicked: on a busy machine the first showing
# takes seconds.
painted=""
for _ in $(seq 1 300); do
    if import -window "$window" -depth 8 "$home/first.png" 2>/dev/null; then
        painted=$(convert "$home/first.png" -format "%[hex:p{$((5 + editor_x)),$((460 + editor_y))}]" info:)
        [ "#$painted" = "$background" ] && break
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the application ended early"
    sleep 0.1
done
[ "#$painted" = "$background" ] || fail "the editor never painted its background (last seen #$painted)"

# Without a window manager nothing gives the window's content the keyboard focus: a click
# on an empty spot of the editor (between the rows of knobs) hands it to the editor, and
# space then starts the clock.
sleep 0.5
xdotool mousemove --window "$window" $((560 + editor_x)) $((270 + editor_y)) click 1
sleep 0.3
xdotool key space
sleep 0.5

# One capture per frame; every pixel looked at is read from it in one go.
format="%[hex:p{$(($(echo $led_hh | cut -d' ' -f1) + editor_x)),$(($(echo $led_hh | cut -d' ' -f2) + editor_y))}]"
if [ "$monitor" = off ]; then
    for dot in $dots; do
        format="$format %[hex:p{$((${dot%,*} + editor_x)),$((${dot#*,} + editor_y))}]"
    done
fi
expected_background=$(echo "$background" | tr -d '#' | tr 'a-f' 'A-F')

lit=0
dark=0
seen=0
shot="$home/frame.png"
for frame in $(seq 1 "$most_frames"); do
    if [ "$frame" -gt "$frames" ] && [ "$lit" -gt 0 ] && { [ "$monitor" = off ] || [ "$dark" -gt 0 ]; }; then
        break
    fi
    seen=$frame
    import -window "$window" -depth 8 "$shot" 2>/dev/null || fail "could not capture frame $frame"
    set -- $(convert "$shot" -format "$format" info:)
    if [ "$1" = "$expected_background" ]; then
        dark=$((dark + 1))
    else
        lit=$((lit + 1))
    fi
    shift
    index=0
    for colour in "$@"; do
        index=$((index + 1))
        [ "$colour" = "$expected_background" ] ||
            fail "frame $frame: activity dot $index ($(echo $dots | cut -d' ' -f$index)) shows #$colour with the beat monitor off"
    done
done
kill -0 "$app_pid" 2>/dev/null || fail "the application ended while it was watched"

kill -INT "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""

echo "hi-hat LED lit in $lit and dark in $dark of $seen frames (beat monitor $monitor)"
[ "$lit" -gt 0 ] || fail "the hi-hat LED never lit: did the clock start?"
[ "$dark" -gt 0 ] || fail "the hi-hat LED never went dark"
