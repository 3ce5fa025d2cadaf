# Sourced by the application tests. Points the update check of the application started in
# the given home at a loopback port where nothing listens, so no test ever reaches an
# outside host and the check's request fails at once (a request still waiting when the test
# quits the application would outlive it).
point_update_check_at_closed_port() {
    local config="$1/.local/share/KorvelZQRMivo/Config"
    local port
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
    mkdir -p "$config"
    [ -e "$config/update-check-url.txt" ] ||
        printf 'http://127.0.0.1:%s/manifest.json\n' "$port" >"$config/update-check-url.txt"
}
