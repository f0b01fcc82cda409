#!/usr/bin/env bash
# Builds the game and its leaderboard server (installing what is missing) and starts the server.
# Extra arguments go to flapclimb-server (see --help); by default it keeps the board in
# flapclimb-leaderboard.db in the current folder and listens on http://127.0.0.1:8350/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh" "$root/build"
exec "$root/build/flapclimb-server" "$@"
