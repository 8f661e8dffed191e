#!/usr/bin/env bash
# Fails, naming file and line, when the engine (src/platform) includes a header of a game folder: the
# engine knows nothing of the game, which reaches it only through the engine's own interfaces.
# Usage: tools/check-includes.sh [ROOT]   (ROOT: the folder holding src/, by default this checkout)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
mapfile -t games < <(find src -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | sort)
if [ ${#games[@]} -eq 0 ]; then
  echo "check-includes: no game folders under src/"
  exit 0
fi
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(IFS='|'; echo "${games[*]}"))/"
if bad=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$pattern" src/platform); then
  echo "check-includes: src/platform includes game folders (${games[*]}):" >&2
  sed 's/^/  /' <<<"$bad" >&2
  exit 1
fi
echo "check-includes: src/platform includes no game folder"
