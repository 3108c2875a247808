#!/bin/sh
# Builds the Debian package with CPack and reads it back: its control fields (the library
# dependencies come from dpkg-shlibdeps), the files it installs, and a stripped binary.
# Usage: package_deb.sh BUILD_DIR OUT_DIR APP_ID
set -eu
build=$1
out=$2
id=$3
rm -rf "$out"
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out.log" 2>&1 || { cat "$out.log"; exit 1; }
deb=$(ls "$out"/vornisk_*.deb)
status=0
info=$(dpkg-deb -I "$deb")
for field in "Package: vornisk" "Section: games" "Maintainer: .* <.*@.*>" "Description: mine-clearing puzzle game" \
             "Depends: .*libsdl2-2.0-0" "Depends: .*libsdl2-ttf-2.0-0" "Depends: .*libsdl2-image-2.0-0" \
             "Depends: .*libopenal1" "Depends: .*libstdc++6"; do
  echo "$info" | grep -q "^ $field" || { echo "the package's control has no '$field'"; status=1; }
done
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/vornisk ./usr/share/vornisk/fonts/Roboto-Regular.ttf ./usr/share/vornisk/fonts/LICENSE \
            ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/icons/hicolor/16x16/apps/$id.png ./usr/share/icons/hicolor/512x512/apps/$id.png \
            ./usr/share/man/man6/vornisk.6 ./usr/share/doc/vornisk/copyright; do
  echo "$files" | grep -qx "$path" || { echo "the package lacks $path"; status=1; }
done
dpkg-deb -x "$deb" "$out/root"
file "$out/root/usr/bin/vornisk" | grep -q ", stripped" || { echo "the packaged binary is not stripped"; status=1; }
exit $status
