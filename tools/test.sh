#!/usr/bin/env bash
# Checks formatting, that the engine includes no game folder and that random draws come in a fixed order,
# builds everything with GCC and warnings as errors and runs every test, then the whole suite again built by
# clang under the address and undefined-behaviour sanitizers, then every fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
tools/check-format.sh
tools/check-includes.sh
python3 tools/check-draws.py --self-test
python3 tools/check-draws.py
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# Three autoplays play whole campaigns to check the balance, which the GCC run above has already checked;
# under the sanitizers they cost about three minutes of test time, and the battles they go through run
# under the sanitizers anyway in the scenarios, the other autoplays and the fuzz targets.
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j "$jobs" \
  -E '^Autoplay\.(IdleLosesEveryBritishBattleAfterTheTutorials|GreedyWinsTheFirstTenBritishBattles|EveryCampaignsLastLevelLoadsAndIdleLosesIt)$'
# About a minute of fuzzing in all (clang, libFuzzer); fails on any finding.
tools/fuzz.sh "${FUZZ_SECONDS:-10}"
# The level-data string is what players trade levels in (slots, files, online), so its reader gets a minute.
tools/fuzz.sh "${LEVEL_DATA_FUZZ_SECONDS:-50}" level_data
