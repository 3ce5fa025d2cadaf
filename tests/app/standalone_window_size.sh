#!/usr/bin/env bash
# Starts the standalone application with a fresh home and checks its main window on the X
# display: the framework's own title bar and border around the default editor make it
# 1058 x 501. (The editor's colour and the "Options" button are checked in-process by the
# GUI tests' StandaloneWindow suite.)
set -u
app="$1"

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run the tests through the project's test script" >&2
    exit 1
fi

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
. "$(dirname "$0")/offline_home.sh"
point_update_check_at_closed_port "$home"

HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$app" >"$home/console.log" 2>&1 &
pid=$!

# The window may show briefly at another size before the editor sizes it.
size=""
for _ in $(seq 1 400); do
    geometry=$(xwininfo -root -tree 2>/dev/null | grep '"Korvel ZQR Mivo"' | grep -o '[0-9]\+x[0-9]\++[-0-9]\++[-0-9]\+' | head -n 1)
    size=${geometry%%+*}
    [ "$size" = "1058x501" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

if [ -z "$size" ]; then
    echo "no window named \"Korvel ZQR Mivo\" appeared" >&2
    cat "$home/console.log" >&2
    exit 1
fi
if [ "$size" != "1058x501" ]; then
    echo "the window is $size, expected 1058x501" >&2
    exit 1
fi

kill -INT "$pid"
wait "$pid"
echo "window $size"
