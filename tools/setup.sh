#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine needs to build and test the suite.
# Idempotent: packages already present are skipped. Runs as root with no input.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

packages=(mingw-w64 g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xauth
          imagemagick python3-pil cmake googletest libgtest-dev ninja-build
          clang libclang-rt-14-dev)

sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: every package is already installed"
    exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: adding the i386 architecture (for wine32)"
    sudo_ dpkg --add-architecture i386
fi
echo "setup: updating the package lists"
sudo_ apt-get update -qq
echo "setup: installing ${missing[*]}"
sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
