#!/usr/bin/env bash
# Builds the browser version (build/web/firestep.html with its .js, .wasm and .data) with Debian's emscripten;
# the libraries it links are built once from Debian's source packages into a cache outside the checkout.
#
# Safe to run again: the toolchain is installed only when missing, the libraries only when the cache holds
# none made from the same source versions and recipe, and the game itself is an incremental CMake build.
# FIRESTEP_WEB_CACHE names the cache (default ~/.cache/firestep-web); JOBS the parallel jobs (default nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}

tools/install-deps.sh --web

# Debian's emcc needs Node to find its own JavaScript modules when it optimises (-O1 and above).
export NODE_PATH=/usr/share/nodejs

# --- The libraries, from Debian's source packages -------------------------------------------------------
# Bump when the way a library is built changes, so that every cache made the old way is made again.
recipe=1
sources=(libsdl2 libsdl2-ttf libsdl2-image freetype sqlite3 fmtlib nlohmann-json3)
# The version apt would fetch now, which is the one the cache must have been made from.
source_version() { apt-cache showsrc --only-source "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1; }
key_text="recipe $recipe; emscripten $(cat /usr/share/emscripten/emscripten-version.txt)"
for s in "${sources[@]}"; do key_text+="; $s $(source_version "$s")"; done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache=${FIRESTEP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/firestep-web}
deps=$cache/deps-$key

build_deps() {
  local work=$cache/work-$key prefix=$deps.partial
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  echo "web-build: building the libraries for the browser into $deps"
  echo "web-build: ($key_text)"
  (cd "$work" && apt-get source -qq "${sources[@]}" >/dev/null 2>&1) || {
    echo "web-build: apt-get source failed; the sources need a deb-src line (tools/install-deps.sh --web adds one)" >&2
    exit 1
  }
  local ecm=(emcmake cmake -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
             -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
  cmake_lib() {  # cmake_lib SOURCE_DIR OPTIONS...
    local src=$1; shift
    "${ecm[@]}" -S "$src" -B "$src/build-web" "$@" >"$src/build-web.log" 2>&1 ||
      { tail -n 40 "$src/build-web.log"; exit 1; }
    cmake --build "$src/build-web" -j "$jobs" >>"$src/build-web.log" 2>&1 || { tail -n 40 "$src/build-web.log"; exit 1; }
    cmake --install "$src/build-web" >>"$src/build-web.log" 2>&1 || { tail -n 40 "$src/build-web.log"; exit 1; }
  }
  # SDL2 without threads: the game runs its frames on the browser's main loop, and a build with threads
  # would need a page served with cross-origin isolation.
  echo "web-build:   SDL2"
  cmake_lib "$work"/libsdl2-2.* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  echo "web-build:   FreeType"
  cmake_lib "$work"/freetype-2.* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  echo "web-build:   SDL2_ttf"
  cmake_lib "$work"/libsdl2-ttf-2.* -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  # PNG through the bundled stb_image (reading) and miniz (writing), so screenshots work without libpng.
  echo "web-build:   SDL2_image"
  cmake_lib "$work"/libsdl2-image-2.* -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
  echo "web-build:   fmt"
  cmake_lib "$work"/fmtlib-* -DFMT_DOC=OFF -DFMT_TEST=OFF
  echo "web-build:   nlohmann-json"
  cmake_lib "$work"/nlohmann-json3-* -DJSON_BuildTests=OFF
  # SQLite's source package is its source tree; the amalgamation is made on the host with tclsh and cc.
  echo "web-build:   SQLite"
  local sq
  sq=$(echo "$work"/sqlite3-3.*)
  (cd "$sq" && mkdir -p host && cd host && ../configure >../amalgamation.log 2>&1 &&
     make -j "$jobs" sqlite3.c >>../amalgamation.log 2>&1) || { tail -n 40 "$sq/amalgamation.log"; exit 1; }
  # One thread, no extensions loaded at run time: a page has neither.
  emcc -O2 -c "$sq/host/sqlite3.c" -o "$sq/host/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
  emar rcs "$prefix/lib/libsqlite3.a" "$sq/host/sqlite3.o"
  cp "$sq/host/sqlite3.h" "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$deps
Name: SQLite
Description: SQLite amalgamation built for the browser
Version: $(source_version sqlite3)
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
EOF
  # The package files name the prefix they were built for; the cache is used from its final place.
  grep -rlF "$prefix" "$prefix" --include='*.pc' --include='*.cmake' | xargs -r sed -i "s|$prefix|$deps|g"
  echo "$key_text" >"$prefix/versions.txt"
  rm -rf "$deps" "$work"
  mv "$prefix" "$deps"
}

if [ -f "$deps/versions.txt" ]; then
  echo "web-build: libraries from the cache $deps"
else
  build_deps
fi

# --- The game ---------------------------------------------------------------------------------------------

cmake --preset web -DFIRESTEP_WEB_DEPS="$deps" >/dev/null
cmake --build --preset web -j "$jobs"
for f in firestep.html firestep.js firestep.wasm firestep.data; do
  [ -s "build/web/$f" ] || { echo "web-build: build/web/$f is missing" >&2; exit 1; }
done
echo "web-build: $(cd build/web && du -b firestep.html firestep.js firestep.wasm firestep.data | tr '\t\n' ' ')"
