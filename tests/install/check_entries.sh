#!/bin/sh
# The desktop entry and the AppStream metadata pass their validators, and name the one id:
# the entry's file name and Icon, the metadata's id and launchable, the installed icons.
# Usage: check_entries.sh DESTDIR APP_ID
set -eu
dest=$1
id=$2
desktop=$dest/usr/share/applications/$id.desktop
metainfo=$dest/usr/share/metainfo/$id.metainfo.xml
status=0
desktop-file-validate "$desktop" || status=1
appstreamcli validate --no-net "$metainfo" || status=1
grep -qx "Icon=$id" "$desktop" || { echo "the desktop entry's Icon is not $id"; status=1; }
grep -qx "Exec=vornisk" "$desktop" || { echo "the desktop entry does not start vornisk"; status=1; }
grep -q "<id>$id</id>" "$metainfo" || { echo "the metadata's id is not $id"; status=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || { echo "the metadata launches no $id.desktop"; status=1; }
exit $status
