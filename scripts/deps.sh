#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and packaging Velumat need,
# and any further packages named as arguments.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
    libglib2.0-dev
    libqt6multimedia6 qt6-qpa-plugins
    libmosquitto-dev mosquitto mosquitto-clients openssl
    libhidapi-dev libftdi1-dev libgpiod-dev libsystemd-dev
    dbus-daemon
    dpkg-dev file
    tzdata
    "$@"
)

if [ "${VELUMAT_SKIP_DEPS:-}" = 1 ]; then
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
