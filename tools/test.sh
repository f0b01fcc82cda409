#!/usr/bin/env bash
# Builds and runs every test. Usage: tools/test.sh [--sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  bash "$root/tools/build.sh" "$dir" -DFLAPCLIMB_SANITIZE=ON -DFLAPCLIMB_WERROR=ON -DFLAPCLIMB_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build"
  bash "$root/tools/build.sh" "$dir" -DFLAPCLIMB_WERROR=${FLAPCLIMB_WERROR:-OFF}
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
