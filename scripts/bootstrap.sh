#!/usr/bin/env bash
# Installs what the build and the tests need and is not there yet:
# the Debian packages of scripts/packages.txt, then the npm workspaces.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < scripts/packages.txt
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.zentrova-lock-stamp
if [[ ! -f "$stamp" ]] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi

# The colour emoji font the web client serves itself (see web/scripts/emoji_font.ts). It is
# taken from Debian's package without installing it: registered with fontconfig, the font
# would lend spaces and digits to ordinary text.
emoji_dir=.cache/fonts
if [[ ! -s "$emoji_dir/NotoColorEmoji.ttf" ]]; then
  echo "bootstrap: fetching the colour emoji font"
  work=$(mktemp -d)
  # A fresh machine may have no package lists yet: fetch them and try once more.
  if ! (cd "$work" && apt-get download -qq fonts-noto-color-emoji 2>/dev/null); then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    (cd "$work" && apt-get download -qq fonts-noto-color-emoji)
  fi
  dpkg-deb -x "$work"/fonts-noto-color-emoji_*.deb "$work/root"
  mkdir -p "$emoji_dir"
  cp "$work/root/usr/share/doc/fonts-noto-color-emoji/copyright" "$emoji_dir/NotoColorEmoji.copyright"
  cp "$work/root/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf" "$emoji_dir/NotoColorEmoji.ttf.part"
  mv "$emoji_dir/NotoColorEmoji.ttf.part" "$emoji_dir/NotoColorEmoji.ttf"
  rm -rf "$work"
fi
