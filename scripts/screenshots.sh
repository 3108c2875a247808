#!/usr/bin/env bash
# Makes the README's screenshots in docs/screenshots: the screenshot tests play the game on the
# headless renderer, check their pixels, and keep each picture there. Installs and builds first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vornisk_install_missing
vornisk_build
out="$VORNISK_ROOT/docs/screenshots"
mkdir -p "$out"
VORNISK_SCREENSHOT_DIR="$out" "$VORNISK_BUILD/tests/test_screenshots" --gtest_filter='ScreenShot.*:SettingsScreenshot.*:BoardShot.*'
# The menus by keyboard: the pictures the keys-only settings script takes on its way.
keys="$(mktemp -d)"
(cd "$keys" && "$VORNISK_BUILD/vornisk" --headless --seed 1 --window 1366x768 --data-dir data \
    --script "$VORNISK_ROOT/tests/scripts/settings_keys.txt")
cp "$keys/ring_main.png" "$out/keys_menu_ring.png"
cp "$keys/ring_settings.png" "$out/keys_settings_ring.png"
cp "$keys/keys.png" "$out/keys_list.png"
rm -rf "$keys"
ls -1 "$out"
