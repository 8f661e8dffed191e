#!/usr/bin/env bash
# Tests the browser build (tools/web-build.sh first) in Debian's Chromium, driven by npm's puppeteer-core:
# every scenario of docs/scenarios/ in the page, a player's clicks from the main menu into a battle, a
# preference kept across a reload, and screenshots of the menu and the battle in build/web/screenshots/.
# The page is served on 127.0.0.1 only. --only NAME runs one scenario and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tools/install-deps.sh --web
for f in firestep.html firestep.js firestep.wasm firestep.data; do
  [ -s "build/web/$f" ] || { echo "web-test: build/web/$f is missing; run tools/web-build.sh first" >&2; exit 1; }
done

# puppeteer-core alone (it drives the installed browser and downloads none), kept beside the libraries'
# cache outside the checkout.
puppeteer_version=24.9.0
npm_dir=${FIRESTEP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/firestep-web}/npm-puppeteer-core-$puppeteer_version
if [ ! -f "$npm_dir/node_modules/puppeteer-core/package.json" ]; then
  echo "web-test: installing puppeteer-core $puppeteer_version into $npm_dir"
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-save --no-audit --no-fund --loglevel=error "puppeteer-core@$puppeteer_version"
fi

node tools/web_test/run.cjs "$npm_dir" "$root" "$@"
