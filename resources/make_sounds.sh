#!/usr/bin/env bash
# Generates the spoken announcements that Velumat plays when an output,
# the automatic mode or the time switch changes state, in German (the
# program's own language) and in English.
#
# Output: Sounds/*.wav (German) and Sounds/en/*.wav (English) next to this
# script, under the same names, 16-bit signed PCM, mono,
# 22050 Hz, leading/trailing silence trimmed, peak normalised to -1 dBFS.
# The generated files are kept in the repository, so building the program
# needs neither espeak-ng nor sox; run this only to change the announcements.
#
# Needs the Debian packages espeak-ng and sox.
#
# The output is reproducible: dithering is switched off (-D), so running
# the script twice gives byte-identical files.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="$here/Sounds"
mkdir -p "$out"

for tool in espeak-ng sox; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "make_sounds.sh: '$tool' not found (apt-get install espeak-ng sox)" >&2
        exit 1
    }
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Speaking rate in words per minute; a little faster than the default so
# every announcement stays short.
rate=170

# speak VOICE FOLDER FILE TEXT: speak TEXT with the espeak-ng voice and write
# FOLDER/FILE.
speak() {
    local voice="$1" folder="$2" name="$3" text="$4"
    mkdir -p "$folder"
    # -b 1: the text is UTF-8 (umlauts in "fünf", "Anschlüsse", ...).
    espeak-ng -v "$voice" -s "$rate" -b 1 -w "$tmp/raw.wav" "$text"
    # silence ... reverse silence ... reverse: trim quiet parts at both ends;
    # pad: keep 20 ms of silence so the start is not cut off abruptly;
    # norm -1: loudest sample at -1 dBFS.
    # --comment "": no "Processed by SoX" text chunk in the file.
    sox -D "$tmp/raw.wav" --comment "" \
        -b 16 -e signed-integer -c 1 -r 22050 "$folder/$name" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
        pad 0.02 0.02 norm -1
}

# The German set: Sounds/.
say() { speak de "$out" "$@"; }
numbers=(eins zwei drei vier fünf sechs sieben acht)
for i in "${!numbers[@]}"; do
    n=$((i + 1))
    say "A${n}Start.wav" "Anschluss ${numbers[$i]} ein"
    say "A${n}Ende.wav"  "Anschluss ${numbers[$i]} aus"
done

say AutoStart.wav "Automatik ein"
say AutoStop.wav  "Automatik aus"
say ZeitStart.wav "Zeitschaltung ein"
say Zeitstop.wav  "Zeitschaltung aus"
say Achtung.wav   "Achtung, Anschlüsse werden gelöscht"
say Achtung2.wav  "Achtung, Anschlüsse bleiben erhalten"

# The English set under the same names: Sounds/en/.
say() { speak en-gb "$out/en" "$@"; }
numbers=(one two three four five six seven eight)
for i in "${!numbers[@]}"; do
    n=$((i + 1))
    say "A${n}Start.wav" "Output ${numbers[$i]} on"
    say "A${n}Ende.wav"  "Output ${numbers[$i]} off"
done

say AutoStart.wav "Automatic control on"
say AutoStop.wav  "Automatic control off"
say ZeitStart.wav "Time switch on"
say Zeitstop.wav  "Time switch off"
say Achtung.wav   "Attention, outputs will be cleared"
say Achtung2.wav  "Attention, outputs are kept"

echo "make_sounds.sh: $(find "$out" -name "*.wav" | wc -l) files in $out"
