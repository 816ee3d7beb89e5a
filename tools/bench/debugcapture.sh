#!/usr/bin/env bash
# The Modem Debug window's cost to the threads that log: runs
# DebugCaptureBench under Wine and prints its figures.
# Usage: tools/bench/debugcapture.sh [build-root] [records per thread] [rounds]
#        (after tools/build.sh; 1000 records, the best of 3 rounds)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
root=$(cd "${1:-$top/build}" && pwd)
ZJ_XVFB=1
. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
trap 'zj_wine_down' EXIT
zj_wine_up >/dev/null
bench="$root/win/bench/DebugCaptureBench.exe"
[ -f "$bench" ] || { echo "debugcapture: $bench is missing; run tools/build.sh" >&2; exit 2; }
# The program's libraries are found beside it, as in the tests.
export WINEPATH="Z:${root//\//\\}\\win\\bin"
"$ZJ_WINE" "$bench" ${2:+"$2"} ${3:+"$3"}
