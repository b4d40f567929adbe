#!/usr/bin/env bash
# Start-up time (exec until the window is mapped) and peak resident memory of sorvane against the
# floor dialog, under one Xvfb, the programs taking turns; medians of N runs, printed as ratios.
# The floor is measured twice: as it is, and fixed at sorvane's window size (the pixel buffer of a
# larger window costs memory and time of its own).
# Usage: bench/startup/measure.sh [build dir] [runs]   (default: build, 15)
set -euo pipefail
build=${1:-build} runs=${2:-15}
export SB_SORVANE=$build/app/sorvane SB_FLOOR=$build/bench/startup/sorvane_floor \
  SB_LAUNCH=$build/bench/startup/sorvane_launch SB_RUNS=$runs
for f in "$SB_SORVANE" "$SB_FLOOR" "$SB_LAUNCH"; do [ -x "$f" ] || { echo "missing $f (build first)"; exit 1; }; done
unset SESSION_MANAGER QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" bash <<'INNER'
set -euo pipefail
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
size=$("$SB_SORVANE" & p=$!
  for _ in $(seq 400); do w=$(xwininfo -root -tree 2>/dev/null | awk '/"Sorvane"/ {print $1; exit}'); [ -n "$w" ] && break; sleep 0.01; done
  xwininfo -id "$w" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; kill $p; wait $p 2>/dev/null || true)
"$SB_LAUNCH" "$SB_FLOOR" >/dev/null; "$SB_LAUNCH" "$SB_SORVANE" >/dev/null   # warm the caches
t=$(mktemp -d)
for _ in $(seq "$SB_RUNS"); do
  "$SB_LAUNCH" "$SB_FLOOR" >> "$t/floor"
  SORVANE_FLOOR_SIZE=$size "$SB_LAUNCH" "$SB_FLOOR" >> "$t/same"
  "$SB_LAUNCH" "$SB_SORVANE" >> "$t/sorvane"
done
for k in floor same sorvane; do
  eval "${k}_t=$(cut -d' ' -f1 "$t/$k" | median) ${k}_m=$(cut -d' ' -f2 "$t/$k" | median)"
done
rm -rf "$t"
printf 'runs: %d each; sorvane window %s\n' "$SB_RUNS" "$size"
awk -v ft="$floor_t" -v qt="$same_t" -v st="$sorvane_t" -v fm="$floor_m" -v qm="$same_m" -v sm="$sorvane_m" 'BEGIN {
  printf "exec -> mapped  floor %7.1f ms   same-size floor %7.1f ms   sorvane %7.1f ms   ratio %.3f (same-size floor %.3f)\n", ft, qt, st, st/ft, st/qt
  printf "peak RSS        floor %7d KiB  same-size floor %7d KiB  sorvane %7d KiB  ratio %.3f (same-size floor %.3f)\n", fm, qm, sm, sm/fm, sm/qm }'
INNER
