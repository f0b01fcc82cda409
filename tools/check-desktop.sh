#!/usr/bin/env bash
# Installs the game into a temporary prefix the way a package would, starts the installed game from
# another directory, and checks the desktop entry and the AppStream metadata with their
# validators (desktop-file-utils and appstream, installed here when missing).
# Usage: tools/check-desktop.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
tools=(desktop-file-validate:desktop-file-utils appstreamcli:appstream)
missing=()
for t in "${tools[@]}"; do command -v "${t%%:*}" >/dev/null || missing+=("${t#*:}"); done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Run: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ -x "$build/flapclimb" ] || bash "$root/tools/build.sh" "$build"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -DBUILD_DIR="$build" -DWORK_DIR="$scratch/play" -P "$root/tests/Install.cmake"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
id=com.flapclimb.FlapClimb
desktop-file-validate "$scratch/prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$scratch/prefix/share/metainfo/$id.metainfo.xml"
echo "installed, played from elsewhere, desktop entry and metadata valid"
