#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf, FreeType and HarfBuzz for the web with Emscripten, from Debian's source
# packages of the very versions the desktop build uses, into a cache outside the build folder.
# Sourced by web_build.sh (which then reads VORNISK_WEB_PREFIX), or run alone.
# The cache: ${VORNISK_WEB_CACHE:-~/.cache/vornisk-web}/<key>/prefix, the key made of the
# package versions, the emcc version and this script's own hash; a folder under that name is
# only ever a finished build (each is made in a temporary folder and renamed at the end).

_vornisk_web_deps_main() {
  source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
  vornisk_web_env
  vornisk_install_missing VORNISK_WEB_PACKAGES

  # The desktop's -dev packages name the source packages and versions to build.
  local -a sources=()
  local dev line
  for dev in libsdl2-dev libsdl2-ttf-dev libfreetype-dev libharfbuzz-dev; do
    line="$(dpkg-query -W -f='${source:Package}=${source:Version}' "$dev" 2>/dev/null)" || {
      echo "web_deps: $dev is not installed (the desktop build's packages come first: scripts/run.sh or scripts/test.sh install them)" >&2
      return 1
    }
    sources+=("$line")
  done
  local emcc_version script_hash key
  emcc_version="$(emcc --version | head -n 1)"
  script_hash="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)"
  key="$(printf '%s\n' "${sources[@]}" "$emcc_version" "$script_hash" | sha256sum | cut -c1-16)"
  local cache="${VORNISK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vornisk-web}"
  VORNISK_WEB_PREFIX="$cache/$key/prefix"
  if [ -d "$VORNISK_WEB_PREFIX" ]; then
    echo "web_deps: the libraries are cached in $VORNISK_WEB_PREFIX"
    return 0
  fi

  echo "web_deps: building ${sources[*]} for the web into $cache/$key (a few minutes, once)"
  vornisk_enable_deb_src
  mkdir -p "$cache"
  local work
  work="$(mktemp -d "$cache/.building-$key.XXXXXX")"
  # A failed or interrupted build leaves nothing that looks finished behind.
  trap 'rm -rf "$work"; trap - RETURN' RETURN
  local prefix="$work/$key/prefix"
  mkdir -p "$prefix" "$work/src"
  (cd "$work/src" && apt-get source -q --only-source "${sources[@]}") || {
    echo "web_deps: apt-get source failed: are deb-src entries enabled and 'apt-get update' done?" >&2
    return 1
  }

  local jobs="${VORNISK_WEB_JOBS:-$(nproc)}"
  [ "$jobs" -gt 4 ] && jobs=4
  # Static libraries for the size and the speed of a page; no pthreads (see CMakeLists.txt).
  local -a common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELEASE=-Os -DNDEBUG" -DBUILD_SHARED_LIBS=OFF "-DCMAKE_INSTALL_PREFIX=$prefix"
    "-DCMAKE_FIND_ROOT_PATH=$prefix" "-DCMAKE_PREFIX_PATH=$prefix" -DCMAKE_INSTALL_LIBDIR=lib
    -Wno-dev)
  _vornisk_web_cmake() {
    local dir="$1"
    shift
    emcmake cmake -S "$dir" -B "$dir/build-web" "${common[@]}" "$@" >"$dir/configure.log" 2>&1 || {
      tail -n 40 "$dir/configure.log" >&2
      return 1
    }
    cmake --build "$dir/build-web" -j "$jobs" && cmake --install "$dir/build-web" >/dev/null
  }
  local dir
  dir="$(echo "$work"/src/freetype-*/)"
  _vornisk_web_cmake "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON || return 1
  dir="$(echo "$work"/src/harfbuzz-*/)"
  _vornisk_web_cmake "$dir" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF || return 1
  dir="$(echo "$work"/src/libsdl2-2*/)"
  _vornisk_web_cmake "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF || return 1
  dir="$(echo "$work"/src/libsdl2-ttf-*/)"
  _vornisk_web_cmake "$dir" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF || return 1

  printf '%s\n' "${sources[@]}" "$emcc_version" "script $script_hash" >"$work/$key/versions.txt"
  rm -rf "$cache/$key"
  mv "$work/$key" "$cache/$key"
  echo "web_deps: done, $VORNISK_WEB_PREFIX"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  _vornisk_web_deps_main
else
  _vornisk_web_deps_main || return 1
fi
