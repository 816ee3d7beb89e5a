#!/usr/bin/env bash
# Loads and saves 10,000 messages, contacts and call-log records through
# their stores and prints how much longer that takes than a plain read and
# write of the same bytes (goal: at most 3x). It opens no window, so it
# needs only the build tree's Wine prefix. Run after tools/build.sh. The
# benchmark and its scratch folder live in build/win/bench; the suite's
# libraries are found in the program folder through WINEPATH.
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
root=${1:-$top/build}
. "$top/tools/arch.sh"
cmake --build "$root/win" --target MessagingBench >/dev/null
# A prefix first made here would lack the settings the test kit gives it
# (Windows XP among them), and the tests would then meet the wrong system.
if [ ! -f "$root/win/wineprefix/system.reg" ]; then
    (. "$top/tools/wine-env.sh"; zj_wine_up >/dev/null; zj_wine_down)
fi
WINEPREFIX="$root/win/wineprefix" WINEARCH=$ZJ_WINEARCH WINEDEBUG=-all \
    WINEPATH="Z:$(echo "$root/win/bin" | tr / '\\')" "$ZJ_WINE" "$root/win/bench/MessagingBench.exe"
