#!/usr/bin/env bash
# Checks that the page a browser downloads (every file the service worker keeps) weighs at most
# 2 MB gzipped, as a server sends it. Usage: tools/web/page-size.sh BUILD_WEB_DIR
set -euo pipefail
out=$1
limit=2000000
files=$(sed -n 's/^const FILES = \[\(.*\)\];$/\1/p' "$out/sw.js" | tr -d '" ' | tr ',' '\n' | grep -v '^\./$')
[ -n "$files" ] || { echo "page-size: $out/sw.js lists no files" >&2; exit 1; }
files="$files sw.js"
total=0
for f in $files; do
  size=$(gzip -9c "$out/$f" | wc -c)
  total=$((total + size))
  printf 'page-size: %-22s %8d bytes gzipped\n' "$f" "$size"
done
echo "page-size: the page weighs $total bytes gzipped (at most $limit)"
[ "$total" -le "$limit" ] || { echo "page-size: the page is heavier than $limit bytes" >&2; exit 1; }
