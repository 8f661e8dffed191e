#!/usr/bin/env bash
# Builds and runs sound_profile: a line of measures per generated clip, WAV files on request (--help).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target sound_profile >/dev/null
exec build/release/sound_profile "$@"
