#!/usr/bin/env bash
# Installs what the web build needs when it is missing: Debian's emscripten,
# node and npm, chromium (the test drives the system one), tcl (SQLite makes
# its single-file source with it), and playwright-core from npm into the
# cache folder outside the clone (no browser is downloaded). Installing
# packages needs root (scripts/setup.sh).
set -euo pipefail

packages=(emscripten chromium tcl xz-utils python3)
# A node from elsewhere may bring its own npm (and conflict with Debian's).
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
"$(dirname "$0")/../setup.sh" "${packages[@]}"

cache="${TB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twinblade-web}"
node_dir="$cache/node"
if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
  echo "Installing playwright-core into $node_dir"
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{"name": "twinblade-web-test", "private": true}' >"$node_dir/package.json"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund --silent playwright-core@1.66
fi
