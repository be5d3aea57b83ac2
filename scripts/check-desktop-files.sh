#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop sees of it: the desktop
# entry and the software centres' description validate (offline), the icons sit in the hicolor
# theme, the PNG is a real 256 px picture, and the committed SVG is what the icon code draws now.
# Usage: scripts/check-desktop-files.sh BUILD_DIR [CMAKE]
set -euo pipefail
build="$1"
cmake="${2:-cmake}"
source="$(cd "$(dirname "$0")/.." && pwd)"
binary="$build/src/app/downbeat"
[[ -x "$binary" ]] || { echo "no game binary at $binary"; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$cmake" --install "$build" --prefix "$out/usr" >/dev/null
share="$out/usr/share"
for file in applications/downbeat-dojo.desktop metainfo/downbeat-dojo.metainfo.xml \
  icons/hicolor/256x256/apps/downbeat-dojo.png icons/hicolor/scalable/apps/downbeat-dojo.svg; do
  [[ -f "$share/$file" ]] || { echo "not installed: share/$file"; exit 1; }
done
desktop-file-validate "$share/applications/downbeat-dojo.desktop"
appstreamcli validate --no-net "$share/metainfo/downbeat-dojo.metainfo.xml"
"$binary" check-png "$share/icons/hicolor/256x256/apps/downbeat-dojo.png" 256 256
"$binary" icon --svg "$out/drawn.svg" >/dev/null
if ! cmp -s "$out/drawn.svg" "$source/packaging/downbeat-dojo.svg"; then
  echo "packaging/downbeat-dojo.svg is not what the icon code draws now: run scripts/make-icon.sh"
  exit 1
fi
echo "desktop entry, description and icons: installed and valid"
