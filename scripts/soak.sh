#!/usr/bin/env bash
# Long play: one headless process, drawing offscreen every frame, the bots
# playing the juice game, going to the knife-throw game through the juice
# menu's knife-game button, playing there, going home, again and again; ads on
# the simulated network with a fill rate below 1 and some failures to open.
# Samples the process's RSS every 10 s (every 2 s in a run shorter than 3
# minutes, which would otherwise take two or three samples, its first past
# the mark often its last) and ends with one line
#   SOAK minutes=.. frames=.. scenes=.. rss_start=.. rss_end=.. growth=..% errors=..
# Passes (exit 0) when the game ended normally, RSS grew by at most 2 % from
# minute 1 (the first sample past 60 s of play; in a run shorter than 3
# minutes, the first past half of it, once both games have been played to a
# game over and back) to the end, and no error line but the ads' was logged.
# Seconds of play are the game's own, read from the recording as it is
# written, so that a slow or loaded machine measures from the same point of
# play.
# Usage: scripts/soak.sh [MINUTES] [path/to/twinblade]   (default 10 minutes)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
minutes=${1:-10}
bin=${2:-$here/../build/app/twinblade}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=$(awk -v m="$minutes" 'BEGIN { print m * 60 }')
short=$(awk -v m="$minutes" 'BEGIN { print (m < 3) ? 1 : 0 }')
# Seconds in a scene before the bots go to the other game: short runs switch
# often, so that both games load again and again within them too.
switch=45
[ "$short" = 1 ] && switch=8
# Wall-clock seconds between samples.
interval=10
[ "$short" = 1 ] && interval=2
# Seconds of play from which growth counts.
mark=60
[ "$short" = 1 ] && mark=$(awk -v s="$seconds" 'BEGIN { print s / 2 }')
# Drawing costs about a real-time frame headless; the game's own clock runs
# the length, and the sampling follows the wall clock.
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$bin" --headless --draw --autoplay-switch "$switch" --seed 7 --seconds "$seconds" --now 2026-12-23T10:00:00Z \
  --settings "$here/soak/settings.json" --data-dir "$work/data" --log "$work/log" --record "$work/input.txt" \
  --dump "$work/dump.json" > /dev/null 2>&1 &
pid=$!
samples=()
rss_start=""
# A sample is the least of five reads 50 ms apart: the software renderer's
# scratch surfaces (a screen-sized one for every sprite turned in a camera
# shake) live for a part of a frame, and a single read that lands on one
# would count a few megabytes that are gone a moment later. Memory kept is in
# every read.
rss() {
  local least="" now i
  for i in 1 2 3 4 5; do
    now=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
    [ -n "$now" ] || break
    if [ -z "$least" ] || [ "$now" -lt "$least" ]; then least=$now; fi
    [ "$i" = 5 ] || sleep 0.05
  done
  echo "$least"
}
while kill -0 "$pid" 2> /dev/null; do
  sleep "$interval"
  now=$(rss)
  [ -n "$now" ] || break
  samples+=("$now")
  # The first sample past minute 1 of play: the start-up's own growth is not
  # a leak. The recording's last line carries the game time of its event.
  played=$(tail -n 1 "$work/input.txt" 2> /dev/null | awk '{ t = ($1 == "#") ? $2 : $1; print t + 0 }')
  if [ -z "$rss_start" ] && awk -v p="${played:-0}" -v m="$mark" 'BEGIN { exit !(p >= m) }'; then
    rss_start=$now
  fi
done
status=0
wait "$pid" || status=$?
count=${#samples[@]}
rss_end=0
[ "$count" -gt 0 ] && rss_end=${samples[$((count - 1))]}
[ -n "$rss_start" ] || rss_start=${samples[$((count / 3))]:-$rss_end}
frames=$(sed -n 's/^ *"frame": \([0-9]*\),*$/\1/p' "$work/dump.json" 2> /dev/null | head -n 1)
# The recording notes every scene load.
scenes=$(grep -cE '^# [0-9.]+ scene ' "$work/input.txt" || true)
errors=$(grep '^\[error\]' "$work/log" | grep -civE ' ad|ads|interstitial|rewarded|banner|no fill' || true)
growth=$(awk -v a="$rss_start" -v b="$rss_end" 'BEGIN { if (a > 0) printf "%.2f", (b - a) * 100 / a; else print "0" }')
echo "SOAK minutes=$minutes frames=${frames:-0} scenes=$scenes rss_start=${rss_start}kB rss_end=${rss_end}kB" \
  "growth=$growth% errors=$errors"
if [ "$status" -ne 0 ]; then
  echo "soak: the game ended with status $status" >&2
  tail -n 20 "$work/log" >&2
  exit 1
fi
if [ "$errors" -ne 0 ]; then
  grep '^\[error\]' "$work/log" | grep -ivE ' ad|ads|interstitial|rewarded|banner|no fill' | head -n 10 >&2
  exit 1
fi
awk -v g="$growth" 'BEGIN { exit !(g <= 2) }' || {
  echo "soak: RSS grew by $growth%; the samples (kB, every $interval s): ${samples[*]}" >&2
  exit 1
}
