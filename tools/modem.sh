# Sourced by the scripts that start ZJKetrel: attaches the simulated ZJ modem
# of the native build (on 127.0.0.1:2103, or $ZJ_MODEM_PORT), keeping its
# state in <build-root>/modem, and installs it into the Wine prefix as the
# modem's installer does: the modem's class entry with its COM port, which
# is where ZJKetrel looks for it, and the enumeration entry naming it by the
# modem's hardware id, which is how ZJScriptTool finds it. Needs: $root (the build root) and, for the
# entry, the Wine environment (tools/wine-env.sh, zj_wine_up).
# Its COM port (a pseudo-terminal, linked at zjmodem.state.serial) becomes
# the prefix's COM3, the port the modem's entry is attached to.
# Defines zj_modem_up, zj_modem_install, zj_modem_uninstall and zj_modem_down.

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

# The NT family's modem class; the program reads "DriverDesc" and
# "AttachedTo" of its numbered entries.
zj_modem_key='HKLM\SYSTEM\CurrentControlSet\Control\Class\{4D36E96D-E325-11CE-BFC1-08002BE10318}\0000'

# Where the card's installation leaves the port name that a firmware
# upgrade looks up (NT family, then every version).
zj_modem_port_keys=(
    'HKLM\System\CurrentControlSet\enum\mf\pcmcia#CORVANE-LINKORA_VESTA-5A3C\1#child0000\Device Parameters'
    'HKLM\ENUM\MF\CHILD0000\PCMCIA&CORVANE-LINKORA_VESTA-5A3C&0'
)

zj_modem_install() {
    local com=${ZJ_MODEM_COM:-COM3}
    "$ZJ_WINE" reg add "$zj_modem_key" /v DriverDesc /d "Corvane ZJ Series Modem" /f >/dev/null 2>&1
    "$ZJ_WINE" reg add "$zj_modem_key" /v FriendlyName /d "Corvane ZJ Series Modem" /f >/dev/null 2>&1
    "$ZJ_WINE" reg add "$zj_modem_key" /v AttachedTo /d "$com" /f >/dev/null 2>&1
    local key
    for key in "${zj_modem_port_keys[@]}"; do
        "$ZJ_WINE" reg add "$key" /v Portname /d "$com" /f >/dev/null 2>&1
    done
    # The link stays valid across restarts of the modem: it names the
    # modem's own stable link, not the pseudo-terminal of one run.
    ln -sfn "$root/modem/zjmodem.state.serial" "$WINEPREFIX/dosdevices/$(echo "$com" | tr 'A-Z' 'a-z')"
    zj_modem_enum_add 0000
    # ZJ_MODEM_ENTRIES=2: a second modem entry, as a second card leaves it.
    # ZJScriptTool then talks to the modem through its library instead of
    # the COM port.
    if [ "${ZJ_MODEM_ENTRIES:-1}" = 2 ]; then
        "$ZJ_WINE" reg add "${zj_modem_key%0000}0001" /v AttachedTo /d COM4 /f >/dev/null 2>&1
        zj_modem_enum_add 0001
    fi
}

# The modem's enumeration entry (Windows 2000/XP): its hardware id and the
# class entry that holds its driver and port.
zj_modem_enum_key='HKLM\SYSTEM\CurrentControlSet\Enum\Root\MODEM'
zj_modem_enum_add() {
    "$ZJ_WINE" reg add "$zj_modem_enum_key\\$1" /v HardwareID /t REG_MULTI_SZ /d 'SERENUM\VYX0001' /f \
        >/dev/null 2>&1
    "$ZJ_WINE" reg add "$zj_modem_enum_key\\$1" /v Driver \
        /d "{4D36E96D-E325-11CE-BFC1-08002BE10318}\\$1" /f >/dev/null 2>&1
}

zj_modem_uninstall() {
    "$ZJ_WINE" reg delete "$zj_modem_key" /f >/dev/null 2>&1 || true
    "$ZJ_WINE" reg delete "${zj_modem_key%0000}0001" /f >/dev/null 2>&1 || true
    for entry in 0000 0001; do
        "$ZJ_WINE" reg delete "$zj_modem_enum_key\\$entry" /f >/dev/null 2>&1 || true
    done
    local key
    for key in "${zj_modem_port_keys[@]}"; do
        "$ZJ_WINE" reg delete "$key" /f >/dev/null 2>&1 || true
    done
    rm -f "$WINEPREFIX/dosdevices/$(echo "${ZJ_MODEM_COM:-COM3}" | tr 'A-Z' 'a-z')"
}

zj_modem_down() {
    if [ -n "$zj_modem_pid" ]; then
        kill "$zj_modem_pid" 2>/dev/null || true
        wait "$zj_modem_pid" 2>/dev/null || true
        zj_modem_pid=
    fi
}
