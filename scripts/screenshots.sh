#!/usr/bin/env bash
# Builds Velumat, starts it on a virtual X display (Xvfb) in a German locale on a simulated
# port and saves PNG pictures of the main window and of the time-switch window to
# docs/screenshots/. VELUMAT_BUILD_DIR picks another build folder than build/default.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"

scripts/deps.sh xvfb xdotool x11-utils imagemagick locales
if ! locale -a | grep -qix 'de_DE.utf-\?8'; then
    as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

build="${VELUMAT_BUILD_DIR:-build/default}"
if [ "$build" = build/default ]; then
    configure_and_build default "" velumat
else
    # Another folder keeps its own configuration; only one not configured yet is.
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$build" --target velumat
fi

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# A desktop's own Qt theme or style would change the look of the pictures.
env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u QT_SCALE_FACTOR -u XDG_CURRENT_DESKTOP \
    LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
    VELUMAT_PORT_DEVICE="$work/port.bin" \
    "$build/src/app/velumat" >"$work/velumat.log" 2>&1 &
app=$!

window() {
    timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
shot() {
    import -window "$1" -strip "$2"
    echo "$2"
}

mkdir -p docs/screenshots
main=$(window Steuerungssoftware) || true
[ -n "$main" ] || { cat "$work/velumat.log" >&2; echo "main window did not appear" >&2; exit 1; }
# The clock and date labels show the real time from the first clock tick on.
sleep 2
shot "$main" docs/screenshots/main-window.png

# The menus have no accelerators: a click on the first menu of the bar ("Anschlüsse")
# opens it, Right moves on to "Ablauf" with its first item marked, Down marks
# "Zeitschalter".
xdotool mousemove --window "$main" 15 10 click 1
sleep 0.5
xdotool key --delay 300 Right Down Return
timeswitch=$(window Zeitschaltung) || true
[ -n "$timeswitch" ] || { cat "$work/velumat.log" >&2; echo "time-switch window did not appear" >&2; exit 1; }
sleep 1
shot "$timeswitch" docs/screenshots/time-switch.png
