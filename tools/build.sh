#!/usr/bin/env bash
# Builds the Windows suite (build/win, for the architecture the tests run on;
# build/win32 too when that is not i686) and the native tools (build/native).
# Usage: tools/build.sh [build-root]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top/build}
jobs=$(nproc)
. "$top/tools/arch.sh"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

# Configured every time: a folder that has gained its CMakeLists.txt since
# the last run joins the build only when the tree is configured again.
build_tree() {  # source folder, build folder, extra cmake arguments...
    local source=$1 tree=$2; shift 2
    if [ -f "$tree/CMakeCache.txt" ]; then
        cmake "$tree" >/dev/null
    else
        cmake -S "$source" -B "$tree" "${generator[@]}" "$@" >/dev/null
    fi
    cmake --build "$tree" -j "$jobs"
}

build_tree "$top" "$root/win" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$ZJ_ARCH.cmake"
if [ "$ZJ_ARCH" != i686 ] && [ "${ZJ_SKIP_I686:-0}" != 1 ]; then
    build_tree "$top" "$root/win32" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake"
fi
build_tree "$top/native" "$root/native"
