#!/usr/bin/env bash
# Starts the standalone application with a fresh home, lets it run, then asks it to quit
# (SIGINT, which JUCE turns into an ordinary quit). Passes when it was still running after
# the wait, quit with status 0, wrote nothing to the console and recorded its start-up
# preset in its settings file. MIVO_APP_HOME names a prepared home to use in place of a
# fresh one (it is left in place for the caller to inspect).
set -u
app="$1"
seconds="${MIVO_APP_SECONDS:-8}"

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run the tests through the project's test script" >&2
    exit 1
fi

if [ -n "${MIVO_APP_HOME:-}" ]; then
    home="$MIVO_APP_HOME"
else
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
fi
log="$home/console.log"
. "$(dirname "$0")/offline_home.sh"
point_update_check_at_closed_port "$home"

HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$app" >"$log" 2>&1 &
pid=$!
sleep "$seconds"

if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the application ended early with status $?" >&2
    cat "$log" >&2
    exit 1
fi

kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "the application did not quit within 10 s of being asked" >&2
    exit 1
fi
wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then
    echo "the application quit with status $status" >&2
    cat "$log" >&2
    exit 1
fi

# Debug builds of JUCE log two facts about this headless machine: X atoms that only a
# window manager defines, and that no JACK server runs. Anything else is a fault.
expected='^(ERROR: X returned BadAtom|Unable to connect to JACK server)'
unexpected=$(grep -v -E "$expected" "$log" || true)
if [ -n "$unexpected" ]; then
    echo "the application wrote to the console:" >&2
    echo "$unexpected" >&2
    exit 1
fi
# The start-up loaded the first preset and recorded it in the program's own settings file,
# which lies in the data folder.
settings="$home/.local/share/KorvelZQRMivo/KorvelZQRMivo.settings"
if ! grep -q 'name="last_preset_name" val="\[Factory\] Init"' "$settings" 2>/dev/null; then
    echo "no start-up preset recorded in $settings" >&2
    exit 1
fi

echo "application stayed up for ${seconds}s"
