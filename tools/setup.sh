#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine needs to build and test the suite.
# Idempotent: packages already present are skipped. Runs as root with no input.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

# Wine recommends its own fonts (Marlett draws the caption buttons, Tahoma
# and MS Sans Serif the dialogs); installed without recommendations, they
# are named.
packages=(mingw-w64 g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xauth
          fonts-wine
          imagemagick python3-pil cmake googletest libgtest-dev ninja-build
          clang libclang-rt-14-dev
          # what Kivra's network tests run against the driver's core
          iproute2 iputils-ping udhcpc isc-dhcp-client dhcpcd-base
          # what the software update's signature tests sign with
          openssl osslsigncode python3)
# what Kivra's PPP tests boot their peer with: pppd in a small Linux VM
packages+=(qemu-system-x86 busybox-static ppp)

sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: every package is already installed"
else
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "setup: adding the i386 architecture (for wine32)"
        sudo_ dpkg --add-architecture i386
    fi
    echo "setup: updating the package lists"
    sudo_ apt-get update -qq
    echo "setup: installing ${missing[*]}"
    sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's Wine looks for fonts in the prefix and through fontconfig, not in
# the folder where fonts-wine puts its own: fontconfig is told of that folder.
fonts_conf=/etc/fonts/conf.d/60-wine-fonts.conf
if [ ! -f "$fonts_conf" ]; then
    echo "setup: making Wine's own fonts known to fontconfig"
    printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">' \
        '<fontconfig><dir>/usr/share/wine/fonts</dir></fontconfig>' | sudo_ tee "$fonts_conf" >/dev/null
    if command -v fc-cache >/dev/null; then sudo_ fc-cache >/dev/null; fi
fi
echo "setup: done"
