#!/bin/sh
# Regenerates docs/screens/: runs every scripts/screens/*.script headless, from
# the repository's root, with a fresh data folder each. A script's header names
# its scene and extra options:
#   # scene: knife
#   # args: --pref COINS=35
# and its "screenshot docs/screens/NAME.png" lines write the pictures.
set -e
cd "$(dirname "$0")/.."
bin=${TWINBLADE:-build/app/twinblade}
mkdir -p docs/screens
for script in scripts/screens/*.script; do
  scene=$(sed -n 's/^# scene: *//p' "$script" | head -n 1)
  args=$(sed -n 's/^# args: *//p' "$script" | head -n 1)
  data=$(mktemp -d)
  # shellcheck disable=SC2086 # the args line is a list of options
  if ! "$bin" --headless --scene "${scene:-0}" --data-dir "$data" $args --script "$script" > "$data/log" 2>&1; then
    cat "$data/log"
    rm -rf "$data"
    exit 1
  fi
  rm -rf "$data"
  echo "$script"
done
