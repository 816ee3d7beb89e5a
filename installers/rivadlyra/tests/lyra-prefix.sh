#!/usr/bin/env bash
# The Wine prefix of RivadLyra's tests, made as the tree's own one is
# (Windows XP, no crash dialog, a virtual desktop): the tests install into
# its INF folder, system folder and device tree, which no other test should
# see. Usage: lyra-prefix.sh <prefix> [stop]; stop ends its wineserver.
set -eu
top=$(cd "$(dirname "$0")/../../.." && pwd)
. "$top/tools/arch.sh"
export WINEPREFIX=$1 WINEARCH=$ZJ_WINEARCH WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The wineserver and the services it starts outlive this script: they must
# not hold ctest's output open.
exec </dev/null >/dev/null 2>&1
if [ "${2:-}" = stop ]; then
    "$ZJ_WINESERVER" -k 2>/dev/null || true
    exit 0
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$ZJ_WINE" wineboot -i >/dev/null 2>&1
    "$ZJ_WINE" reg add 'HKCU\Software\Wine' /v Version /d winxp /f >/dev/null 2>&1
    "$ZJ_WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d "" /f >/dev/null 2>&1
    "$ZJ_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$ZJ_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    "$ZJ_WINESERVER" -w
fi
"$ZJ_WINESERVER" -p
"$ZJ_WINE" cmd /c exit >/dev/null 2>&1 || true
