#!/usr/bin/env bash
# What ZJKetrel costs while nothing happens: started as tools/run.sh starts
# it (the simulated modem attached, a private Xvfb display) and followed to
# an open modem session, then left alone; the CPU time (user + system) its
# process uses over a fixed time is printed as a share of one core, beside
# that of the bare dialog of the start-up benchmark, which runs over the
# same time on the same display, that of the bare dialog running a 500 ms
# timer that does nothing (what a heartbeat alone costs under this Wine),
# and that of the simulated modem. Each run
# starts both programs anew; the medians of the runs come last (goal:
# ZJKetrel below 0.1% of a core).
# Usage: tools/bench/idle.sh [seconds] [runs] [build-root]   (after tools/build.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
runs=${2:-3}
root=$(cd "${3:-$top/build}" && pwd)
# The first ticks after the opening still fill the windows; they are not idle.
settle=5
# How long a password prompt for the automatic data call may take to come.
prompt_wait=${ZJ_IDLE_PROMPT_MS:-15000}
prompts=0

ZJ_XVFB=1
. "$top/tools/arch.sh"
. "$top/tools/wine-env.sh"
. "$top/tools/modem.sh"
work=$(mktemp -d)
trap 'zj_modem_uninstall; zj_modem_down; zj_wine_down; rm -rf "$work"' EXIT
zj_modem_up
zj_wine_up >/dev/null
zj_modem_install
ctl="$root/native/platform/vyxcdma1x/device/zjmodemctl"
# As tools/run.sh sets it up: the platform stand-ins installed in the
# prefix, dial-up networking through ours.
"$ZJ_WINE" "$root/win/standins/StandInSetup.exe" || echo "idle: the platform stand-ins are not all installed" >&2
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;rasapi32,netcfgx=n"

watcher="$root/win/bench/MainWindow.exe"
ketrel="$root/win/bin/ZJKetrel.exe"
bare="$root/win/bench/BareDialog.exe"
for f in "$watcher" "$ketrel" "$bare" "$ctl"; do
    [ -f "$f" ] || { echo "idle: $f is missing; run tools/build.sh" >&2; exit 2; }
done
ticks=$(getconf CLK_TCK)

# User + system clock ticks of a process and its threads, gone ones too.
cpu_ticks() {  # pid
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# The share of one core, in percent, that <ticks> are over <seconds>.
percent() {  # ticks, seconds
    awk -v t="$1" -v s="$2" -v hz="$ticks" 'BEGIN { printf "%.3f", 100 * t / hz / s }'
}

# One run: appends "<ZJKetrel %> <bare dialog %> <modem %> <ticking %>" to
# $work/idle.
idle_once() {
    local log ketrel_pid bare_pid tick_pid
    "$ctl" log clear >/dev/null
    "$ZJ_WINE" "$ketrel" &
    ketrel_pid=$!
    for _ in $(seq 3000); do
        log=$("$ctl" log)
        grep -q "VyxGetE911Mode" <<<"$log" && break
        sleep 0.01
    done
    grep -q "VyxGetE911Mode" <<<"$log" || { echo "idle: no session opened within 30 s" >&2; exit 1; }
    # The open session dials its data connection on its own, and an entry
    # without a saved password asks for one: the user turns it down, and the
    # program is left with nothing to do. (Left open, the prompt's caret
    # blinking in its field is most of what the program costs.)
    if "$ZJ_WINE" "$watcher" cancel "Enter Password" "$prompt_wait" >/dev/null; then
        prompts=$((prompts + 1))
    fi
    "$ZJ_WINE" "$bare" &
    bare_pid=$!
    "$ZJ_WINE" "$watcher" wait "Bare Dialog" 60000 >/dev/null || { echo "idle: no bare dialog" >&2; exit 1; }
    "$ZJ_WINE" "$bare" --tick &
    tick_pid=$!
    "$ZJ_WINE" "$watcher" wait "Bare Dialog Ticking" 60000 >/dev/null || { echo "idle: no ticking dialog" >&2; exit 1; }
    sleep "$settle"

    local k0 b0 m0 c0 k1 b1 m1 c1 t0 t1
    t0=$EPOCHREALTIME
    k0=$(cpu_ticks "$ketrel_pid"); b0=$(cpu_ticks "$bare_pid"); m0=$(cpu_ticks "$zj_modem_pid")
    c0=$(cpu_ticks "$tick_pid")
    sleep "$seconds"
    k1=$(cpu_ticks "$ketrel_pid"); b1=$(cpu_ticks "$bare_pid"); m1=$(cpu_ticks "$zj_modem_pid")
    c1=$(cpu_ticks "$tick_pid")
    t1=$EPOCHREALTIME
    local span; span=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    echo "$(percent $((k1 - k0)) "$span") $(percent $((b1 - b0)) "$span") $(percent $((m1 - m0)) "$span") $(percent $((c1 - c0)) "$span")" \
        >>"$work/idle"
    printf "run %d: ZJKetrel %s%%  bare dialog %s%%  simulated modem %s%%  ticking dialog %s%%\n" \
        "$(wc -l <"$work/idle")" \
        $(tail -n 1 "$work/idle")

    "$ZJ_WINE" "$watcher" close "Bare Dialog Ticking" 60000 >/dev/null || true
    "$ZJ_WINE" "$watcher" close "Bare Dialog" 60000 >/dev/null || true
    "$ZJ_WINE" "$watcher" close "ZJ Vesta GPS Ketrel" 60000 >/dev/null || true
    # With a session open it asks whether to exit (the "Exit Warning").
    "$ZJ_WINE" "$watcher" ok "Warning" 5000 >/dev/null || true
    wait "$bare_pid" || { echo "idle: the bare dialog ended with an error" >&2; exit 1; }
    wait "$tick_pid" || { echo "idle: the ticking dialog ended with an error" >&2; exit 1; }
    wait "$ketrel_pid" || { echo "idle: ZJKetrel ended with an error" >&2; exit 1; }
}

for _ in $(seq "$runs"); do idle_once; done

median() {  # column
    cut -d' ' -f"$1" "$work/idle" | sort -g | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "idle with an open session, ${seconds} s each, median of $runs runs ($ZJ_ARCH)"
echo "password prompts of the automatic data call turned down: $prompts of $runs runs"
printf "%-20s %12s\n" "" "% of a core"
printf "%-20s %12.3f\n" "ZJKetrel.exe" "$(median 1)"
printf "%-20s %12.3f\n" "BareDialog.exe" "$(median 2)"
printf "%-20s %12.3f\n" "  with a 500 ms timer" "$(median 4)"
printf "%-20s %12.3f\n" "simulated modem" "$(median 3)"
