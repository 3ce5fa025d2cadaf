# Sourced by the application tests that run the standalone on JACK's dummy back end, which
# needs no sound card. start_on_jack prepares the run (a fresh home, a JACK server of its
# own, clean-up on exit); fail ends the test with the tails of the application's and the
# server's logs.
. "$(dirname "${BASH_SOURCE[0]}")/offline_home.sh"

client="Korvel ZQR Mivo"
rate=48000
period=1024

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

# Usage: start_on_jack NAME SECONDS [TOOL...]
# Checks for the X display and the tools (JACK's and the given ones). Makes a fresh $home
# whose update check goes nowhere and whose wrapper settings choose JACK, and starts a JACK
# server of this run's own, named after NAME, so that parallel runs never meet; should the
# script be killed before it can stop the server, the server ends itself after SECONDS.
# Exports the server's name for the application. The script sets app_pid once it starts
# the application.
start_on_jack() {
    local name="$1" lifetime="$2" tool
    shift 2
    if [ -z "${DISPLAY:-}" ]; then
        echo "no X display: run the tests through the project's test script" >&2
        exit 1
    fi
    for tool in jackd jack_wait jack_lsp "$@"; do
        command -v "$tool" >/dev/null ||
            { echo "$tool is missing: scripts/install-deps.sh tests installs it" >&2; exit 1; }
    done

    home=$(mktemp -d)
    point_update_check_at_closed_port "$home"
    jack_server="$name-$$-$RANDOM"
    jackd_pid=""
    app_pid=""
    trap stop_on_jack EXIT

    export JACK_DEFAULT_SERVER="$jack_server"
    export JACK_NO_START_SERVER=1
    timeout "$lifetime" jackd --no-realtime -n "$jack_server" -d dummy -r "$rate" -p "$period" \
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
}

# On exit: the application killed, the server stopped, and what they leave removed. A JACK
# client that did not close leaves its semaphore file in /dev/shm, named after the server
# and the client: only this run's server's files go, as parallel runs have their own.
stop_on_jack() {
    if [ -n "$app_pid" ]; then
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    [ -n "$jackd_pid" ] && kill "$jackd_pid" 2>/dev/null && wait "$jackd_pid" 2>/dev/null
    rm -f /dev/shm/jack_sem.*_"$jack_server"_*
    rm -rf "$home"
}
