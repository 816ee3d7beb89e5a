#!/usr/bin/env bash
# The Options dialog's opening against a plain property sheet with the same
# page templates and no modem reads, in one run of OptionsBench on the
# simulated modem under Wine (a private Xvfb display). Goal: at most twice
# the plain sheet's time.
# Usage: tools/bench/options.sh [runs] [build-root]   (after tools/build.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-20}
root=$(cd "${2:-$top/build}" && pwd)

# A port of its own: a modem of another run may hold the usual one.
export ZJ_MODEM_PORT=${ZJ_MODEM_PORT:-$((20000 + $$ % 20000))}
ZJ_XVFB=1
. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
. "$top/tools/modem.sh"
trap 'zj_modem_down; zj_wine_down' EXIT
zj_modem_up
[ -f "$root/modem/port" ] || { echo "options: the simulated modem did not start" >&2; exit 1; }
zj_wine_up >/dev/null
bench="$root/win/bench/OptionsBench.exe"
[ -f "$bench" ] || { echo "options: $bench is missing; run tools/build.sh" >&2; exit 2; }
# The modem library and the program's own libraries come from the program
# folder, as the program loads them.
WINEPATH="$root/win/bin" "$ZJ_WINE" "$bench" "$runs" "$ZJ_MODEM_PORT"
