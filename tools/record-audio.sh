#!/usr/bin/env bash
# Plays a scenario in real time through SDL's disk audio driver and writes what the audio device was given
# as a WAV file, then measures it (clipped frames, true peak, loudness). For listening and measuring.
#   tools/record-audio.sh SCENARIO OUT.wav [--music-muted]
# --music-muted stores musicMuted=1 first, so the recording holds the effects alone.
set -euo pipefail
usage() { echo "usage: tools/record-audio.sh SCENARIO OUT.wav [--music-muted]" >&2; exit 2; }
[ $# -ge 2 ] || usage
script=$(realpath "$1")
out=$(realpath -m "$2")
muted=0
[ "${3:-}" = "--music-muted" ] && muted=1
[ $# -le 2 ] || [ $muted = 1 ] || usage
[ -f "$script" ] || { echo "record-audio: no scenario $1" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target firestep sound_meter >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Screenshots the script takes land in the scratch folder, not over the committed ones.
mkdir -p "$work/docs" "$work/data"
if [ $muted = 1 ]; then
  { grep -E '^[[:space:]]*(seed|scene)[[:space:]]' "$script"; echo "pref int musicMuted 1";
    grep -vE '^[[:space:]]*(seed|scene)[[:space:]]' "$script"; } >"$work/script.txt"
else
  cp "$script" "$work/script.txt"
fi
# A window (on SDL's dummy video driver, so no display is needed) keeps the scenario to real time, the
# pace at which the disk driver takes audio.
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" \
   XDG_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" "$root/build/release/firestep" --quiet \
   --data-dir "$work/data" --scenario "$work/script.txt")
# The mixer hands the device 32-bit float stereo at 44.1 kHz.
build/release/sound_meter --from-raw f32 44100 2 "$work/out.raw" "$out"
build/release/sound_meter "$out"
