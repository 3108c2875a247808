# Shared by the two README commands: installs what is missing and builds the game.
# Sourced, not run.

VORNISK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VORNISK_BUILD="${VORNISK_BUILD:-$VORNISK_ROOT/build}"
VORNISK_SANITIZE_BUILD="${VORNISK_SANITIZE_BUILD:-$VORNISK_BUILD-sanitize}"

# Debian 12 packages the build, the tests and a headless run need.
VORNISK_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libopenal-dev
  nlohmann-json3-dev libgtest-dev libbenchmark-dev
  fonts-roboto-unhinted
  libegl1 libegl-mesa0 libgl1 libgles2 libgl1-mesa-dri
  # The install and package tests: the desktop-entry and AppStream validators, the Debian
  # package tools (dpkg-shlibdeps works out the package's dependencies), file for the icons'
  # sizes and groff for the manual page.
  desktop-file-utils appstream dpkg-dev file groff-base
  # The real-window tests: an X server, a window manager (close button, resizes), X input
  # and window tools, and screenshots of the X screen.
  xvfb openbox xdotool wmctrl x11-utils imagemagick
)

# The web build's own tools: Emscripten (with Debian's clang, lld, binaryen and node-acorn), a
# browser for its tests, and dpkg-dev for apt-get source (the libraries built for the web).
VORNISK_WEB_PACKAGES=(emscripten chromium dpkg-dev)

# The packages of a list (by its name) that are not installed, one a line.
vornisk_missing_packages() {
  local -n _vornisk_list="$1"
  local package
  for package in "${_vornisk_list[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      echo "$package"
    fi
  done
}

# Installs what is missing of a package list (VORNISK_PACKAGES unless another list's name is
# given) as root; as another user, prints the apt-get line to run and stops.
vornisk_install_missing() {
  local missing=()
  mapfile -t missing < <(vornisk_missing_packages "${1:-VORNISK_PACKAGES}")
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: ${missing[*]}"
    echo "Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

vornisk_build() {
  cmake -S "$VORNISK_ROOT" -B "$VORNISK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNISK_WERROR=ON "$@"
  cmake --build "$VORNISK_BUILD"
}

# The same game and tests under AddressSanitizer and UndefinedBehaviorSanitizer, without the
# benchmarks, which measure nothing there. -O1 with line tables only (enough for the reports'
# stack traces) builds in half the time of -O2 -g, and the suite runs as fast.
vornisk_build_sanitized() {
  cmake -S "$VORNISK_ROOT" -B "$VORNISK_SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DVORNISK_WERROR=ON -DVORNISK_SANITIZE=ON -DVORNISK_BENCH=OFF "$@"
  cmake --build "$VORNISK_SANITIZE_BUILD"
}

VORNISK_WEB_BUILD="${VORNISK_WEB_BUILD:-$VORNISK_ROOT/build-web}"

# Whether the web build's tools are here (installed now when run as root); when they cannot
# be had, says so on one line and fails.
vornisk_web_tools_ready() {
  # The browser tests' harness comes through npm: Debian's package where no other Node.js
  # brought its own (one from elsewhere provides npm and conflicts with Debian's).
  local vornisk_web_wanted=("${VORNISK_WEB_PACKAGES[@]}")
  if ! command -v npm >/dev/null; then
    vornisk_web_wanted+=(npm)
  fi
  local missing=()
  mapfile -t missing < <(vornisk_missing_packages vornisk_web_wanted)
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -eq 0 ] && (vornisk_install_missing vornisk_web_wanted); then
    return 0
  fi
  echo "SKIPPED: the web page and its browser tests: ${missing[*]} could not be installed" \
    "(sudo apt-get install -y --no-install-recommends ${missing[*]})"
  return 1
}

# What emcc needs from this system: Debian's node-acorn lives in /usr/share/nodejs, which a Node
# from elsewhere does not search.
vornisk_web_env() {
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
}

# apt-get source needs deb-src entries: one file of ours mirrors Debian's deb entries as deb-src
# (the same URIs, suites, components and keys), written once; then the lists are read anew.
vornisk_enable_deb_src() {
  local list=/etc/apt/sources.list.d/vornisk-src.sources
  if [ -f "$list" ] || grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local from=/etc/apt/sources.list.d/debian.sources
  if [ "$(id -u)" -ne 0 ]; then
    echo "The web build fetches Debian's sources of its libraries: enable deb-src entries, e.g."
    echo "  sed 's/^Types: deb$/Types: deb-src/' $from | sudo tee $list && sudo apt-get update"
    exit 1
  fi
  if [ ! -f "$from" ]; then
    echo "No $from to mirror: add deb-src lines for Debian's archive, then run this again" >&2
    exit 1
  fi
  echo "Enabling Debian's source packages in $list"
  sed 's/^Types: deb$/Types: deb-src/' "$from" >"$list.tmp" && mv "$list.tmp" "$list"
  apt-get update -q
}
