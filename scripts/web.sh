#!/usr/bin/env bash
# Builds the web page (scripts/web_build.sh) and serves it on this machine only:
# http://127.0.0.1:${VORNISK_WEB_PORT:-8080}/vornisk.html (Ctrl+C stops the server).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir="$VORNISK_WEB_BUILD"
"$VORNISK_ROOT/scripts/web_build.sh" "$build_dir"
port="${VORNISK_WEB_PORT:-8080}"
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "VORNISK_WEB_PORT must be a port number (1 to 65535), not '$port'" >&2
  exit 2
fi
echo "Serving Vornisk at http://127.0.0.1:$port/vornisk.html (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build_dir"
