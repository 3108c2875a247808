#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, then the same suite built
# with the address and undefined-behaviour sanitizers (VORNISK_SANITIZE_TESTS=0 skips that),
# then the web page and its browser tests (VORNISK_WEB_TESTS=0 skips them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vornisk_install_missing
vornisk_build
ctest --test-dir "$VORNISK_BUILD" --output-on-failure -j "$(nproc)"
if [ "${VORNISK_SANITIZE_TESTS:-1}" != 0 ]; then
  vornisk_build_sanitized
  ctest --test-dir "$VORNISK_SANITIZE_BUILD" --output-on-failure -j "$(nproc)"
fi
if [ "${VORNISK_WEB_TESTS:-1}" != 0 ] && vornisk_web_tools_ready; then
  "$VORNISK_ROOT/scripts/web_build.sh" "$VORNISK_WEB_BUILD"
  if [ -x "$VORNISK_ROOT/scripts/web_test.sh" ]; then
    "$VORNISK_ROOT/scripts/web_test.sh" "$VORNISK_WEB_BUILD"
  else
    echo "SKIPPED: the browser tests (no scripts/web_test.sh here); the page is built in $VORNISK_WEB_BUILD"
  fi
fi
