#!/usr/bin/env bash
# Regenerates docs/screens/: runs every scripts/screens/*.script headless, from
# the repository's root, so that each script's "screenshot docs/screens/..."
# lines write there. A script's "# args: ..." line gives the run's extra
# options (overrides, saved values); each run gets a fresh data folder.
# Usage: scripts/screenshots.sh [build/app/twinblade]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/app/twinblade}
mkdir -p docs/screens
for script in scripts/screens/*.script; do
  args=()
  line=$(grep -m1 '^# args:' "$script" || true)
  if [ -n "$line" ]; then
    # One option or value a word; a value with spaces is not needed here.
    read -r -a args <<< "${line#\# args:}"
  fi
  data=$(mktemp -d)
  last=$(awk '!/^#/ && NF {t=$1} END {print t + 0.2}' "$script")
  "$bin" --headless --seconds "$last" --data-dir "$data" --script "$script" "${args[@]}" > /dev/null 2>&1
  rm -rf "$data"
  echo "$script"
done
