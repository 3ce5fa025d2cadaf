#!/usr/bin/env bash
# Builds the application (optimised) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# ccache (when installed) keys on paths relative to the clone, so any clone reuses the cache.
export CCACHE_BASEDIR="$PWD"

scripts/install-deps.sh app
cmake --preset release
cmake --build --preset release

exec "build/release/KorvelZQRMivo_artefacts/Release/Standalone/Korvel ZQR Mivo" "$@"
