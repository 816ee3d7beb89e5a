#!/usr/bin/env bash
# Kivra's PPP client against a real pppd: the simulated modem's PPP side
# carries the data messages' bytes to pppd in a small VM (ppp-peer-vm.sh),
# kivrahost hosts the driver's core in data mode 1 on a TAP device in a
# client namespace, and udhcpc, ping and wget act there as Windows and its
# programs would. One boot per pppd configuration:
#
#   auth  pppd ends the link  what is checked
#   pap   never               IPCP's address and DNS as the next lease, the
#                             VM's ping, a TCP transfer, compressed frames
#   chap  after 40 s          the same, then message 9 and a new link
#                             started by the next packet
#
# Needs root, TUN and qemu; elsewhere it says why and exits 77 (skipped).
# Usage: KivraPppVmTest.sh ZJMODEM ZJMODEMCTL KIVRAHOST CACHE
set -uo pipefail
modem=${1:?zjmodem}
modemctl=${2:?zjmodemctl}
host=${3:?kivrahost}
cache=${4:?VM cache folder}
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "KivraPppVmTest: skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root for namespaces and TAP"
[ -c /dev/net/tun ] || skip "no /dev/net/tun"
for program in ip udhcpc ping busybox python3 qemu-system-x86_64; do
    command -v "$program" >/dev/null || skip "$program is missing; run tools/setup.sh"
done
[ -x /usr/sbin/pppd ] || skip "pppd is missing; run tools/setup.sh"
"$here/ppp-peer-vm.sh" build "$cache" || { echo "KivraPppVmTest: the VM could not be built"; exit 1; }

failures=0
check() {  # what, then a command that must succeed
    local what=$1
    shift
    if "$@"; then
        echo "  ok: $what"
    else
        echo "  FAILED: $what"
        failures=$((failures + 1))
    fi
}
wait_until() {  # seconds, then a command
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

run_boot() {
    local auth=$1 maxconnect=$2
    local dir id client tap console
    dir=$(mktemp -d /tmp/kivra-ppp.XXXXXX)
    id=$$$RANDOM
    client=kivra-ppp-$id
    tap=kvppp${id: -6}
    console=$dir/console
    local vm_pid= modem_pid= host_pid=
    echo "== boot with $auth (pppd ends links after ${maxconnect}s, 0: never)"
    PPP_MAXCONNECT=$maxconnect "$here/ppp-peer-vm.sh" boot "$cache" "$auth" "$dir/ppp.sock" "$console" \
        > "$dir/qemu.out" 2>&1 &
    vm_pid=$!
    ip netns add "$client"
    ip netns exec "$client" sysctl -qw net.ipv6.conf.all.disable_ipv6=1
    # Timestamps change every header's options, which header compression
    # then sends in full.
    ip netns exec "$client" sysctl -qw net.ipv4.tcp_timestamps=0
    ip -n "$client" link set lo up
    cleanup_boot() {
        [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
        [ -n "$modem_pid" ] && kill "$modem_pid" 2>/dev/null && wait "$modem_pid" 2>/dev/null
        [ -n "$vm_pid" ] && kill "$vm_pid" 2>/dev/null && wait "$vm_pid" 2>/dev/null
        ip netns del "$client" 2>/dev/null
        rm -rf "$dir"
    }
    trap cleanup_boot RETURN
    console_has() { grep -q -- "$1" "$console" 2>/dev/null; }
    console_count() { grep -c -- "$1" "$console" 2>/dev/null || true; }
    in_client() { ip netns exec "$client" "$@"; }

    wait_until 20 test -S "$dir/ppp.sock" || { echo "  FAILED: qemu made no socket"; cat "$dir/qemu.out"; failures=$((failures + 1)); return; }
    "$modem" --port 0 --port-file "$dir/port" --usb "$dir/usb" --ppp-peer "$dir/ppp.sock" --quiet &
    modem_pid=$!
    wait_until 10 test -s "$dir/port" || { echo "  FAILED: the modem did not start"; failures=$((failures + 1)); return; }
    ctl() { "$modemctl" --port "$(cat "$dir/port")" "$@"; }
    "$host" --usb "$dir/usb" --tap "$tap" --control "$dir/control" --os-type 5 \
        --mac 02:5a:4a:00:00:02 --data-mode 1 2> "$dir/host.err" &
    host_pid=$!
    wait_until 10 test -S "$dir/control" || { echo "  FAILED: kivrahost did not start"; cat "$dir/host.err"; failures=$((failures + 1)); return; }
    ip link set "$tap" netns "$client"
    ip -n "$client" link set "$tap" up

    # The modem's data call with an address of its own; PPP replaces it.
    ctl usb address 10.9.0.2 10.9.0.1 > /dev/null
    ctl event dialup 1x > /dev/null
    check "carrier after the link-up" wait_until 10 \
        sh -c "[ \"\$(ip netns exec $client cat /sys/class/net/$tap/carrier)\" = 1 ]"
    cat > "$dir/hook" <<HOOK
#!/bin/sh
if [ "\$1" = bound ]; then
    echo "ip=\$ip router=\$router dns=\$dns" > "$dir/lease"
    ip addr flush dev "\$interface"
    ip addr add "\$ip/32" dev "\$interface"
    ip route replace default via "\$router" dev "\$interface"
fi
HOOK
    chmod +x "$dir/hook"
    in_client udhcpc -i "$tap" -f -q -n -t 5 -T 1 -s "$dir/hook" > /dev/null 2>&1
    check "the first lease is the modem's address" grep -q "ip=10.9.0.2 " "$dir/lease"

    check "the VM is ready ($auth)" wait_until 120 console_has "VM ready"
    # The first outgoing packet starts the link.
    wait_until 60 sh -c "ip netns exec $client ping -c 1 -W 1 10.64.0.1 > /dev/null 2>&1; grep -q 'VM ip-up' $console"
    check "pppd's IPCP came up with the address it gives" console_has "VM ip-up ppp0 10.64.0.1 10.64.1.2"
    if [ "$auth" != none ]; then
        check "pppd accepted the empty $auth credentials" \
            grep -q "$( [ "$auth" = pap ] && echo "sent \[PAP AuthAck" || echo "sent \[CHAP Success")" "$console"
    fi
    check "compression with 16 slots agreed" grep -q "rcvd \[IPCP ConfReq.*compress VJ 0f 01" "$console"

    # The carrier fell and rose; the client is told to renew.
    rm -f "$dir/lease"
    in_client udhcpc -i "$tap" -f -q -n -t 6 -T 1 -s "$dir/hook" > /dev/null 2>&1
    check "IPCP's address and both DNS reach the client as its lease" \
        grep -q "ip=10.64.1.2 router=10.64.1.2 dns=10.64.0.53 10.64.0.54" "$dir/lease"
    check "the VM pings the client over ppp0" wait_until 40 console_has "VM ping ok 10.64.1.2"
    local want got
    want=$(sed -n 's/^VM blob \([0-9a-f]*\).*/\1/p' "$console" | head -n 1)
    got=$(in_client python3 -c 'import sys, urllib.request
sys.stdout.buffer.write(urllib.request.urlopen("http://10.64.0.1/blob", timeout=30).read())' | md5sum | cut -d ' ' -f 1)
    check "a TCP transfer from the VM arrives intact" test -n "$want" -a "$want" = "$got"
    # pppstats -v: in, packets, vjcomp, vjunc, vjerr, vjtoss, non-vj | out,
    # packets, vjcomp, vjunc, ...
    vj_both_ways() {
        grep "^VM stats" "$console" | tail -n 1 | awk '{ exit !($5 > 0 && $6 > 0 && $13 > 0 && $14 > 0) }'
    }
    check "frames of protocol 0x002D and 0x002F cross the link both ways" wait_until 10 vj_both_ways

    if [ "$maxconnect" -gt 0 ]; then
        check "pppd ends the link" wait_until $((maxconnect + 20)) console_has "VM ip-down"
        check "message 9 goes out" wait_until 10 sh -c "\"$modemctl\" --port $(cat "$dir/port") usb stats | grep -q 'pppend=1'"
        wait_until 30 sh -c "ip netns exec $client ping -c 1 -W 1 10.64.0.1 > /dev/null 2>&1; [ \$(grep -c 'VM ip-up' $console) -ge 2 ]"
        check "the next packet starts the link again" test "$(console_count "VM ip-up")" -ge 2
    fi
    if [ "$failures" -gt 0 ]; then
        echo "---- console"; cat "$console"; echo "---- kivrahost"; cat "$dir/host.err"
        echo "---- modem: $(ctl usb stats)"
    fi
}

run_boot pap 0
run_boot chap 40
echo "KivraPppVmTest: $failures failed"
[ "$failures" -eq 0 ]
