#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target firestep
exec build/release/firestep "$@"
