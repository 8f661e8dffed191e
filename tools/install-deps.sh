#!/usr/bin/env bash
# Installs what building, running and testing Firestep need from Debian's archive; safe to run again.
# With --web: what the browser build and its tests need instead (tools/web-build.sh, tools/web-test.sh).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei xvfb xauth clang-format
  libcpp-httplib-dev libsodium-dev libcurl4-openssl-dev libpq-dev postgresql
  clang libclang-rt-14-dev python3 python3-aiosmtpd locales
)

# The browser build: Debian's emscripten, the tools that fetch and prepare the libraries' source packages
# (dpkg-dev for apt-get source, tcl for SQLite's amalgamation), fontTools to cut the font down to the
# glyphs the game shows, and the browser the tests drive.
WEB_PACKAGES=(
  emscripten dpkg-dev tcl cmake ninja-build pkg-config python3 python3-fonttools fonts-wqy-microhei chromium
)

SUDO=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then SUDO="sudo"; fi
updated=""
if [ "${1:-}" = "--web" ]; then
  PACKAGES=("${WEB_PACKAGES[@]}")
  # npm for the test's browser driver, unless a Node from elsewhere brings its own.
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
  # apt-get source needs a deb-src line; the one added mirrors the deb lines of Debian's own sources file.
  if [ -z "$(apt-cache showsrc --only-source libsdl2 2>/dev/null)" ]; then
    src=/etc/apt/sources.list.d/debian.sources
    if [ -f "$src" ]; then
      sed 's/^Types: deb$/Types: deb-src/' "$src" | $SUDO tee /etc/apt/sources.list.d/firestep-deb-src.sources >/dev/null
    else
      grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $SUDO tee /etc/apt/sources.list.d/firestep-deb-src.list >/dev/null
    fi
    echo "install-deps: added deb-src lines for apt-get source"
    $SUDO apt-get update -qq
    updated=1
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is already installed"
  exit 0
fi

if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
  echo "install-deps: not root and no sudo; please install: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
[ -n "$updated" ] || $SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
