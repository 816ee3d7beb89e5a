#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts ZJKetrel: on the user's
# display when there is one, otherwise on a private Xvfb display, where a
# screenshot is taken once its main window has shown for a few seconds and
# its path printed; ZJKetrel is then closed as a user closes it, so that it
# shuts down and ends its log. A simulated ZJ modem is attached first (on
# 127.0.0.1:2103, or $ZJ_MODEM_PORT), keeping its state in <build-root>/modem,
# and detached when ZJKetrel ends.
# Usage: tools/run.sh [build-root]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top/build}

bash "$top/tools/setup.sh"
bash "$top/tools/build.sh" "$root"

. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
. "$top/tools/modem.sh"
trap 'zj_modem_down; zj_wine_down' EXIT

zj_modem_up
zj_wine_up
# Wine's dial-up networking is stubs only: the program dials through our
# stand-in beside it.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;rasapi32=n"
# Wine has no Outlook: the phone book synchronises with our stand-in,
# registered in the prefix as "Outlook.Application".
"$ZJ_WINE" regsvr32 /s "$root/win/bin/ZJOutlook.dll" >/dev/null 2>&1 || true

program="$root/win/bin/ZJKetrel.exe"
title="ZJ Vesta GPS Ketrel"
watcher="$root/win/bench/MainWindow.exe"
if [ -n "${ZJ_XVFB_PID:-}" ]; then
    "$ZJ_WINE" "$program" &
    pid=$!
    if ! "$ZJ_WINE" "$watcher" wait "$title" 60000 >/dev/null; then
        echo "run: ZJKetrel showed no main window within a minute; see the screenshot" >&2
    fi
    sleep "${ZJ_RUN_SECONDS:-3}"
    shot="$root/win/screens/ZJKetrel-run.png"
    import -window root "$shot"
    echo "ZJKetrel ran on the private display $DISPLAY; screenshot: $shot"
    "$ZJ_WINE" "$watcher" close "$title" 5000 >/dev/null || true
    # It ends by itself once closed; one that does not is stopped after a while.
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "run: ZJKetrel did not end within 30 s of its close; stopping it" >&2
        kill "$pid" 2>/dev/null || true
    fi
    wait "$pid" || true
else
    "$ZJ_WINE" "$program"
fi
