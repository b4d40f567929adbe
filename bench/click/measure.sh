#!/usr/bin/env bash
# Calculate click -> report painted, sorvane against the floor dialog, under Xvfb (xcb, clicks
# through XTest) and on the offscreen platform.
# Usage: bench/click/measure.sh [build dir] [rounds] [clicks per run]   (default: build, 21, 40)
set -euo pipefail
build=${1:-build} rounds=${2:-21} clicks=${3:-40}
bench=$build/bench/click/sorvane_bench_click
[ -x "$bench" ] || { echo "missing $bench (build first)"; exit 1; }
unset SESSION_MANAGER QT_QPA_PLATFORM QT_SCALE_FACTOR
export DBUS_SESSION_BUS_ADDRESS=disabled:
echo "== xcb (Xvfb 1280x800x24)"
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$bench" "$rounds" "$clicks" 2>/dev/null
echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$bench" "$rounds" "$clicks" 2>/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
