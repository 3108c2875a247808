#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vornisk_install_missing
vornisk_build
exec "$VORNISK_BUILD/vornisk" "$@"
