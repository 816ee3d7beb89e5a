#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts ZJKetrel: on the user's
# display when there is one, otherwise on a private Xvfb display, where a
# screenshot is taken after a few seconds and its path printed.
# Usage: tools/run.sh [build-root]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top/build}

bash "$top/tools/setup.sh"
bash "$top/tools/build.sh" "$root"

. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
trap zj_wine_down EXIT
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
