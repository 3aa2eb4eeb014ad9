# shellcheck shell=bash
# What the scripts share; each sources it first with
#     source "$(dirname "$0")/lib.sh"
# It stops a script at the first failing command (also inside a pipe) or unset variable, and
# moves into the repository's top folder, where the scripts name every path from.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# as_root COMMAND [ARG...]: runs the command as root, through sudo for any other user.
as_root() {
    if [ "$(id -u)" -ne 0 ]; then
        sudo "$@"
    else
        "$@"
    fi
}

# apt_get ARG...: apt-get as root, without questions (sudo would drop an exported
# DEBIAN_FRONTEND, so it is passed on the command line).
apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

# whole_seconds VALUE USAGE: gives back VALUE when it is a whole number above 0; otherwise
# prints "usage: SCRIPT USAGE" and ends the script with status 2.
whole_seconds() {
    if ! [[ "$1" =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: $0 $2" >&2
        exit 2
    fi
    echo "$1"
}

# configure_and_build PRESET [BUILD_DIR [TARGET...]]: configures the CMake preset, in
# BUILD_DIR instead of the preset's folder when one is given, and builds the targets (what the
# build preset builds when none are named).
configure_and_build() {
    local preset="$1"
    local dir="${2:-}"
    shift $(($# < 2 ? $# : 2))
    local targets=()
    if [ $# -gt 0 ]; then
        targets=(--target "$@")
    fi
    if [ -n "$dir" ]; then
        cmake --preset "$preset" -B "$dir"
        cmake --build "$dir" "${targets[@]}"
    else
        cmake --preset "$preset"
        cmake --build --preset "$preset" "${targets[@]}"
    fi
}
