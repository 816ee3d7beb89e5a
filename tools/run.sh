#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts ZJKetrel: on the user's
# display when there is one, otherwise on a private Xvfb display, where a
# screenshot is taken after a few seconds and its path printed. A simulated
# ZJ modem is attached first (on 127.0.0.1:2103, or $ZJ_MODEM_PORT), keeping
# its state in <build-root>/modem, and detached when ZJKetrel ends.
# Usage: tools/run.sh [build-root]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top/build}

bash "$top/tools/setup.sh"
bash "$top/tools/build.sh" "$root"

. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"

modem_pid=
modem_down() {
    if [ -n "$modem_pid" ]; then
        kill "$modem_pid" 2>/dev/null || true
        wait "$modem_pid" 2>/dev/null || true
    fi
}
trap 'modem_down; zj_wine_down' EXIT

mkdir -p "$root/modem"
rm -f "$root/modem/port"
"$root/native/platform/vyxcdma1x/device/zjmodem" --port "${ZJ_MODEM_PORT:-2103}" \
    --state "$root/modem/zjmodem.state" --port-file "$root/modem/port" &
modem_pid=$!
for _ in $(seq 50); do
    [ -f "$root/modem/port" ] || ! kill -0 "$modem_pid" 2>/dev/null && break
    sleep 0.1
done
[ -f "$root/modem/port" ] || echo "run: the simulated modem did not start; ZJKetrel will find no modem" >&2

zj_wine_up

program="$root/win/bin/ZJKetrel.exe"
if [ -n "${ZJ_XVFB_PID:-}" ]; then
    "$ZJ_WINE" "$program" &
    pid=$!
    sleep "${ZJ_RUN_SECONDS:-8}"
    shot="$root/win/screens/ZJKetrel-run.png"
    import -window root "$shot"
    echo "ZJKetrel is running on the private display $DISPLAY; screenshot: $shot"
    kill "$pid" 2>/dev/null || true
else
    "$ZJ_WINE" "$program"
fi
