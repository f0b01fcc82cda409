#!/usr/bin/env bash
# Plays N bot runs under AddressSanitizer and UndefinedBehaviorSanitizer, with ads on, from fresh
# saved data, and fails on any sanitizer report, a run the bot reports stuck (or one flown 30 s
# without climbing, or no run finished within a wall-clock bound) or memory that grows (the peak
# resident size over the last tenth of a game's runs above 1.05 x the peak over its first tenth).
# CI runs it with enough runs to cross every threshold of a player's first 60 games.
#
#   bash tools/soak.sh N [--seed S] [--jobs J] [--keep RUNS.jsonl] [--no-build]
#
# --jobs J plays the runs in J games side by side; --keep keeps the run lines for
# tools/soak/balance.py.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:?usage: tools/soak.sh N [--seed S] [--jobs J] [--keep RUNS.jsonl] [--no-build]}
shift
seed=1
build=1
judge=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --jobs) judge+=(--jobs "$2"); shift 2 ;;
    --keep) judge+=(--keep "$2"); shift 2 ;;
    --no-build) build=0; shift ;;
    *) echo "tools/soak.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
dir="$root/build-sanitize"
if [ "$build" = 1 ]; then
  bash "$root/tools/build.sh" "$dir" -DFLAPCLIMB_SANITIZE=ON -DFLAPCLIMB_WERROR=ON -DFLAPCLIMB_BENCH=OFF
fi
# A small quarantine, so that freed memory ASan holds back does not read as growth.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec python3 "$root/tools/soak/soak.py" "$dir/flapclimb" "$runs" "$seed" "${judge[@]}"
