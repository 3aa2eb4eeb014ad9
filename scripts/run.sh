#!/usr/bin/env bash
# Installs what is needed, builds and starts Velumat. Without a parallel port on this
# machine (no ppdev device, no writable /dev/port) the program runs on a simulated port:
# a file under the build folder whose byte at offset 888 (0x378) is the output byte.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
scripts/deps.sh
configure_and_build default

build=build/default
if [ -z "${VELUMAT_PORT_DEVICE:-}" ]; then
    if ! ls /proc/sys/dev/parport/parport*/base-addr >/dev/null 2>&1; then
        export VELUMAT_PORT_DEVICE="$PWD/$build/simulated-port.bin"
        echo "No parallel port found: running on the simulated port $VELUMAT_PORT_DEVICE"
        echo "Read the output byte with: scripts/read-port.sh"
    fi
fi
cd "$build/src/app"
exec ./velumat "$@"
