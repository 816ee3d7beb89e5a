#!/usr/bin/env bash
# A synchronisation of 1,000 contacts with the Outlook stand-in: time and
# writes of "wab.dat" (goal: one write per synchronisation, plus one per
# change Outlook takes). No window; needs only the build tree's Wine
# prefix, into which the stand-in is installed first. Run after
# tools/build.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
root=${1:-$top/build}
. "$top/tools/arch.sh"
cmake --build "$root/win" --target SyncBench >/dev/null
export WINEPREFIX="$root/win/wineprefix" WINEARCH=$ZJ_WINEARCH WINEDEBUG=-all
"$ZJ_WINE" "$root/win/standins/StandInSetup.exe"
WINEPATH="Z:$(echo "$root/win/bin" | tr / '\\')" "$ZJ_WINE" "$root/win/bench/SyncBench.exe"
