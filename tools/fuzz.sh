#!/usr/bin/env bash
# Runs the libFuzzer targets of build/fuzz (make fuzz builds them): tools/fuzz.sh SECONDS [TARGET...]
# Each target runs SECONDS seconds (default 60) from its committed corpus and its seeds; new
# inputs go to build/fuzz/corpus/<Target>, a crash to build/fuzz/crashes/<Target>/ and the
# figures to build/fuzz/logs/<Target>.log. FUZZ_JOBS targets run at once (default 1). The exit
# code is non-zero when any target found a fault. See docs/fuzzing.md.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_DIR:-build/fuzz}"
case "$build" in /*) ;; *) build="$here/$build" ;; esac
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-1}"
fuzz="$here/tests/fuzz"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for source in "$fuzz"/*.cpp; do
    name="$(basename "$source" .cpp)"
    [[ "$name" == ReplayMain ]] && continue
    targets+=("$name")
  done
fi

# The seeds of each target, as tests/fuzz/CMakeLists.txt lists them for the replay.
seeds() {
  case "$1" in
    LevelFile | BoardPlaysBotMoves) echo "$here/resources/Levels $here/tests/fixtures/levels" ;;
    Configuration) echo "$here/tests/fixtures/config" ;;
    TranslationTable) echo "$here/resources/Localization" ;;
    PopupTemplate) echo "$here/resources/Popups" ;;
    ScenarioFile) echo "$here/tests/fixtures/scenarios" ;;
    TutorialChain) echo "$here/resources/Tutorials" ;;
    *) echo "" ;;
  esac
}

run_one() {
  local name="$1"
  local binary="$build/tests/fuzz/fuzz_$name"
  if [[ ! -x "$binary" ]]; then
    echo "fuzz: $binary is missing (make fuzz builds it)" >&2
    return 2
  fi
  local corpus="$build/corpus/$name" crashes="$build/crashes/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$crashes" "$build/logs" "$build/dict"
  # The JSON readers' dictionaries start with the JSON syntax.
  local dict="$build/dict/$name.dict"
  : > "$dict"
  case "$name" in
    LevelFile | BoardPlaysBotMoves | Configuration | PopupTemplate | ScenarioFile | WheelFile | TutorialChain) cat "$fuzz/dict/json.dict" >> "$dict" ;;
  esac
  [[ -f "$fuzz/dict/$name.dict" ]] && cat "$fuzz/dict/$name.dict" >> "$dict"
  local inputs=("$corpus")
  for folder in "$fuzz/corpus/$name" "$fuzz/crashes/$name" $(seeds "$name"); do
    [[ -e "$folder" ]] && inputs+=("$folder")
  done
  # libFuzzer takes folders only: a seed that is one file goes into a folder of its own.
  local single=""
  case "$name" in
    Configuration) single="$here/resources/game_configuration.json" ;;
    WheelFile) single="$here/resources/DailyWheel.json" ;;
  esac
  if [[ -n "$single" ]]; then
    mkdir -p "$build/seeds/$name" && cp "$single" "$build/seeds/$name/" && inputs+=("$build/seeds/$name")
  fi
  echo "fuzz: $name for ${seconds}s (log: $log)"
  JELLOMIX_RESOURCES="$here/resources" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "$binary" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=16384 -print_final_stats=1 \
      -dict="$dict" -artifact_prefix="$crashes/" "${inputs[@]}" > "$log" 2>&1
  local code=$?
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
  if [[ $code -ne 0 ]]; then
    echo "fuzz: $name FOUND A FAULT after ${runs:-?} runs; the input is in $crashes/ and the report in $log" >&2
  else
    echo "fuzz: $name ran ${runs:-?} inputs in ${seconds}s, nothing found"
  fi
  return $code
}

failed=0
running=0
pids=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [[ $running -gt 0 ]]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
