#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, then the same suite built
# with the address and undefined-behaviour sanitizers (VORNISK_SANITIZE_TESTS=0 skips that).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vornisk_install_missing
vornisk_build
ctest --test-dir "$VORNISK_BUILD" --output-on-failure -j "$(nproc)"
if [ "${VORNISK_SANITIZE_TESTS:-1}" != 0 ]; then
  vornisk_build_sanitized
  ctest --test-dir "$VORNISK_SANITIZE_BUILD" --output-on-failure -j "$(nproc)"
fi
