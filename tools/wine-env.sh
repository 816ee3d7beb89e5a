# Sourced by the scripts that run Windows programs: a Wine prefix per build
# tree (Windows XP; 32-bit where the machine runs 32-bit code), a wineserver kept alive while they run, and an
# Xvfb display when there is no display to draw on.
# Needs: $root (the build root) and tools/arch.sh sourced.
# Defines zj_wine_up and zj_wine_down.

zj_wine_up() {
    export WINEPREFIX="$root/win/wineprefix"
    export WINEARCH=$ZJ_WINEARCH
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

    if [ -z "${DISPLAY:-}" ] || [ "${ZJ_XVFB:-}" = 1 ]; then
        local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
        ZJ_XVFB_PID=$!
        local number; read -r number <"$fifo"; rm -f "$fifo"
        export DISPLAY=":$number"
        echo "wine-env: Xvfb on display $DISPLAY"
    fi

    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine-env: creating the Wine prefix $WINEPREFIX"
        "$ZJ_WINE" wineboot -i >/dev/null 2>&1
        "$ZJ_WINE" reg add 'HKCU\Software\Wine' /v Version /d winxp /f >/dev/null 2>&1
        # A program that crashes ends at once with the exception's code,
        # instead of waiting on a crash dialog until its time-out; the
        # debugger's automatic mode would even end some with code 0.
        "$ZJ_WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d "" /f >/dev/null 2>&1
        # A virtual desktop gives windows their captions and frames (Xvfb has
        # no window manager) and shows the tray, as a user's screen would.
        "$ZJ_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        "$ZJ_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        "$ZJ_WINESERVER" -w
    fi
    # Windows lists a COM port only when the prefix registers it; the Modem
    # Debug tests' port, a pseudo-terminal a test links there, is one.
    if ! grep -q '"COM90"=' "$WINEPREFIX/system.reg" 2>/dev/null; then
        "$ZJ_WINE" reg add 'HKLM\Software\Wine\Ports' /v COM90 /d "$WINEPREFIX/debugport90" /f >/dev/null 2>&1
        "$ZJ_WINESERVER" -w
    fi
    "$ZJ_WINESERVER" -p
    "$ZJ_WINE" cmd /c exit >/dev/null 2>&1 || true  # the first start warms the server
    # The desktop is up before the first test, so that programs started in
    # parallel do not race to create it.
    "$ZJ_WINE" explorer /desktop=Default,1024x768 >/dev/null 2>&1 &
    sleep 1
}

zj_wine_down() {
    "$ZJ_WINESERVER" -k 2>/dev/null || true
    if [ -n "${ZJ_XVFB_PID:-}" ]; then
        kill "$ZJ_XVFB_PID" 2>/dev/null || true
        wait "$ZJ_XVFB_PID" 2>/dev/null || true
    fi
}
