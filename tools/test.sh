#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the Windows
# tests under Wine (windows on a private Xvfb display) and the native ones.
# Usage: tools/test.sh [build-root]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top/build}

bash "$top/tools/setup.sh"
bash "$top/tools/build.sh" "$root"

ZJ_XVFB=1
. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
trap zj_wine_down EXIT
zj_wine_up

status=0
(cd "$root/native" && ctest --output-on-failure -j "$(nproc)") || status=1
(cd "$root/win" && ctest --output-on-failure -j "$(nproc)") || status=1
echo "screens: $root/win/screens"
exit $status
