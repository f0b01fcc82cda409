#!/usr/bin/env bash
# Builds the game's libraries for the browser from Debian's own source packages, once, into a
# cache folder outside every build tree. Usage: tools/web/build-deps.sh CACHE_DIR
# Each library is installed under CACHE_DIR/prefix; a stamp per source package skips it next time.
set -euo pipefail
cache=$1
src="$cache/src" work="$cache/build" prefix="$cache/prefix"
mkdir -p "$src" "$work" "$prefix"
jobs=${FLAPCLIMB_JOBS:-$(nproc)}

# emcmake's toolchain searches only its sysroot unless the prefix is added to the root path.
cmake_args=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
            -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_INSTALL_LIBDIR=lib)

# Unpacks Debian's source package $1 and prints its folder.
unpack() {
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$1-*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$1" >/dev/null 2>&1) || { echo "build-deps: cannot fetch the source of $1" >&2; exit 1; }
    dir=$(find "$src" -maxdepth 1 -type d -name "$1-*" | head -n1)
  fi
  echo "$dir"
}

# Builds source package $1 with CMake; the remaining arguments are its options.
cmake_package() {
  local name=$1
  shift
  [ -f "$prefix/.built-$name" ] && return 0
  echo "build-deps: $name" >&2
  local dir
  dir=$(unpack "$name")
  rm -rf "$work/$name"
  emcmake cmake -S "$dir" -B "$work/$name" "${cmake_args[@]}" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { echo "build-deps: $name failed; see $work/$name.log" >&2; exit 1; }
  touch "$prefix/.built-$name"
}

# SQLite's source tree makes its single-file amalgamation with native tools, then emcc compiles it.
sqlite_package() {
  [ -f "$prefix/.built-sqlite3" ] && return 0
  echo "build-deps: sqlite3" >&2
  local dir
  dir=$(unpack sqlite3)
  rm -rf "$work/sqlite3" && mkdir -p "$work/sqlite3"
  (
    cd "$work/sqlite3"
    "$dir/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null
    # The browser has one thread, no dynamic loading and no shared memory for a write-ahead log.
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    mkdir -p "$prefix/include" && cp sqlite3.h sqlite3ext.h "$prefix/include/"
  ) >"$work/sqlite3.log" 2>&1 || { echo "build-deps: sqlite3 failed; see $work/sqlite3.log" >&2; exit 1; }
  touch "$prefix/.built-sqlite3"
}

mkdir -p "$prefix/lib"
cmake_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_package freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_package libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
cmake_package libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_package libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF
cmake_package box2d -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_package fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake_package nlohmann-json3 -DJSON_BuildTests=OFF
sqlite_package
