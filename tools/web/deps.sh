#!/usr/bin/env bash
# Builds the web build's third-party libraries for WebAssembly, once: SDL2 and Bullet from Debian's
# source packages, SQLite's single-file source from Debian's sqlite3 source package. Each lands in
# its own folder of the cache (SLOWSTRIKE_WEB_CACHE, default ~/.cache/slowstrike-web), named by the
# library's and emscripten's versions, and is reused while that folder is whole. Quiet when all are
# there. Prints the cache folder last, for the build to find them.
set -euo pipefail

SDL2_VERSION=2.26.5+dfsg-1
BULLET_VERSION=3.24+dfsg-2
SQLITE_VERSION=3.40.1-2+deb12u2

cache=${SLOWSTRIKE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slowstrike-web}
emscripten=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules; a node
# from elsewhere does not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# fetch_source PACKAGE VERSION DIR: the unpacked Debian source package in DIR/source
fetch_source() {
  local package=$1 version=$2 dir=$3
  rm -rf "$dir/download"
  mkdir -p "$dir/download"
  (cd "$dir/download" && apt-get source -qq "$package=$version" >/dev/null 2>&1) || {
    echo "tools/web: apt-get source $package=$version failed; apt needs deb-src lines (tools/web/build adds them as root)" >&2
    exit 1
  }
  local unpacked
  unpacked=$(find "$dir/download" -mindepth 1 -maxdepth 1 -type d | head -n1)
  rm -rf "$dir/source"
  mv "$unpacked" "$dir/source"
  rm -rf "$dir/download"
}

# logged LOG COMMAND...: runs COMMAND with its output in LOG; on failure shows the log's end and stops
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || {
    tail -n 30 "$log" >&2
    exit 1
  }
}

# folder NAME VERSION: the cache folder of NAME at VERSION for this emscripten
folder() { echo "$cache/$1-$2-emscripten-$emscripten"; }

build_sdl2() {
  local dir
  dir=$(folder sdl2 "$SDL2_VERSION")
  [ -f "$dir/done" ] && return 0
  echo "tools/web: building SDL2 $SDL2_VERSION for WebAssembly (about 3 minutes, once)"
  local start=$SECONDS
  fetch_source libsdl2 "$SDL2_VERSION" "$dir"
  logged "$dir/configure.log" emcmake cmake -S "$dir/source" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dir/install" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  logged "$dir/build.log" cmake --build "$dir/build" -j"$jobs"
  cmake --install "$dir/build" >/dev/null
  rm -rf "$dir/source" "$dir/build"
  touch "$dir/done"
  echo "tools/web: SDL2 built in $((SECONDS - start)) s"
}

build_bullet() {
  local dir
  dir=$(folder bullet "$BULLET_VERSION")
  [ -f "$dir/done" ] && return 0
  echo "tools/web: building Bullet $BULLET_VERSION for WebAssembly (about a minute, once)"
  local start=$SECONDS
  fetch_source bullet "$BULLET_VERSION" "$dir"
  logged "$dir/configure.log" emcmake cmake -S "$dir/source" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dir/install" -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  logged "$dir/build.log" cmake --build "$dir/build" -j"$jobs" --target BulletDynamics BulletCollision LinearMath
  mkdir -p "$dir/install/lib" "$dir/install/include"
  find "$dir/build" -name '*.a' -exec cp {} "$dir/install/lib/" \;
  (cd "$dir/source/src" && find . -name '*.h' -exec cp --parents {} "$dir/install/include/" \;)
  rm -rf "$dir/source" "$dir/build"
  touch "$dir/done"
  echo "tools/web: Bullet built in $((SECONDS - start)) s"
}

build_sqlite() {
  local dir
  dir=$(folder sqlite "$SQLITE_VERSION")
  [ -f "$dir/done" ] && return 0
  echo "tools/web: making SQLite $SQLITE_VERSION's single-file source (about a minute, once)"
  local start=$SECONDS
  fetch_source sqlite3 "$SQLITE_VERSION" "$dir"
  mkdir -p "$dir/build" "$dir/install"
  logged "$dir/configure.log" bash -c 'cd "$1" && "$2/configure"' _ "$dir/build" "$dir/source"
  logged "$dir/build.log" make -C "$dir/build" -j"$jobs" sqlite3.c
  cp "$dir/build/sqlite3.c" "$dir/build/sqlite3.h" "$dir/install/"
  rm -rf "$dir/source" "$dir/build"
  touch "$dir/done"
  echo "tools/web: SQLite source made in $((SECONDS - start)) s"
}

mkdir -p "$cache"
build_sqlite
build_bullet
build_sdl2
