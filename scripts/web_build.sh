#!/usr/bin/env bash
# Builds the game for the web: scripts/web_build.sh [BUILD_DIR] (default build-web/). Installs
# Emscripten when missing, builds the libraries into the cache when needed (web_deps.sh), then
# the page: BUILD_DIR/vornisk.html beside vornisk.js, vornisk.wasm and vornisk.data.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir="${1:-$VORNISK_WEB_BUILD}"
source "$VORNISK_ROOT/scripts/web_deps.sh"
emcmake cmake -S "$VORNISK_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DVORNISK_WERROR=ON "-DVORNISK_WEB_PREFIX=$VORNISK_WEB_PREFIX" >/dev/null
cmake --build "$build_dir" -j "${VORNISK_WEB_JOBS:-$(nproc)}"
echo "The page is in $(cd "$build_dir" && pwd)/ (vornisk.html)"
