#!/usr/bin/env bash
# Runs the standalone application on JACK's dummy back end with the factory preset "Basic
# Beat" (hi-hat on every beat), starts its clock with the space key and looks at the window
# 60 times. With the beat monitor on, the hi-hat's pattern LED must be lit in some frames and
# dark in others. With "beat_monitor" 0 in the program's settings file, every activity dot
# must keep the Background colour in every frame.
# Usage: standalone_lights_on_jack.sh APP on|off
set -u
app="$1"
monitor="${2:-on}"
client="Korvel ZQR Mivo"
rate=48000
period=1024
frames=60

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

fail() {
    echo "$1" >&2
    for file in "$home/console.log" "$home/jackd.log"; do
        if [ -s "$file" ]; then
            echo "--- $(basename "$file")" >&2
            tail -n 40 "$file" >&2
        fi
    done
    exit 1
}

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run the tests through the project's test script" >&2
    exit 1
fi
for tool in jackd jack_wait xdotool import xwininfo; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing: scripts/install-deps.sh tests installs it" >&2; exit 1; }
done

home=$(mktemp -d)
. "$(dirname "$0")/offline_home.sh"
point_update_check_at_closed_port "$home"
jackd_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$jackd_pid" ] && kill "$jackd_pid" 2>/dev/null && wait "$jackd_pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

export JACK_DEFAULT_SERVER="mivo-lights-$$-$RANDOM"
export JACK_NO_START_SERVER=1
timeout 120 jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r "$rate" -p "$period" \
    >"$home/jackd.log" 2>&1 &
jackd_pid=$!
jack_wait -w -t 10 >/dev/null 2>&1 || fail "the JACK server did not start"

mkdir -p "$home/.config"
cat >"$home/.config/$client.settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""/>
  </VALUE>
</PROPERTIES>
EOF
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

# The editor takes the keyboard focus 1.2 s after it opens; space then starts the clock.
sleep 2
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --window "$window" space 2>/dev/null
xdotool key space
sleep 0.5

pixel_at() { # window-relative x y -> #rrggbb
    import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'A-F' 'a-f'
}

lit=0
dark=0
set -- $led_hh
led_x=$(($1 + editor_x))
led_y=$(($2 + editor_y))
for frame in $(seq 1 "$frames"); do
    if [ "$monitor" = off ]; then
        shot="$home/frame.png"
        import -window "$window" -depth 8 "$shot" 2>/dev/null || fail "could not capture frame $frame"
        for dot in $dots; do
            x=$((${dot%,*} + editor_x))
            y=$((${dot#*,} + editor_y))
            colour=$(convert "$shot" -crop "1x1+$x+$y" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 |
                tr 'A-F' 'a-f')
            [ "$colour" = "$background" ] ||
                fail "frame $frame: the activity dot at $dot shows $colour with the beat monitor off"
        done
    fi
    colour=$(pixel_at "$led_x" "$led_y")
    if [ "$colour" = "$background" ]; then
        dark=$((dark + 1))
    else
        lit=$((lit + 1))
    fi
done
kill -0 "$app_pid" 2>/dev/null || fail "the application ended while it was watched"

echo "hi-hat LED lit in $lit and dark in $dark of $frames frames (beat monitor $monitor)"
[ "$lit" -gt 0 ] || fail "the hi-hat LED never lit: did the clock start?"
[ "$dark" -gt 0 ] || fail "the hi-hat LED never went dark"
