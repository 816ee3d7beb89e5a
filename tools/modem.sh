# Sourced by the scripts that start ZJKetrel: attaches the simulated ZJ modem
# of the native build (on 127.0.0.1:2103, or $ZJ_MODEM_PORT), keeping its
# state in <build-root>/modem. Needs: $root (the build root).
# Defines zj_modem_up and zj_modem_down.

zj_modem_pid=

zj_modem_up() {
    mkdir -p "$root/modem"
    rm -f "$root/modem/port"
    "$root/native/platform/vyxcdma1x/device/zjmodem" --port "${ZJ_MODEM_PORT:-2103}" \
        --state "$root/modem/zjmodem.state" --port-file "$root/modem/port" &
    zj_modem_pid=$!
    for _ in $(seq 50); do
        [ -f "$root/modem/port" ] || ! kill -0 "$zj_modem_pid" 2>/dev/null && break
        sleep 0.1
    done
    [ -f "$root/modem/port" ] || echo "modem: the simulated modem did not start; ZJKetrel will find no modem" >&2
}

zj_modem_down() {
    if [ -n "$zj_modem_pid" ]; then
        kill "$zj_modem_pid" 2>/dev/null || true
        wait "$zj_modem_pid" 2>/dev/null || true
        zj_modem_pid=
    fi
}
