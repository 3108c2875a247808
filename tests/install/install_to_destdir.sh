#!/bin/sh
# Installs the build into a fresh DESTDIR under prefix /usr, as a package build does, and
# checks that every file a desktop needs is there: the binary, the fonts with their licence,
# the launcher entry, the metadata, the icons at their sizes, the manual page and the licence.
# Usage: install_to_destdir.sh BUILD_DIR DESTDIR APP_ID
set -eu
build=$1
dest=$2
id=$3
rm -rf "$dest"
DESTDIR="$dest" "${CMAKE:-cmake}" --install "$build" --prefix /usr > "$dest.log" 2>&1 || { cat "$dest.log"; exit 1; }

status=0
expect() {
  if [ ! -f "$dest/usr/$1" ]; then
    echo "missing after the install: usr/$1"
    status=1
  fi
}
expect bin/vornisk
for font in Roboto-Regular Roboto-Light Roboto-Medium Roboto-Bold; do
  expect share/vornisk/fonts/$font.ttf
done
expect share/vornisk/fonts/LICENSE
expect share/vornisk/fonts/README
grep -q "Apache License" "$dest/usr/share/vornisk/fonts/LICENSE" || { echo "the fonts' LICENSE is not the Apache licence"; status=1; }
expect share/applications/$id.desktop
expect share/metainfo/$id.metainfo.xml
expect share/man/man6/vornisk.6
expect share/doc/vornisk/LICENSE
expect share/doc/vornisk/copyright
for size in 16 32 48 64 128 256 512; do
  icon=share/icons/hicolor/${size}x${size}/apps/$id.png
  expect "$icon"
  if [ -f "$dest/usr/$icon" ] && ! file "$dest/usr/$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA"; then
    echo "not a $size x $size RGBA PNG: $(file "$dest/usr/$icon")"
    status=1
  fi
done
# No path of the build tree may be written into what is installed; the binary is looked at
# without its debugging sections, which name the folder it was compiled in.
strip -o "$dest.stripped" "$dest/usr/bin/vornisk"
if grep -rlF "$(cd "$build" && pwd)" "$dest" "$dest.stripped" | grep -vx "$dest/usr/bin/vornisk" > "$dest.paths"; then
  echo "installed files that name the build folder:"
  cat "$dest.paths"
  status=1
fi
exit $status
