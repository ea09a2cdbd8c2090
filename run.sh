#!/usr/bin/env bash
# Installs what is missing, builds (Release) into build/ and starts the game.
# Extra arguments go to the game (see README.md). With no arguments it opens
# the juice game (build index 0). With no display the game runs headless
# and says so.
#
# ./run.sh --web builds the web version instead and serves it on 127.0.0.1
# (port $TB_WEB_PORT, default 8080) until interrupted; the page's query string
# is the command line (index.html?scene=2).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  scripts/web/build.sh
  port="${TB_WEB_PORT:-8080}"
  echo "Twinblade for the browser: http://127.0.0.1:$port/  (the showcase: http://127.0.0.1:$port/?scene=2)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/app
fi
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=OFF >/dev/null
cmake --build build -j"$jobs" --target twinblade
if [ $# -eq 0 ]; then set -- --scene 0; fi
exec build/app/twinblade "$@"
