#!/usr/bin/env bash
# Start-up of ZJKetrel against a bare Win32 dialog built with the same
# toolchain (BareDialog): each is started N times, alternately, from a Linux
# shell as tools/run.sh starts ZJKetrel (the simulated modem attached, a
# private Xvfb display), its main window awaited and closed with a close
# message. Prints for each the medians of the time from start to main window,
# the CPU time (user + system) and the peak memory (resident) of its process,
# and ZJKetrel's figure over the bare dialog's. Then ZJKetrel alone is
# started N more times and followed to an open modem session (the simulated
# modem answered the state read's last call): the time from start to open
# session, split into what the program waits by its rules (its first timer
# tick, the modem's readiness) and the opening's own calls, and the number
# of library calls one open makes.
# Usage: tools/bench/startup.sh [runs] [build-root]   (after tools/build.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-20}
root=$(cd "${2:-$top/build}" && pwd)

command -v /usr/bin/time >/dev/null || { echo "startup: needs GNU time (apt-get install time)" >&2; exit 2; }

# A port of its own: a modem of another run may hold the usual one, and
# the program would then talk to that modem.
export ZJ_MODEM_PORT=${ZJ_MODEM_PORT:-$((20000 + $$ % 20000))}
ZJ_XVFB=1
. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
. "$top/tools/modem.sh"
work=$(mktemp -d)
trap 'zj_modem_uninstall; zj_modem_down; zj_wine_down; rm -rf "$work"' EXIT
zj_modem_up
[ -f "$root/modem/port" ] || { echo "startup: the simulated modem did not start" >&2; exit 1; }
zj_wine_up >/dev/null
zj_modem_install
ctl="$root/native/platform/vyxcdma1x/device/zjmodemctl"
# As tools/run.sh sets it up: the platform stand-ins installed in the
# prefix, dial-up networking through ours.
"$ZJ_WINE" "$root/win/standins/StandInSetup.exe" || echo "startup: the platform stand-ins are not all installed" >&2
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;rasapi32,netcfgx=n"

watcher="$root/win/bench/MainWindow.exe"
programs=(ketrel bare)
declare -A path=([ketrel]="$root/win/bin/ZJKetrel.exe" [bare]="$root/win/bench/BareDialog.exe")
declare -A title=([ketrel]="ZJ Vesta GPS Ketrel" [bare]="Bare Dialog")
for p in "${programs[@]}"; do
    [ -f "${path[$p]}" ] || { echo "startup: ${path[$p]} is missing; run tools/build.sh" >&2; exit 2; }
done

# One start: appends "<seconds to window> <CPU seconds> <peak KiB>" to
# $work/<name>. The watcher is under way before the program starts.
start_once() {  # name
    local name=$1 fifo="$work/fifo" line shown started
    rm -f "$fifo"; mkfifo "$fifo"
    "$ZJ_WINE" "$watcher" close "${title[$name]}" 60000 >"$fifo" &
    local watcher_pid=$!
    exec 4<"$fifo"
    read -r line <&4
    [ "$line" = waiting ] || { echo "startup: the watcher did not start" >&2; exit 1; }
    started=$EPOCHREALTIME
    /usr/bin/time -f "%U %S %M" -o "$work/time" "$ZJ_WINE" "${path[$name]}" &
    local program_pid=$!
    if ! read -r line <&4 || [ "${line%% *}" != shown ]; then
        local watched=0
        wait "$watcher_pid" || watched=$?
        echo "startup: ${title[$name]} showed no main window (watcher: \"$line\", exit $watched)" >&2
        exit 1
    fi
    shown=${line#shown }
    exec 4<&-
    wait "$watcher_pid" || true
    wait "$program_pid" || { echo "startup: ${title[$name]} ended with an error" >&2; exit 1; }
    read -r user system peak <"$work/time"
    echo "$shown $started $user $system $peak" |
        awk '{ printf "%.4f %.3f %d\n", $1 - $2, $3 + $4, $5 }' >>"$work/$name"
}

# The first start of each fills the caches; it is not counted.
for p in "${programs[@]}"; do start_once "$p"; done
rm -f "$work/ketrel" "$work/bare"
for _ in $(seq "$runs"); do
    for p in "${programs[@]}"; do start_once "$p"; done
done

median() {  # file, column
    cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "start-up, median of $runs starts each ($ZJ_ARCH)"
printf "%-16s %10s %10s %12s\n" "" "window s" "CPU s" "peak MiB"
declare -A figure
for p in "${programs[@]}"; do
    for c in 1 2 3; do figure[$p$c]=$(median "$work/$p" $c); done
    printf "%-16s %10.3f %10.3f %12.1f\n" "${path[$p]##*/}" "${figure[${p}1]}" "${figure[${p}2]}" \
        "$(awk -v k="${figure[${p}3]}" 'BEGIN { print k / 1024 }')"
done
awk -v w1="${figure[ketrel1]}" -v w2="${figure[bare1]}" -v c1="${figure[ketrel2]}" \
    -v c2="${figure[bare2]}" -v m1="${figure[ketrel3]}" -v m2="${figure[bare3]}" 'BEGIN {
    printf "%-16s %9.2fx %9.2fx %11.2fx\n", "ratio", w1 / w2, c1 / c2, m1 / m2 }'

# One start followed to an open session: appends "<seconds to the open
# call> <seconds of the opening> <seconds waiting for readiness> <calls>
# <seconds to open session>" to $work/session. The modem's log times its
# calls; the first call is the open, the state read's last is VyxGetE911Mode.
session_once() {
    local started opened log
    "$ctl" log clear >/dev/null
    started=$EPOCHREALTIME
    "$ZJ_WINE" "${path[ketrel]}" &
    local program_pid=$!
    for _ in $(seq 3000); do
        log=$("$ctl" log)
        grep -q "VyxGetE911Mode" <<<"$log" && break
        sleep 0.01
    done
    opened=$EPOCHREALTIME
    grep -q "VyxGetE911Mode" <<<"$log" || { echo "startup: no session opened within 30 s" >&2; exit 1; }
    "$ZJ_WINE" "$watcher" close "${title[ketrel]}" 60000 >/dev/null || true
    # With a session open it asks whether to exit (the "Exit Warning").
    "$ZJ_WINE" "$watcher" ok "Warning" 5000 >/dev/null || true
    wait "$program_pid" || { echo "startup: ZJKetrel ended with an error" >&2; exit 1; }
    awk -v started="$started" -v opened="$opened" '
        { split($3, call, "("); name = call[1]; t = $1 + 0 }
        name == "VyxApiOpenEx" && !first { first = t; counting = 1 }
        counting { calls++ }
        name == "VyxIsModemReady" && counting { if (!firstReady) firstReady = t; ready = t }
        name == "VyxGetE911Mode" && counting { last = t; counting = 0 }
        END { printf "%.4f %.4f %.4f %d %.4f\n", (opened - started) - (last - first), last - first, ready - firstReady,
              calls, opened - started }
    ' <<<"$log" >>"$work/session"
}

session_once
rm -f "$work/session"
for _ in $(seq "$runs"); do session_once; done
echo
echo "launch to an open modem session, median of $runs starts ($ZJ_ARCH)"
printf "%-34s %10s\n" "" "seconds"
printf "%-34s %10.3f\n" "start to the open call (first tick)" "$(median "$work/session" 1)"
printf "%-34s %10.3f\n" "the opening's calls and state read" "$(median "$work/session" 2)"
printf "%-34s %10.3f\n" "  of which waiting for readiness" "$(median "$work/session" 3)"
printf "%-34s %10.3f\n" "start to open session" "$(median "$work/session" 5)"
printf "%-34s %10d\n" "library calls up to the state read" "$(median "$work/session" 4)"
