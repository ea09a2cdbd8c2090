#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite, then runs it
# again in an address + undefined-behaviour sanitizer build, the threaded parts
# under the thread sanitizer, and last the web version in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== build (Release)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=ON -DTB_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
echo "== tests (Release)"
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300

echo "== build (address + undefined-behaviour sanitizers)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_SANITIZE=ON -DTB_TESTS=ON -DTB_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
echo "== tests (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure --timeout 600

echo "== build (thread sanitizer: the threaded parts, store, services and pictures)"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_TSAN=ON -DTB_TESTS=ON -DTB_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target services_tests store_tests gfx_tests twinblade
echo "== tests (thread sanitizer, store, services and pictures)"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan -L "services|store|gfx" -j"$jobs" --output-on-failure --timeout 300

echo "== build (web)"
scripts/web/build.sh
echo "== tests (web, headless Chromium)"
NODE_PATH="${TB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twinblade-web}/node/node_modules" \
  node tests/web/page_test.cjs build-web/app
