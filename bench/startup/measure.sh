#!/usr/bin/env bash
# Start-up of sorvane against the floor dialog: exec -> first frame flushed, and peak resident
# memory, under Xvfb (xcb) and on the offscreen platform. The programs take turns (launch.cpp);
# the figures are medians of per-round ratios. The floor also runs fixed at sorvane's window size,
# which tells the cost of a larger window's pixel buffer from the cost of what is in it.
# Usage: bench/startup/measure.sh [build dir] [rounds] [settle ms]   (default: build, 21, 300)
set -euo pipefail
build=${1:-build} rounds=${2:-21} settle=${3:-300}
sorvane=$build/app/sorvane floor=$build/bench/startup/sorvane_floor launch=$build/bench/startup/sorvane_launch
hook=$(realpath "$build/bench/startup/libsorvane_firstframe.so")
for f in "$sorvane" "$floor" "$launch" "$hook"; do [ -e "$f" ] || { echo "missing $f (build first)"; exit 1; }; done
unset SESSION_MANAGER QT_QPA_PLATFORM QT_SCALE_FACTOR
# A bus the toolkit would otherwise look for is switched off for every program alike.
export DBUS_SESSION_BUS_ADDRESS=disabled:
export SB_SORVANE=$sorvane SB_FLOOR=$floor SB_LAUNCH=$launch SB_HOOK=$hook SB_ROUNDS=$rounds SB_SETTLE=$settle
echo "== xcb (Xvfb 1280x800x24)"
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash <<'INNER'
set -euo pipefail
size=$("$SB_SORVANE" & p=$!
  for _ in $(seq 400); do w=$(xwininfo -root -tree 2>/dev/null | awk '/"Sorvane"/ {print $1; exit}'); [ -n "$w" ] && break; sleep 0.01; done
  xwininfo -id "$w" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; kill $p; wait $p 2>/dev/null || true)
echo "sorvane's window: $size"
"$SB_LAUNCH" "$SB_HOOK" "$SB_ROUNDS" "$SB_SETTLE" "$SB_FLOOR" "$SB_SORVANE" "SORVANE_FLOOR_SIZE=$size $SB_FLOOR"
INNER
echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$launch" "$hook" "$rounds" "$settle" "$floor" "$sorvane" "SORVANE_FLOOR_SIZE=900x502 $floor"
