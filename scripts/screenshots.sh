#!/bin/sh
# Regenerates docs/screens/: runs every scripts/screens/*.script headless from
# the repository's root. A script's "# args: ..." line gives the run's options
# (scene, --now, --pref ...); its own "screenshot" lines name the pictures.
# Each run gets a fresh data folder, so saved progress never leaks between them.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${TWINBLADE:-$root/build/app/twinblade}
cd "$root"
mkdir -p docs/screens
for script in scripts/screens/*.script; do
  args=$(sed -n 's/^# args: //p' "$script")
  data=$(mktemp -d)
  # shellcheck disable=SC2086  # the options are words
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless $args --data-dir "$data" --seconds 60 \
    --script "$script" >/dev/null 2>&1
  rm -rf "$data"
  echo "$script"
done
