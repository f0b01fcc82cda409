#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it. Extra arguments go to flapclimb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh" "$root/build"
exec "$root/build/flapclimb" "$@"
