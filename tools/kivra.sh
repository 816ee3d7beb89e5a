#!/usr/bin/env bash
# Shows Kivra at work on Linux, as a person would try it: the simulated
# modem with its USB side and its network side (a TUN device in a namespace
# standing for the operator's network, 10.64.0.1), kivrahost starting the
# driver through MiniportInitialize on a TAP device in a "client" namespace,
# the modem's own data call, udhcpc taking its lease from the driver, and a
# ping through the driver and the modem. Everything it made is removed at
# the end.
# Usage: sudo tools/kivra.sh [build-root]   (default: build; needs root)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top/build}
modem=$root/native/platform/vyxcdma1x/device/zjmodem
modemctl=$root/native/platform/vyxcdma1x/device/zjmodemctl
host=$root/native/platform/ndis/kivrahost

if [ "$(id -u)" -ne 0 ]; then
    echo "kivra: network namespaces and TAP devices need root" >&2
    exit 1
fi
for program in "$modem" "$modemctl" "$host"; do
    [ -x "$program" ] || { echo "kivra: $program is missing; run tools/build.sh" >&2; exit 1; }
done
for program in ip udhcpc ping; do
    command -v "$program" >/dev/null || { echo "kivra: $program is missing; run tools/setup.sh" >&2; exit 1; }
done

id=$$
client=kivra-client-$id
network=kivra-network-$id
tap=kvtap$id
tun=kvnet$id
dir=$(mktemp -d /tmp/kivra.XXXXXX)
modem_pid= host_pid=

cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
    [ -n "$modem_pid" ] && kill "$modem_pid" 2>/dev/null && wait "$modem_pid" 2>/dev/null
    ip netns del "$client" 2>/dev/null || true
    ip netns del "$network" 2>/dev/null || true
    rm -rf "$dir"
    echo "kivra: removed the namespaces, the devices and the processes"
}
trap cleanup EXIT

wait_for() {  # a file to appear
    for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done
    echo "kivra: $1 never appeared" >&2
    return 1
}

for ns in "$client" "$network"; do
    ip netns add "$ns"
    ip netns exec "$ns" sysctl -qw net.ipv6.conf.all.disable_ipv6=1
    ip -n "$ns" link set lo up
done

echo "== the simulated modem, its network side on $tun (10.64.0.1/16 in $network)"
"$modem" --port 0 --port-file "$dir/port" --usb "$dir/usb" --tun "$tun" --quiet &
modem_pid=$!
wait_for "$dir/port"
ip link set "$tun" netns "$network"
ip -n "$network" addr add 10.64.0.1/16 dev "$tun"
ip -n "$network" link set "$tun" up
ctl() { "$modemctl" --port "$(cat "$dir/port")" "$@"; }

echo "== kivrahost: the driver on $tap in $client, started through MiniportInitialize"
echo "   with the registry's parameters OsType 5, BusType 0, MACAddress 025A4A000001"
"$host" --usb "$dir/usb" --tap "$tap" --control "$dir/control" \
    --param OsType=5 --param BusType=0 --param MACAddress=025A4A000001 &
host_pid=$!
wait_for "$dir/control"
ip link set "$tap" netns "$client"
ip -n "$client" link set "$tap" up
ip -n "$client" link show "$tap"

echo "== the modem's data call: address 10.64.1.2, DNS 10.64.0.1"
ctl usb address 10.64.1.2 10.64.0.1 >/dev/null
ctl event dialup 1x >/dev/null
for _ in $(seq 50); do
    [ "$(ip netns exec "$client" cat "/sys/class/net/$tap/carrier")" = 1 ] && break
    sleep 0.1
done
ip -n "$client" link show "$tap"

echo "== udhcpc asks the driver for a lease"
cat > "$dir/hook" <<'EOF'
#!/bin/sh
if [ "$1" = bound ]; then
    echo "   lease: address $ip mask $subnet router $router DNS $dns for $lease s from $serverid"
    ip addr add "$ip/32" dev "$interface"
    ip route add default via "$router" dev "$interface"
fi
EOF
chmod +x "$dir/hook"
ip netns exec "$client" udhcpc -i "$tap" -f -q -n -t 5 -s "$dir/hook"
ip -n "$client" -4 addr show "$tap"
ip -n "$client" route

echo "== ping from $client to the operator's network, through the driver and the modem"
ip netns exec "$client" ping -c 3 10.64.0.1
echo "== and back"
ip netns exec "$network" ping -c 3 10.64.1.2
echo "== the modem's USB side: $(ctl usb stats)"
