#!/usr/bin/env bash
# Builds Velumat, starts it on a virtual X display (Xvfb) in a German locale on a simulated
# port and saves PNG pictures of the main window, the time-switch window and the window
# "Fernsteuerung" (connected to a mosquitto broker of its own on 127.0.0.1), and the main
# window in English, to docs/screenshots/. VELUMAT_BUILD_DIR picks another build folder than build/default.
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
broker=""
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$broker" ] || kill "$broker" 2>/dev/null || true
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

# Starts Velumat with the given arguments. A desktop's own Qt theme or style would change the
# look of the pictures; the settings go to a folder of the script's own.
start_velumat() {
    env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u QT_SCALE_FACTOR -u XDG_CURRENT_DESKTOP \
        LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
        VELUMAT_PORT_DEVICE="$work/port.bin" XDG_CONFIG_HOME="$work/config" \
        "$build/src/app/velumat" "$@" >"$work/velumat.log" 2>&1 &
    app=$!
}
start_velumat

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

# A second run with remote control on a broker of its own; without a window manager the
# first run's modal window cannot be closed, so it simply ends.
kill "$app"
wait "$app" 2>/dev/null || true
app=""
port=$(shuf -i 20000-60000 -n 1)
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" >"$work/mosquitto.conf"
/usr/sbin/mosquitto -c "$work/mosquitto.conf" >"$work/mosquitto.log" 2>&1 &
broker=$!
start_velumat --mqtt "mqtt://127.0.0.1:$port" --mqtt-node keller
main=$(window Steuerungssoftware) || true
[ -n "$main" ] || { cat "$work/velumat.log" >&2; echo "main window did not appear" >&2; exit 1; }
for _ in $(seq 100); do
    grep -q "MQTT: verbunden" "$work/velumat.log" && break
    sleep 0.1
done
grep -q "MQTT: verbunden" "$work/velumat.log" || { cat "$work/velumat.log" "$work/mosquitto.log" >&2; echo "no connection to the broker" >&2; exit 1; }
# "Einstellungen" is the third menu; "Fernsteuerung" its fourth item.
xdotool mousemove --window "$main" 15 10 click 1
sleep 0.5
xdotool key --delay 300 Right Right Down Down Down Return
remote=$(window Fernsteuerung) || true
[ -n "$remote" ] || { cat "$work/velumat.log" >&2; echo "window Fernsteuerung did not appear" >&2; exit 1; }
sleep 1
shot "$remote" docs/screenshots/remote-control.png

# The main window once more in English (the German ones above are the program's own
# language); --language picks it whatever the locale.
kill "$app"
wait "$app" 2>/dev/null || true
app=""
start_velumat --language en
main=$(window "Control software") || true
[ -n "$main" ] || { cat "$work/velumat.log" >&2; echo "English main window did not appear" >&2; exit 1; }
sleep 2
shot "$main" docs/screenshots/main-window-en.png
