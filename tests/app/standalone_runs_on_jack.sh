#!/usr/bin/env bash
# Runs the standalone application on JACK's dummy back end, which needs no sound card, with
# a fresh home whose wrapper settings choose JACK. Passes when, after the wait, the
# application's JACK client is active with its outputs connected, JACK saw it finish its
# cycles, and on SIGINT it quit with status 0, left JACK, kept JACK as its saved device and
# wrote nothing unexpected to the console.
set -u
app="$1"
seconds="${MIVO_APP_SECONDS:-30}"
. "$(dirname "$0")/jack_home.sh"
start_on_jack mivo-test $((seconds + 90))

started=$(date +%s)
HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$app" >"$home/console.log" 2>&1 &
app_pid=$!

connections() { jack_lsp -c 2>/dev/null; }
for _ in $(seq 1 150); do
    connections | grep -q "^$client:out_1\$" && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
connections | grep -q "^$client:out_1\$" || fail "the application never joined the JACK server"

remaining=$((started + seconds - $(date +%s)))
[ "$remaining" -gt 0 ] && sleep "$remaining"

kill -0 "$app_pid" 2>/dev/null || {
    wait "$app_pid"
    status=$?
    app_pid=""
    fail "the application ended early with status $status"
}

# JACK connects ports only while their client is active, and reports each cycle that a
# client did not finish in time: the engine's process error once per cycle, the client's
# name only now and then. Ours is the only client with a callback, so a callback that never
# returned would fail every cycle; a loaded machine may miss a few.
graph=$(connections)
echo "$graph" | grep -A2 "^$client:out_1\$" | grep -q "^   system:playback_1\$" ||
    fail "the application's outputs are not connected: $graph"
cycles=$((seconds * rate / period))
late=$(grep -c "Process error" "$home/jackd.log")
named=$(grep -c "client = $client was not finished" "$home/jackd.log")
[ "$named" -gt "$late" ] && late=$named
[ "$late" -le $((cycles / 10)) ] || fail "the application missed $late of about $cycles JACK cycles"

kill -INT "$app_pid"
for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "the application did not quit within 10 s of being asked"
fi
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the application quit with status $status"

jack_lsp 2>/dev/null | grep -q "^$client:" && fail "the application's ports outlived it"

# The wrapper saves the device in use when it quits; a rate is written only while a
# device is open.
grep -q "deviceType=\"JACK\"" "$home/.config/$client.settings" &&
    grep -q "audioDeviceRate=\"$rate" "$home/.config/$client.settings" ||
    fail "the application did not keep its JACK device: $(cat "$home/.config/$client.settings")"

# Debug builds of JUCE log X atoms that only a window manager defines. Anything else is a
# fault.
unexpected=$(grep -v -E '^ERROR: X returned BadAtom' "$home/console.log" || true)
[ -z "$unexpected" ] || fail "the application wrote to the console: $unexpected"

echo "application ran on JACK for ${seconds}s ($late late cycles of about $cycles)"
