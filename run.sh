#!/usr/bin/env bash
# Installs what is missing, builds (Release) into build/ and starts the game.
# Extra arguments go to the game (see README.md). With no arguments it opens
# the juice game (build index 0). With no display the game runs headless
# and says so.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=OFF >/dev/null
cmake --build build -j"$jobs" --target twinblade
if [ $# -eq 0 ]; then set -- --scene 0; fi
exec build/app/twinblade "$@"
