#!/usr/bin/env bash
# Builds and runs art_sheets: contact sheets of the generated art as PNG files (--help lists its options).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target art_sheets >/dev/null
exec build/release/art_sheets "$@"
