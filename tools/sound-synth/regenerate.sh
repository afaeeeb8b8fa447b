#!/bin/sh
# Re-renders every sound effect and music loop from code and encodes them to OGG Vorbis.
# Needs the authoring packages in tools/debian-packages-authoring.txt (oggenc; sox for checks).
# Usage: tools/sound-synth/regenerate.sh [--check]
#   --check  also prints sox statistics of every encoded file
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD="$ROOT/build-sound"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

command -v oggenc >/dev/null || { echo "oggenc missing: apt-get install -y vorbis-tools" >&2; exit 1; }

if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DJELLOMIX_BUILD_TESTS=OFF -DJELLOMIX_BUILD_BENCH=OFF -DJELLOMIX_BUILD_APP=OFF
fi
ninja -C "$BUILD" sound-synth
"$BUILD/tools/sound-synth/sound-synth" "$TMP"

mkdir -p "$ROOT/resources/Sounds" "$ROOT/resources/Music"
# effects: mono, quality 4; music: stereo, quality 3. The stream serial number comes from
# the clip's name, so an unchanged clip encodes to the same bytes and leaves git alone.
serial() { printf '%s' "$1" | cksum | cut -d' ' -f1; }
for f in "$TMP"/Sounds/*.wav; do
  n=$(basename "$f" .wav)
  oggenc -Q -q 4 -s "$(serial "$n")" -o "$ROOT/resources/Sounds/$n.ogg" "$f"
done
for f in "$TMP"/Music/*.wav; do
  n=$(basename "$f" .wav)
  oggenc -Q -q 3 -s "$(serial "Music/$n")" -o "$ROOT/resources/Music/$n.ogg" "$f"
done
du -ch "$ROOT"/resources/Sounds/*.ogg | tail -1 | sed 's/total/effects total/'
du -ch "$ROOT"/resources/Music/*.ogg | tail -1 | sed 's/total/music total/'

if [ "${1:-}" = "--check" ]; then
  command -v sox >/dev/null || { echo "sox missing: apt-get install -y sox" >&2; exit 1; }
  printf '%-30s %8s %9s %9s %9s %10s\n' file seconds "RMS dB" "peak dB" "max amp" "rough Hz"
  for f in "$ROOT"/resources/Sounds/*.ogg "$ROOT"/resources/Music/*.ogg; do
    sox "$f" -n stat 2>&1 | awk -v n="$(basename "$(dirname "$f")")/$(basename "$f")" '
      /^Length/ {len=$3} /^Maximum amplitude/ {mx=$3} /^Minimum amplitude/ {mn=$3}
      /^RMS     amplitude/ {rms=$3} /^Rough   frequency/ {fr=$3}
      END { m = (mx > -mn) ? mx : -mn; printf "%-30s %8.3f %9.1f %9.1f %9.3f %10s\n", n, len, 20*log(rms)/log(10), 20*log(m)/log(10), m, fr }'
  done
fi
