#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vornisk_install_missing
vornisk_build
ctest --test-dir "$VORNISK_BUILD" --output-on-failure -j "$(nproc)"
