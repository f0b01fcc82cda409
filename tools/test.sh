#!/usr/bin/env bash
# Builds and runs every test. Usage: tools/test.sh [--sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  # Light optimisation and line tables only: the sanitizers still name every line, in two thirds
  # of the build time.
  bash "$root/tools/build.sh" "$dir" -DFLAPCLIMB_SANITIZE=ON -DFLAPCLIMB_WERROR=ON -DFLAPCLIMB_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build"
  bash "$root/tools/build.sh" "$dir" -DFLAPCLIMB_WERROR=${FLAPCLIMB_WERROR:-OFF}
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
