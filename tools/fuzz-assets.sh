#!/usr/bin/env bash
# A long run of the fuzzers under the sanitizers: mutated copies of every kind of asset file,
# mutated automation requests to a running game, and mutated replays played back as --replay
# plays them. Usage: tools/fuzz-assets.sh [ASSETS [SEED [REQUESTS [REPLAYS]]]]
# (defaults: 20000 assets, seed from the clock, 2000 requests, 300 replays).
# Each case prints its number before it runs, so a crash names the case that repeats it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cases=${1:-20000}
seed=${2:-$(date +%s)}
requests=${3:-2000}
replays=${4:-300}
dir="$root/build-sanitize"
bash "$root/tools/build.sh" "$dir" -DFLAPCLIMB_SANITIZE=ON -DFLAPCLIMB_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "fuzzing $cases assets, $requests requests and $replays replays with FLAPCLIMB_FUZZ_SEED=$seed" >&2
log=$(mktemp --suffix=.fuzz.log)
if ! FLAPCLIMB_FUZZ_SEED=$seed FLAPCLIMB_FUZZ_CASES=$cases FLAPCLIMB_FUZZ_REQUESTS=$requests \
  FLAPCLIMB_FUZZ_REPLAYS=$replays FLAPCLIMB_FUZZ_VERBOSE=1 \
  "$dir/tests/flapclimb_tests" --gtest_filter='AssetFuzz.*:HostileInputFuzz.*' 2>"$log"; then
  tail -n 200 "$log" >&2
  echo "a case failed (the last \"case N\" line above); the whole log is $log" >&2
  exit 1
fi
grep '^replays:' "$log" >&2 || true
rm -f "$log"
echo "$cases assets, $requests requests and $replays replays passed" >&2
