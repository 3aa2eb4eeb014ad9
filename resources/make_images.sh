#!/usr/bin/env bash
# Generates the bitmaps Velumat uses:
#   leds/led0.png ... led7.png  unlit LED, 16x16 (all eight identical)
#   leds/led8.png               lit LED, 16x16
#   icons/hicolor/NxN/apps/velumat.png   program icon, rendered from icons/velumat.svg
#   icons/velumat-32.png        32x32 program icon for the window title bar
#   icons/sound.png             32x32 loudspeaker for the sound window
#
# Output goes next to this script, whatever the current directory is.
# The generated files are kept in the repository, so building the program
# does not need these tools; run this only to change the artwork.
#
# Needs the Debian packages imagemagick (convert) and librsvg2-bin
# (rsvg-convert; ImageMagick's built-in SVG renderer gets gradients and
# strokes wrong, so SVG files are rendered by librsvg).
#
# PNGs are written without metadata (-strip, no date/time chunks), so
# running the script twice gives byte-identical files.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"

# Debian's ImageMagick 6 binary under its own name first, so a differently
# behaving "convert" earlier in PATH is not picked up; CONVERT overrides.
if [[ -z "${CONVERT:-}" ]]; then
    for c in convert-im6.q16 convert; do
        if command -v "$c" >/dev/null 2>&1; then CONVERT="$(command -v "$c")"; break; fi
    done
fi
[[ -n "${CONVERT:-}" ]] || { echo "make_images.sh: convert not found (apt-get install imagemagick)" >&2; exit 1; }
command -v rsvg-convert >/dev/null 2>&1 \
    || { echo "make_images.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# save IN OUT: write IN as an 8-bit RGBA PNG without metadata.
save() {
    mkdir -p "$(dirname "$2")"
    "$CONVERT" "$1" -strip -depth 8 -define png:color-type=6 \
        -define png:exclude-chunks=date,time "$2"
}

# ---------------------------------------------------------------- LEDs
# Drawn at 128x128 and box-averaged down to 16x16 (8x8 supersampling),
# which gives clean anti-aliased edges. The LED body has a radius of 52
# (6.5 px at the final size); the lit LED adds a red glow around it.
S=128
mkdir -p "$tmp/led"
cd "$tmp/led"

# Round mask for the LED body.
"$CONVERT" -size ${S}x${S} xc:black -fill white -draw "circle 64,64 64,12" mask.png

# Unlit: dark red-grey body, lighter towards the upper left.
"$CONVERT" -size ${S}x${S} -define gradient:center=54,50 -define gradient:radii=62,62 \
    radial-gradient:'#8a4a46-#2a1616' \
    mask.png -alpha off -compose CopyOpacity -composite \
    -fill none -stroke '#1a0c0c' -strokewidth 4 -draw "circle 64,64 64,14" off_body.png
# Soft highlight (reflection of the light source).
"$CONVERT" -size ${S}x${S} xc:none -fill 'rgba(255,255,255,0.45)' \
    -draw "ellipse 50,42 18,12 0,360" -blur 0x4 off_hl.png
"$CONVERT" off_body.png off_hl.png -compose over -composite -scale 16x16 off.png

# Lit: colour ramp from deep red at the rim through bright red to an
# almost white hot spot, applied to a radial gradient.
"$CONVERT" -size 1x100 gradient:'#9a0000-#ff2a14' \
           -size 1x60  gradient:'#ff2a14-#ff9a80' \
           -size 1x40  gradient:'#ff9a80-#fff4ec' -append ramp.png
"$CONVERT" -size ${S}x${S} -define gradient:center=56,54 -define gradient:radii=58,58 \
    radial-gradient:white-black ramp.png -clut \
    mask.png -alpha off -compose CopyOpacity -composite \
    -fill none -stroke '#7a0000' -strokewidth 3 -draw "circle 64,64 64,13.5" on_body.png
# Glow: red, fading out towards the edge of the image.
"$CONVERT" -size ${S}x${S} xc:'#ff2a14' \
    \( -size ${S}x${S} radial-gradient:white-black -evaluate pow 1.5 \) \
    -alpha off -compose CopyOpacity -composite on_glow.png
"$CONVERT" -size ${S}x${S} xc:none -fill 'rgba(255,255,255,0.7)' \
    -draw "ellipse 50,42 16,10 0,360" -blur 0x4 on_hl.png
"$CONVERT" on_glow.png on_body.png -compose over -composite \
    on_hl.png -compose over -composite -scale 16x16 on.png

save off.png "$here/leds/led0.png"
for i in 1 2 3 4 5 6 7; do
    cp "$here/leds/led0.png" "$here/leds/led$i.png"
done
save on.png "$here/leds/led8.png"

# ---------------------------------------------------------- program icon
for n in 16 32 48 64 128 256; do
    rsvg-convert -w "$n" -h "$n" -o "$tmp/velumat-$n.png" "$here/icons/velumat.svg"
    save "$tmp/velumat-$n.png" "$here/icons/hicolor/${n}x${n}/apps/velumat.png"
done
cp "$here/icons/hicolor/32x32/apps/velumat.png" "$here/icons/velumat-32.png"

# ------------------------------------------------------------ loudspeaker
cat > "$tmp/sound.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <defs>
    <linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5b636e"/>
      <stop offset="1" stop-color="#2c3138"/>
    </linearGradient>
  </defs>
  <path d="M 2.5 12 L 8 12 L 15 5.5 L 15 26.5 L 8 20 L 2.5 20 Z"
        fill="url(#body)" stroke="#1d2126" stroke-width="1.2" stroke-linejoin="round"/>
  <g fill="none" stroke="#2f7bd0" stroke-width="2.2" stroke-linecap="round">
    <path d="M 18.5 12.5 A 4.5 4.5 0 0 1 18.5 19.5"/>
    <path d="M 21.5 9 A 9 9 0 0 1 21.5 23"/>
    <path d="M 24.5 5.5 A 13.5 13.5 0 0 1 24.5 26.5"/>
  </g>
</svg>
SVG
rsvg-convert -w 32 -h 32 -o "$tmp/sound.png" "$tmp/sound.svg"
save "$tmp/sound.png" "$here/icons/sound.png"

echo "make_images.sh: images written below $here"
