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
ls -1 "$out"
