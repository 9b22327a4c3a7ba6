#!/usr/bin/env bash
# Registers the built executable with the desktop for the current user: a
# .desktop entry that owns x-scheme-handler/zentrova-one, so zentrova-one://
# links open the app (or reach the copy that runs already).
set -euo pipefail
cd "$(dirname "$0")/.."
exe="$PWD/build/zentrova-one"
[[ -x "$exe" ]] || { echo "install: build the app first (make build)" >&2; exit 1; }
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
sed "s|@EXEC@|$exe|" data/zentrova-one.desktop.in >"$apps/zentrova-one.desktop"
command -v update-desktop-database >/dev/null && update-desktop-database "$apps" 2>/dev/null || true
xdg-mime default zentrova-one.desktop x-scheme-handler/zentrova-one
echo "install: $apps/zentrova-one.desktop handles zentrova-one:// links"
