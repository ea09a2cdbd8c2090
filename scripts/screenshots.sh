#!/usr/bin/env bash
# Regenerates docs/screens/: runs every scripts/screens/*.script headless, from
# the repository's root, so that each script's "screenshot docs/screens/..."
# lines write there. A script's header may name its scene and extra options
# (overrides, saved values); each run gets a fresh data folder and ends just
# after the script's last action:
#   # scene: knife
#   # args: --pref COINS=35
# Usage: scripts/screenshots.sh [build/app/twinblade]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-${TWINBLADE:-build/app/twinblade}}
mkdir -p docs/screens
for script in scripts/screens/*.script; do
  scene=$(sed -n 's/^# scene: *//p' "$script" | head -n 1)
  args=()
  line=$(sed -n 's/^# args: *//p' "$script" | head -n 1)
  # One option or value a word; a value with spaces is not needed here.
  [ -n "$line" ] && read -r -a args <<< "$line"
  data=$(mktemp -d)
  last=$(awk '!/^#/ && NF {t=$1} END {print t + 0.2}' "$script")
  if ! "$bin" --headless --scene "${scene:-0}" --seconds "$last" --data-dir "$data" --script "$script" \
      "${args[@]}" > "$data/log" 2>&1; then
    cat "$data/log" >&2
    rm -rf "$data"
    exit 1
  fi
  rm -rf "$data"
  echo "$script"
done
