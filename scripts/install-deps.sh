#!/usr/bin/env bash
# Installs, with apt-get, whatever the build needs and the machine lacks. Fast when
# everything is already there. Run as root (or through sudo) on Debian 12.
set -euo pipefail

profile="${1:-app}" # app: build and run the application; tests: also the test tools

packages=(
    cmake ninja-build pkg-config g++ ccache
    juce-modules-source
    libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl-dev
    libpng-dev libjpeg-dev libflac-dev libvorbis-dev libogg-dev zlib1g-dev
)
if [ "$profile" = tests ]; then
    packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth jackd2 clang-22 libclang-rt-22-dev python3 clang-format xdotool imagemagick)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
