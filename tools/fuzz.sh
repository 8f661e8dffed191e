#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined sanitizers) and runs each for a bounded
# time; fails on the first finding. Usage: tools/fuzz.sh [SECONDS_PER_TARGET [TARGET...]] (default 10 s,
# every target; 0 only builds). Findings are kept in build/fuzz/findings/; see tests/fuzz/README.md for long runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
[ $# -gt 0 ] && shift
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-$(nproc)}"
# libFuzzer reads a total time of 0 as "no limit", so 0 here means: build only.
if [ "$seconds" = 0 ]; then
  echo "fuzz: built the targets in build/fuzz"
  exit 0
fi

# The dictionary and the largest input worth trying, per target.
settings() {
  case $1 in
    level_reader | battle_level) echo "level.dict 16384" ;;
    unit_reader) echo "unit.dict 16384" ;;
    scenario_reader | scenario_battle) echo "scenario.dict 4096" ;;
    prefs_store) echo "prefs.dict 65536" ;;
    level_data) echo "level_data.dict 4096" ;;
    *) echo "- 4096" ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/findings
for t in "${targets[@]}"; do
  read -r dict maxlen <<<"$(settings "$t")"
  args=(-max_total_time="$seconds" -max_len="$maxlen" -timeout=30 -print_final_stats=1
        -artifact_prefix="build/fuzz/findings/$t-")
  [ "$dict" != "-" ] && args+=(-dict="tests/fuzz/$dict")
  mkdir -p "$work/$t"
  echo "fuzz: $t for ${seconds}s"
  # New inputs go to the scratch folder; the committed corpus is only read.
  if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/fuzz/fuzz_"$t" "${args[@]}" "$work/$t" \
      "tests/fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log"
    echo "fuzz: $t found a fault; the input is in build/fuzz/findings/" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|DONE +cov:" "$work/$t.log" | tail -n 3 || true
done
echo "fuzz: ${#targets[@]} target(s) ran ${seconds}s each with no finding"
