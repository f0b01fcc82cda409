#!/usr/bin/env bash
# A long run of the asset fuzzer: mutated copies of every kind of asset file, loaded under the
# sanitizers. Usage: tools/fuzz-assets.sh [CASES [SEED]]   (defaults: 20000 cases, seed from the clock)
# Each case prints its number before it runs, so a crash names the case that repeats it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cases=${1:-20000}
seed=${2:-$(date +%s)}
dir="$root/build-sanitize"
bash "$root/tools/build.sh" "$dir" -DFLAPCLIMB_SANITIZE=ON -DFLAPCLIMB_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "fuzzing $cases cases with FLAPCLIMB_FUZZ_SEED=$seed" >&2
log=$(mktemp --suffix=.fuzz.log)
if ! FLAPCLIMB_FUZZ_SEED=$seed FLAPCLIMB_FUZZ_CASES=$cases FLAPCLIMB_FUZZ_VERBOSE=1 \
  "$dir/tests/flapclimb_tests" --gtest_filter='AssetFuzz.*' 2>"$log"; then
  tail -n 200 "$log" >&2
  echo "a case failed (the last \"case N\" line above); the whole log is $log" >&2
  exit 1
fi
rm -f "$log"
echo "$cases cases passed" >&2
