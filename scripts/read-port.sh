#!/usr/bin/env bash
# Prints the byte the simulated port holds at a port number (default 0x378), as a number
# and as the eight outputs, output 1 first. With -w it keeps printing every half second.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
file="${VELUMAT_PORT_DEVICE:-build/default/simulated-port.bin}"
port=$((${PORT:-0x378}))
show() {
    local byte
    byte=$(od -An -tu1 -j "$port" -N1 "$file" | tr -d ' ')
    [ -n "$byte" ] || { echo "nothing written to port $port yet"; return; }
    local bits=""
    for n in 0 1 2 3 4 5 6 7; do bits+="$(( (byte >> n) & 1 ))"; done
    echo "port $port = $byte   Anschluss 1..8: $bits"
}
if [ "${1:-}" = -w ]; then
    while true; do show; sleep 0.5; done
else
    show
fi
