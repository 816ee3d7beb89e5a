#!/usr/bin/env bash
# The PPP client's peer for Kivra's PPP tests: pppd in a small Linux VM. The
# host has no kernel PPP, so pppd runs in qemu on Debian's own kernel, with
# the PPP modules taken from its package (fetched, unpacked, never
# installed), busybox-static as the system and the host's pppd with its
# libraries. Built once into CACHE and reused.
#
#   ppp-peer-vm.sh build CACHE
#   ppp-peer-vm.sh boot CACHE AUTH SOCKET CONSOLE
#
# boot runs qemu in the foreground: AUTH is pap, chap or none (pppd's
# require-pap, require-chap or noauth); the second serial port listens on
# the Unix socket SOCKET; the VM reports to CONSOLE, one "VM ..." line per
# event (blob <md5>, ready, ip-up, ping ok, stats, ip-down); "stats" is the
# last line of pppstats -v: received vjcomp vjunc vjerr vjtoss, then after
# the bar sent vjcomp vjunc vjsrch vjmiss. pppd serves
# 10.64.0.1 and gives 10.64.1.2 with DNS 10.64.0.53 and 10.64.0.54; after
# each link it waits for the next. An HTTP server on 10.64.0.1 serves /blob.
set -euo pipefail
command=${1:?usage: ppp-peer-vm.sh build CACHE | boot CACHE AUTH SOCKET CONSOLE}
cache=${2:?cache folder}

build() {
    if [ -f "$cache/vmlinuz" ] && [ -f "$cache/initrd.gz" ]; then
        return 0
    fi
    for program in apt-get dpkg-deb qemu-system-x86_64 busybox pppd pppstats; do
        command -v "$program" >/dev/null || [ -x "/usr/sbin/$program" ] \
            || { echo "ppp-peer-vm: $program is missing; run tools/setup.sh" >&2; exit 1; }
    done
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/work.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    # The kernel of the current ABI; the cloud flavour has no PPP.
    package=$(apt-cache depends linux-image-amd64 | awk '/Depends: linux-image-/ {print $2; exit}')
    [ -n "$package" ] || { echo "ppp-peer-vm: no linux-image-amd64 in the package lists" >&2; exit 1; }
    (cd "$work" && apt-get download "$package" >/dev/null)
    dpkg-deb --fsys-tarfile "$work"/*.deb | tar -x -C "$work" --wildcards \
        './boot/vmlinuz-*' '*/net/ppp/ppp_generic.ko' '*/net/ppp/ppp_async.ko' '*/net/slip/slhc.ko'

    root=$work/root
    mkdir -p "$root"/{bin,sbin,etc/ppp,lib/modules,proc,sys,dev,tmp,www,run,var/run,var/lock}
    cp /bin/busybox "$root/bin/busybox"
    find "$work/lib" -name '*.ko' -exec cp {} "$root/lib/modules/" \;
    cp /usr/sbin/pppd /usr/sbin/pppstats "$root/sbin/"
    for lib in $(ldd /usr/sbin/pppd /usr/sbin/pppstats | awk '$2 == "=>" {print $3} $1 ~ /^\/.*[^:]$/ {print $1}' | sort -u); do
        mkdir -p "$root$(dirname "$lib")"
        cp -L "$lib" "$root$lib"
    done
    : > "$root/etc/ppp/options"
    # Any peer name with an empty secret: the driver's credentials are empty.
    printf '"" * "" *\n' > "$root/etc/ppp/pap-secrets"
    printf '"" * "" *\n' > "$root/etc/ppp/chap-secrets"
    chmod 600 "$root"/etc/ppp/*-secrets
    echo "root:x:0:0:root:/:/bin/sh" > "$root/etc/passwd"
    echo "root:x:0:" > "$root/etc/group"
    cat > "$root/etc/ppp/ip-up" <<'UP'
#!/bin/sh
# interface tty speed local remote
echo "VM ip-up $1 $4 $5" > /dev/console
(
    for i in $(seq 90); do
        if ping -c 1 -W 1 "$5" > /dev/null 2>&1; then
            echo "VM ping ok $5" > /dev/console
            break
        fi
        sleep 1
    done
) &
UP
    cat > "$root/etc/ppp/ip-down" <<'DOWN'
#!/bin/sh
echo "VM ip-down $1" > /dev/console
DOWN
    cat > "$root/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for m in slhc ppp_generic ppp_async; do insmod /lib/modules/$m.ko; done
ip link set lo up
auth=$(sed -n 's/.*ppp_auth=\([a-z]*\).*/\1/p' /proc/cmdline)
# pppd ends each link after this many seconds when the boot asks it to.
maxconnect=$(sed -n 's/.*ppp_maxconnect=\([1-9][0-9]*\).*/\1/p' /proc/cmdline)
case "$auth" in
pap) require=require-pap ;;
chap) require=require-chap ;;
*) require=noauth ;;
esac
dd if=/dev/urandom of=/www/blob bs=1024 count=64 2> /dev/null
echo "VM blob $(md5sum < /www/blob | cut -d ' ' -f 1)"
httpd -p 80 -h /www
# Compression counters while a link is up, when they change.
(
    last=
    while :; do
        sleep 2
        [ -e /sys/class/net/ppp0 ] || continue
        now=$(pppstats -v ppp0 | tail -n 1)
        [ "$now" != "$last" ] && echo "VM stats $now"
        last=$now
    done
) &
echo "VM ready $require"
pppd /dev/ttyS1 115200 local nodetach persist passive $require 10.64.0.1:10.64.1.2 \
    ms-dns 10.64.0.53 ms-dns 10.64.0.54 noccp nodefaultroute lcp-echo-interval 0 \
    ${maxconnect:+maxconnect $maxconnect} debug logfd 2 2>&1 | sed 's/^/pppd: /'
poweroff -f
INIT
    chmod +x "$root/init" "$root/etc/ppp/ip-up" "$root/etc/ppp/ip-down"
    (cd "$root" && find . | busybox cpio -o -H newc 2>/dev/null) | gzip -1 > "$work/initrd.gz"
    cp "$work"/boot/vmlinuz-* "$work/vmlinuz"
    mv "$work/initrd.gz" "$cache/initrd.gz"
    mv "$work/vmlinuz" "$cache/vmlinuz"
}

boot() {
    # PPP_MAXCONNECT: seconds after which pppd ends each link (0: never).
    local auth=${3:?auth} socket=${4:?socket} console=${5:?console} maxconnect=${PPP_MAXCONNECT:-0}
    build
    # TCG: a KVM boot hung where this was tried.
    exec qemu-system-x86_64 -accel tcg -m 256 -display none -monitor none -nic none -no-reboot \
        -kernel "$cache/vmlinuz" -initrd "$cache/initrd.gz" \
        -append "console=ttyS0 quiet loglevel=3 panic=-1 ppp_auth=$auth ppp_maxconnect=$maxconnect" \
        -serial "file:$console" -serial "unix:$socket,server=on,wait=off"
}

case "$command" in
build) build ;;
boot) boot "$@" ;;
*) echo "ppp-peer-vm: unknown command $command" >&2; exit 2 ;;
esac
