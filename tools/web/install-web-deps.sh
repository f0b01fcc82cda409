#!/usr/bin/env bash
# Installs what the browser build needs from Debian's archive, and enables the archive's source
# packages, from which the libraries are built. As root it runs apt-get; otherwise it prints the
# commands to run.
set -euo pipefail

PACKAGES=(emscripten binaryen clang-14 lld-14 llvm-14 nodejs cmake make dpkg-dev tcl python3)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# The source lists mirror the binary lists already configured, in either format.
has_sources() { grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; }
sources_file=""
if ! has_sources; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sources_file=/etc/apt/sources.list.d/flapclimb-deb-src.sources
  else
    sources_file=/etc/apt/sources.list.d/flapclimb-deb-src.list
  fi
fi
[ ${#missing[@]} -eq 0 ] && [ -z "$sources_file" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  [ -n "$sources_file" ] && echo "The archive's source packages are not enabled: add deb-src lines to /etc/apt/sources.list(.d)" >&2
  [ ${#missing[@]} -gt 0 ] && echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
case "$sources_file" in
  *.sources) sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$sources_file" ;;
  *.list) sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$sources_file" ;;
esac
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
[ ${#missing[@]} -gt 0 ] && apt-get install -y -qq --no-install-recommends "${missing[@]}"
exit 0
