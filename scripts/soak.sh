#!/usr/bin/env bash
# Long play: one headless process, drawing offscreen every frame, the bots
# playing the juice game, going to the knife-throw game through the juice
# menu's knife-game button, playing there, going home, again and again; ads on
# the simulated network with a fill rate below 1 and some failures to open.
# Samples the process's RSS every 10 s of play (every 2 s in a run shorter
# than 3 minutes, which would otherwise take a handful) and ends with one line
#   SOAK minutes=.. frames=.. scenes=.. rss_start=.. rss_end=.. growth=..% errors=..
# Passes (exit 0) when the game ended normally, RSS grew by at most 2 % from
# minute 1 (the first sample past 60 s of play; in a run shorter than 3
# minutes, the first past half of it, once both games have been played to a
# game over and back) to the end, and no error line but the ads' was logged.
# The game logs the samples itself (--log-memory), after a frame, at its own
# seconds of play: a probe on the wall clock would catch every run at other
# points of play (headless, the game plays faster than real time, and a
# loaded machine slower), and the process's memory moves within a scene as
# its pictures come and go.
# With SOAK_RASTER_WORKERS=N in the environment, pictures are rasterised on N
# worker threads (0: on the main thread) instead of the processors' default.
# An animation is drawn from the rasters its picture has (the size it rests
# at), but one that grows past them gets rasters of its own as the workers
# make them, so their pace can still change what is kept at a point of play;
# the suite's one-minute run, on a busy test machine, takes 0 to measure the
# same play every time.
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
# Seconds of play between samples.
interval=10
[ "$short" = 1 ] && interval=2
# Seconds of play from which growth counts.
mark=60
[ "$short" = 1 ] && mark=$(awk -v s="$seconds" 'BEGIN { print s / 2 }')
settings="$here/soak/settings.json"
if [ -n "${SOAK_RASTER_WORKERS:-}" ]; then
  case "$SOAK_RASTER_WORKERS" in
    *[!0-9]*) echo "soak: SOAK_RASTER_WORKERS must be a number" >&2 && exit 2 ;;
  esac
  settings="$work/settings.json"
  sed 's/^{$/{ "render": { "rasterWorkers": '"$SOAK_RASTER_WORKERS"' },/' "$here/soak/settings.json" > "$settings"
fi
status=0
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$bin" --headless --draw --autoplay-switch "$switch" --seed 7 --seconds "$seconds" --now 2026-12-23T10:00:00Z \
  --settings "$settings" --data-dir "$work/data" --log "$work/log" --record "$work/input.txt" \
  --dump "$work/dump.json" --log-memory "$interval" > /dev/null 2>&1 || status=$?
# "memory: played T s, resident N kB", one line every interval of play.
readarray -t played < <(sed -n 's/^\[info\] memory: played \([0-9.]*\) s, resident -\{0,1\}[0-9]* kB$/\1/p' "$work/log")
readarray -t samples < <(sed -n 's/^\[info\] memory: played [0-9.]* s, resident \(-\{0,1\}[0-9]*\) kB$/\1/p' "$work/log")
count=${#samples[@]}
rss_end=0
[ "$count" -gt 0 ] && rss_end=${samples[$((count - 1))]}
rss_start=""
for ((i = 0; i < count; ++i)); do
  if awk -v p="${played[$i]}" -v m="$mark" 'BEGIN { exit !(p >= m) }'; then
    rss_start=${samples[$i]}
    break
  fi
done
[ -n "$rss_start" ] || rss_start=$rss_end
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
  echo "soak: RSS grew by $growth%; the samples (kB, every $interval s of play): ${samples[*]}" >&2
  exit 1
}
