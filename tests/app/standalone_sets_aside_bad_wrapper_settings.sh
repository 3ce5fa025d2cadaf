#!/usr/bin/env bash
# The framework's standalone wrapper reads its own settings file before the program starts;
# one nested 30,000 deep used to crash every start. The application must move it to the
# Trash whole, then start and quit as usual.
set -u
app="$1"
here="$(cd "$(dirname "$0")" && pwd)"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config"
settings="$home/.config/Korvel ZQR Mivo.settings"
python3 -c '
import sys
depth = 30000
sys.stdout.write("<?xml version=\"1.0\"?><PROPERTIES>" + "<a>" * depth + "</a>" * depth + "</PROPERTIES>")
' >"$settings"
original_sum=$(sha256sum <"$settings")

MIVO_APP_HOME="$home" MIVO_APP_SECONDS="${MIVO_APP_SECONDS:-5}" "$here/standalone_stays_up.sh" "$app" || exit 1

trashed="$home/.local/share/Trash/files/Korvel ZQR Mivo.settings"
if [ ! -f "$trashed" ] || [ "$(sha256sum <"$trashed")" != "$original_sum" ]; then
    echo "the refused wrapper settings file is not in the Trash whole" >&2
    exit 1
fi
if [ ! -f "$home/.local/share/Trash/info/Korvel ZQR Mivo.settings.trashinfo" ]; then
    echo "no Trash record for the wrapper settings file" >&2
    exit 1
fi
echo "the refused wrapper settings file went to the Trash and the application ran"
