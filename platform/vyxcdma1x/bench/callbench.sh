#!/usr/bin/env bash
# What a modem library call costs under Wine: starts a simulated modem on a
# free port and runs VyxCallBench against it, which prints the median and p99
# of a call from 1, 4 and 16 threads, the calls per second, and the CPU per
# call of the program, of Wine's server and of the modem. Build first
# (tools/build.sh).
# Usage: platform/vyxcdma1x/bench/callbench.sh [calls per round] [build-root]
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
calls=${1:-20000}
root=${2:-$top/build}
. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"

bench="$root/win/bench/VyxCallBench.exe"
modem="$root/native/platform/vyxcdma1x/device/zjmodem"
for f in "$bench" "$modem"; do
    [ -x "$f" ] || { echo "callbench: $f is missing; run tools/build.sh" >&2; exit 1; }
done

# Wine's server for this prefix works in a folder named after the prefix's
# device and inode; a server of another tree's prefix is not ours to measure.
server_pid() {
    local dir pid
    dir=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
    for pid in $(pgrep -u "$(id -u)" wineserver || true); do
        [[ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" == */"$dir" ]] && { echo "$pid"; return; }
    done
}

work=$(mktemp -d)
modem_pid=
started_wine=0
cleanup() {
    [ -n "$modem_pid" ] && kill "$modem_pid" 2>/dev/null && wait "$modem_pid" 2>/dev/null
    [ "$started_wine" = 1 ] && zj_wine_down
    rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX="$root/win/wineprefix"
if [ ! -d "$WINEPREFIX" ] || [ -z "$(server_pid)" ]; then
    zj_wine_up >/dev/null
    started_wine=1
fi
export WINEARCH=$ZJ_WINEARCH WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPATH="Z:$(echo "$root/win/bin" | tr / '\\')"

"$modem" --port 0 --port-file "$work/port" --state "$work/state" --quiet &
modem_pid=$!
for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
[ -s "$work/port" ] || { echo "callbench: the simulated modem did not start" >&2; exit 1; }

echo "callbench: $calls calls per round, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$ZJ_WINE" "$bench" "$(cat "$work/port")" "$calls" "$(server_pid)" "$modem_pid"
