#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the Windows
# tests under Wine (windows on a private Xvfb display) and, side by side with
# them, the native ones (the fuzzers among them run for their set time).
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

start=$(date +%s)
# Tests write into folders of their own and find the stand-ins of platform
# pieces installed in the prefix (the test kit installs them before the
# first test that needs them): the program folder is left as an
# installation would have it, which the end of the run checks.
marker="$root/win/tests/.run-start"
mkdir -p "$root/win/tests" && touch "$marker"
# The native suite writes its report aside, so the two do not interleave.
native_log="$root/native/tests.log"
(cd "$root/native" && ctest --output-on-failure -j "$(nproc)") >"$native_log" 2>&1 &
native=$!
status=0
(cd "$root/win" && ctest --output-on-failure -j "$(nproc)") || status=1
wait "$native" || status=1
cat "$native_log"
written=$(find "$root/win/bin" -newer "$marker")
if [ -n "$written" ]; then
    echo "tests wrote into the program folder:"
    echo "$written"
    status=1
fi
echo "tests: $(( $(date +%s) - start )) s"
bash "$top/tools/contact_sheet.sh" "$root/win/screens" || true
echo "screens: $root/win/screens"
exit $status
