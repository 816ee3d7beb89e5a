#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts ZJKetrel: on the user's
# display when there is one, otherwise on a private Xvfb display, where a
# screenshot is taken once its main window has shown for a few seconds and
# its path printed; ZJKetrel is then closed as a user closes it, so that it
# shuts down and ends its log. A simulated ZJ modem is attached first (on
# 127.0.0.1:2103, or $ZJ_MODEM_PORT), keeping its state in <build-root>/modem,
# and installed in the Wine prefix as the installer does (class entry and
# COM port); it is uninstalled and detached when ZJKetrel ends. The log
# (ketrellog.txt beside the program) shows the session's course. While it
# runs, <build-root>/native/platform/vyxcdma1x/device/zjmodemctl drives the
# modem: for example "zjmodemctl event position" sends the GPS window a fix.
# After "--", another program of the program folder is started in its place,
# with the arguments given, in the current folder (ZJScriptTool finds its
# script and writes its log there); on a private display it is photographed
# after a few seconds and given up to ZJ_RUN_TIMEOUT seconds (120) to end.
# Usage: tools/run.sh [build-root] [-- program [arguments...]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=$top/build
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    root=$1
    shift
fi
other=
if [ $# -gt 0 ] && [ "$1" = "--" ]; then
    shift
    [ $# -gt 0 ] || { echo "run: no program named after --" >&2; exit 2; }
    other=${1%.exe}
    shift
fi

bash "$top/tools/setup.sh"
bash "$top/tools/build.sh" "$root"

. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
. "$top/tools/modem.sh"
trap 'zj_modem_uninstall; zj_modem_down; zj_wine_down' EXIT

zj_modem_up
zj_wine_up
zj_modem_install
# The log shows the session's course: switched on for this user.
"$ZJ_WINE" reg add 'HKCU\Software\Corvane Inc\ZJ Vesta\Generic\Ketrel\Global' /v log /t REG_DWORD /d 1 /f \
    >/dev/null 2>&1
ctl="$root/native/platform/vyxcdma1x/device/zjmodemctl"
"$ctl" log clear >/dev/null 2>&1 || true
# What Wine lacks of the platform, our stand-ins, installed in the prefix
# where the platform keeps it: dial-up networking and the network bindings
# in the system folder, Outlook registered as "Outlook.Application", and
# Macara's compression client in the folder its registry value names.
"$ZJ_WINE" "$root/win/standins/StandInSetup.exe" || echo "run: the platform stand-ins are not all installed" >&2
# Wine's dial-up networking is stubs only: the program dials through ours.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;rasapi32,netcfgx=n"

if [ -n "$other" ]; then
    program="$root/win/bin/$other.exe"
    [ -f "$program" ] || { echo "run: $program is not built" >&2; exit 2; }
    if [ -n "${ZJ_XVFB_PID:-}" ]; then
        "$ZJ_WINE" "$program" "$@" &
        pid=$!
        sleep "${ZJ_RUN_SECONDS:-6}"
        shot="$root/win/screens/$other-run.png"
        import -window root "$shot"
        echo "$other ran on the private display $DISPLAY; screenshot: $shot"
        for _ in $(seq $((${ZJ_RUN_TIMEOUT:-120} * 10))); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "run: $other did not end within ${ZJ_RUN_TIMEOUT:-120} s; stopping it" >&2
            kill "$pid" 2>/dev/null || true
        fi
        wait "$pid" || true
    else
        "$ZJ_WINE" "$program" "$@" || true
    fi
    exit 0
fi

program="$root/win/bin/ZJKetrel.exe"
title="ZJ Vesta GPS Ketrel"
watcher="$root/win/bench/MainWindow.exe"
if [ -n "${ZJ_XVFB_PID:-}" ]; then
    "$ZJ_WINE" "$program" &
    pid=$!
    if ! "$ZJ_WINE" "$watcher" wait "$title" 60000 >/dev/null; then
        echo "run: ZJKetrel showed no main window within a minute; see the screenshot" >&2
    fi
    # The splash stays its four seconds; the main window follows it.
    sleep "${ZJ_RUN_SECONDS:-6}"
    shot="$root/win/screens/ZJKetrel-run.png"
    import -window root "$shot"
    echo "ZJKetrel ran on the private display $DISPLAY; screenshot: $shot"
    "$ZJ_WINE" "$watcher" close "$title" 5000 >/dev/null || true
    # With a session open it asks whether to exit (the "Exit Warning").
    "$ZJ_WINE" "$watcher" ok "Warning" 5000 >/dev/null || true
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
    echo "run: while ZJKetrel runs, $ctl drives the modem, for example:"
    echo "    $ctl event sms from=5551234 text=Hello"
    echo "    $ctl event position lat.deg=45 lon.deg=75    (a GPS fix for the GPS window)"
    "$ZJ_WINE" "$program"
fi
# What the program did with the modem: its session lines in the log, and
# the library calls the simulated modem answered.
if [ -f "$root/win/bin/ketrellog.txt" ]; then
    echo "run: the session as the log has it:"
    grep -E "VyxApiOpenEx|Api Open|ApiClose|VyxApiClose|EnableNotifications|HEART_BEAT|END OF" \
        "$root/win/bin/ketrellog.txt" | cut -f4- | sed 's/^/    /' || true
fi
calls=$("$ctl" log 2>/dev/null | awk '{split($3, a, "("); print a[1]}' | sort | uniq -c | sort -rn | head -12 || true)
[ -n "$calls" ] && echo "run: library calls the modem answered (most frequent):" && echo "$calls" | sed 's/^/  /'
true
