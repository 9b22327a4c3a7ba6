#!/usr/bin/env bash
# Regenerates the app's own images, logos, sounds and bundle icons. They are
# committed; the build never runs this. Needs ImageMagick (convert), ffmpeg
# with libmp3lame, and python3.
#   bash scripts/make-assets.sh
set -euo pipefail
cd "$(dirname "$0")/.."
pub=web/public
icons=config/icons
mkdir -p "$pub/sounds" "$icons"

# --- backgrounds and pictures: gradients with a few soft shapes ------------
# background NAME WIDTH HEIGHT FROM TO [extra convert drawing arguments...]
background() {
  local name=$1 w=$2 h=$3 from=$4 to=$5
  shift 5
  convert -size "${w}x${h}" "gradient:${from}-${to}" "$@" -blur 0x6 -strip \
    -define png:compression-level=9 -colors 48 "PNG8:$pub/$name"
}
background "Splash-background.png" 960 540 "#02040a" "#142a5c" \
  -fill "#1d3f8a80" -draw "circle 700,420 700,160" -fill "#3a1d6e60" -draw "circle 180,120 180,20"
background "about-background-image.png" 960 540 "#0b1022" "#3b2a7a" \
  -fill "#5b8cff50" -draw "ellipse 480,400 420,90 0,360"
background "call-background.png" 960 540 "#05070f" "#0f3b4a" \
  -fill "#1fb5a640" -draw "circle 760,120 760,10" -fill "#2a5bd740" -draw "circle 160,460 160,360"
background "calling-background-mobile.png" 390 844 "#0a0f24" "#1a4a7a" \
  -fill "#6aa8ff40" -draw "circle 195,300 195,180"
background "incoming-outgoing-bg.png" 960 540 "#070a18" "#2a1650" \
  -fill "#8a5cff40" -draw "ellipse 480,270 300,160 0,360"
background "join-call-bg.png" 960 540 "#02040a" "#17325e" \
  -fill "#4f8dff40" -draw "roundrectangle 120,120 840,420 40,40"
background "join-call-bg-2.png" 960 540 "#02040a" "#3a1f5c" \
  -fill "#c05cff30" -draw "roundrectangle 200,80 760,460 60,60"
background "login-account-dark-mobile-background.png" 390 844 "#02040a" "#14213d" \
  -fill "#3c6df040" -draw "circle 300,700 300,560"
background "login-account-light-mobile-background.png" 390 844 "#f4f7ff" "#c9d8ff" \
  -fill "#7aa2ff40" -draw "circle 90,160 90,40"
background "Neon Orbital Wavescape.png" 960 540 "#050314" "#3d0f5c" \
  -stroke "#29e0ff90" -strokewidth 6 -fill none -draw "ellipse 480,270 380,120 0,360" \
  -stroke "#ff4fd890" -draw "ellipse 480,270 260,200 0,360"
background "Dreamy Blue-Purple Abstract Tech Waves.png" 960 540 "#1b2a6b" "#6a3bb5" \
  -stroke "#ffffff50" -strokewidth 4 -fill none -draw "bezier 0,400 300,250 600,520 960,300" \
  -draw "bezier 0,460 320,320 640,560 960,360"

# The cube mark, as a picture (also the source of the bundle icons).
cube() {  # cube SIZE OUT
  local s=$1 out=$2
  convert -size "${s}x${s}" xc:none \
    -fill "#3c6df0" -draw "polygon $((s/2)),$((s/10)) $((s*9/10)),$((s*3/10)) $((s/2)),$((s/2)) $((s/10)),$((s*3/10))" \
    -fill "#2447b0" -draw "polygon $((s/10)),$((s*3/10)) $((s/2)),$((s/2)) $((s/2)),$((s*9/10)) $((s/10)),$((s*7/10))" \
    -fill "#7a5cff" -draw "polygon $((s*9/10)),$((s*3/10)) $((s/2)),$((s/2)) $((s/2)),$((s*9/10)) $((s*9/10)),$((s*7/10))" \
    -strip -depth 8 "PNG32:$out"
}
cube 256 "$pub/Zentrova-cube.png"
convert -size 512x160 xc:none -fill "#e8eeff" -font DejaVu-Sans-Bold -pointsize 64 \
  -gravity center -annotate +40+0 "Zentrova" \
  \( "$pub/Zentrova-cube.png" -resize 128x128 \) -gravity west -geometry +8+0 -composite \
  -strip "$pub/Zentrova-dark-logo.png"

# --- logos (SVG) -----------------------------------------------------------
logo_svg() {  # logo_svg OUT WORDMARK_COLOUR WITH_WORDMARK
  local out=$1 colour=$2 words=$3 width=64
  [ "$words" = yes ] && width=360
  {
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$width\" height=\"64\" viewBox=\"0 0 $width 64\">"
    echo '  <polygon points="32,6 58,19 32,32 6,19" fill="#3c6df0"/>'
    echo '  <polygon points="6,19 32,32 32,58 6,45" fill="#2447b0"/>'
    echo '  <polygon points="58,19 32,32 32,58 58,45" fill="#7a5cff"/>'
    echo '  <path d="M22 22h20l-20 14h20" fill="none" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>'
    if [ "$words" = yes ]; then
      echo "  <text x=\"76\" y=\"43\" font-family=\"sans-serif\" font-size=\"30\" font-weight=\"700\" fill=\"$colour\">Zentrova One</text>"
    fi
    echo '</svg>'
  } > "$out"
}
logo_svg "$pub/Zentrova One.svg" "#e8eeff" yes
logo_svg "$pub/Zentrova One-Splash-logo.svg" "#ffffff" yes
logo_svg "$pub/Zentrova One_light.svg" "#0b1022" no
logo_svg "$pub/Zentrova One_dark.svg" "#e8eeff" no

# --- sounds: short tones ---------------------------------------------------
tone() {  # tone OUT FILTERGRAPH
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$2" -ac 1 -ar 22050 -c:a libmp3lame -b:a 48k "$pub/sounds/$1"
}
tone notification-sound.mp3 "sine=frequency=880:duration=0.25,afade=t=out:st=0.1:d=0.15"
tone hang-up-sound.mp3 "sine=frequency=440:duration=0.6,afade=t=out:st=0.3:d=0.3"
tone incoming-call-sound.mp3 "sine=frequency=660:duration=1.5,volume='if(lt(mod(t,0.5),0.3),1,0)':eval=frame"

# --- bundle icons ----------------------------------------------------------
cube 32 "$icons/32x32.png"
cube 128 "$icons/128x128.png"
cube 256 "$icons/128x128@2x.png"
convert "$icons/128x128@2x.png" -define icon:auto-resize=256,128,64,48,32,16 "$icons/icon.ico"
# An ICNS container: "icns", total length, then one chunk per size ("ic07" 128 px, "ic08" 256 px PNG).
python3 - "$icons" <<'EOF'
import struct, sys
d = sys.argv[1]
chunks = b""
for kind, name in ((b"ic07", "128x128.png"), (b"ic08", "128x128@2x.png")):
    data = open(f"{d}/{name}", "rb").read()
    chunks += kind + struct.pack(">I", 8 + len(data)) + data
open(f"{d}/icon.icns", "wb").write(b"icns" + struct.pack(">I", 8 + len(chunks)) + chunks)
EOF
echo "assets written to $pub and $icons"
