#!/usr/bin/env bash
# Builds the web version into build-web/app/ (index.html, twinblade.js,
# .wasm and .data): installs what is missing, builds the libraries once into
# the cache (scripts/web/deps.sh), then the app with emcmake.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/setup.sh  # with the host packages: the header-only libraries come from there
export NODE_PATH=/usr/share/nodejs
jobs="${TB_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
prefix="$(TB_WEB_JOBS=$jobs scripts/web/deps.sh)"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTB_WEB=ON -DTB_WEB_PREFIX="$prefix" >/dev/null
cmake --build build-web -j"$jobs" --target twinblade
