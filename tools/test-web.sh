#!/usr/bin/env bash
# The browser build's smoke test: builds build-web/ (tools/build-web.sh), serves it on 127.0.0.1,
# and drives Debian's headless Chromium through it with touches only, at 1x, 2x, 2.6x and 3x
# pixel ratios (tools/web/smoke-test.js says what it checks). Its browser driver comes from npm.
# --no-browser only builds and weighs the page, for a machine that reaches no npm registry (CI).
# Usage: tools/test-web.sh [--no-build] [--no-browser] [SCREENSHOT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache="${FLAPCLIMB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/flapclimb-web}"
if [ "${1:-}" = "--no-build" ]; then shift; else bash "$root/tools/build-web.sh"; fi
bash "$root/tools/web/page-size.sh" "$root/build-web"
[ "${1:-}" = "--no-browser" ] && exit 0
shots=${1:-"$root/build-web/smoke"}
mkdir -p "$shots"

# Debian's nodejs comes without npm, which is a package of its own.
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "Run: sudo apt-get install -y ${missing[*]}" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The browser driver, pinned, from npm; it drives the system's Chromium and downloads no browser.
driver="$cache/node"
if ! NODE_PATH="$driver/node_modules" node -e 'require("playwright-core")' 2>/dev/null; then
  mkdir -p "$driver"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$driver" --no-audit --no-fund playwright-core@1.66.1 ||
    { echo "test-web: the browser driver (playwright-core from npm) cannot be installed; see npm's message above" >&2; exit 1; }
fi

port_file=$(mktemp)
python3 "$root/tools/web/serve.py" "$root/build-web" "$port_file" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$port_file"' EXIT
for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
[ -s "$port_file" ] || { echo "test-web: the local server did not start" >&2; exit 1; }

NODE_PATH="$driver/node_modules" node "$root/tools/web/smoke-test.js" "http://127.0.0.1:$(cat "$port_file")/" "$shots"
