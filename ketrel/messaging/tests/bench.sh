#!/usr/bin/env bash
# Loads and saves 10,000 messages, contacts and call-log records through
# their stores and prints how much longer that takes than a plain read and
# write of the same bytes (goal: at most 3x). Run after tools/build.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
root=${1:-$top/build}
. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
zj_wine_up
cmake --build "$root/win" --target MessagingBench >/dev/null
"$ZJ_WINE" "$root/win/bin/MessagingBench.exe"
zj_wine_down
