#!/usr/bin/env bash
# Runs the browser tests (tests/web/) on a web build: installs the harness's npm packages when
# they are missing, checks for Chromium, serves BUILD_DIR on 127.0.0.1 and plays the page in
# headless Chromium. Exits non-zero when a test fails.
#   scripts/web_test.sh [BUILD_DIR]    (default: build-web/ at the repository's root)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-web}"
harness="$root/tests/web"

skip() {
  echo "web tests: skipped: $*"
  exit 0
}

if [ ! -f "$build/vornisk.html" ]; then
  echo "web tests: no web build in $build (no vornisk.html); make it with scripts/web_build.sh" >&2
  exit 1
fi
build="$(cd "$build" && pwd)"

command -v node > /dev/null || skip "no node on PATH (Node.js 18 or later runs the harness)"

chromium="${VORNISK_CHROMIUM:-}"
if [ -n "$chromium" ]; then
  [ -x "$chromium" ] || skip "VORNISK_CHROMIUM=$chromium is no executable"
else
  chromium="$(command -v chromium || command -v chromium-browser || true)"
  [ -n "$chromium" ] || skip "no chromium on PATH (apt-get install chromium, or set VORNISK_CHROMIUM)"
fi
export VORNISK_CHROMIUM="$chromium"

# The pinned packages of package-lock.json, installed once; npm's cache serves them offline.
installed="$harness/node_modules/.package-lock.json"
if [ ! -f "$installed" ] || [ "$harness/package-lock.json" -nt "$installed" ]; then
  command -v npm > /dev/null || skip "no npm on PATH to install the harness's packages (tests/web/package.json)"
  echo "web tests: installing the harness's npm packages in tests/web"
  if ! (cd "$harness" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error); then
    skip "npm ci failed in tests/web (is the npm registry or npm's cache reachable?); the tests need playwright-core from package-lock.json"
  fi
fi

echo "web tests: $build in $("$chromium" --version 2>/dev/null | head -n 1)"
cd "$harness"
VORNISK_WEB_BUILD="$build" exec node --test
