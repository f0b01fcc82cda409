#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, flapclimb.js, flapclimb.wasm and
# the packed assets flapclimb.data), installing what it needs from Debian's archive. The libraries
# are built once from Debian's source packages into a cache folder outside the build tree.
# Usage: tools/build-web.sh [--serve [PORT]]   (serves build-web/ on 127.0.0.1, port 8080 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
cache="${FLAPCLIMB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/flapclimb-web}"

bash "$root/tools/web/install-web-deps.sh"
# Debian's emscripten needs no configuration file once it finds Node's packages.
export NODE_PATH=/usr/share/nodejs
bash "$root/tools/web/build-deps.sh" "$cache"
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DFLAPCLIMB_WEB_PREFIX="$cache/prefix" >/dev/null
cmake --build "$out" -j "${FLAPCLIMB_JOBS:-$(nproc)}"
echo "build-web: $out/index.html"

if [ "${1:-}" = "--serve" ]; then
  port=${2:-8080}
  echo "build-web: playing at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
