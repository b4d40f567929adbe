#!/usr/bin/env bash
# Start-up time (exec until the window is mapped) and peak resident memory of sorvane against
# the floor dialog, under one Xvfb, alternating the two programs; medians of N runs, as ratios.
# Usage: bench/startup/measure.sh [build dir] [runs]   (default: build, 15)
set -euo pipefail
build=${1:-build} runs=${2:-15}
sorvane=$build/app/sorvane floor=$build/bench/startup/sorvane_floor closer=$build/tests/system/close_window
for f in "$sorvane" "$floor" "$closer"; do [ -x "$f" ] || { echo "missing $f (build first)"; exit 1; }; done
unset SESSION_MANAGER QT_QPA_PLATFORM
export SB_SORVANE=$sorvane SB_FLOOR=$floor SB_CLOSER=$closer SB_RUNS=$runs
xvfb-run -a -s "-screen 0 1280x800x24" bash <<'INNER'
set -euo pipefail
# One run: ms from exec to a mapped window with that title, and VmHWM in KiB once it is shown.
one() {
  local bin=$1 title=$2 t0 t1 pid hwm
  t0=$(date +%s%N)
  "$bin" & pid=$!
  local tries=0
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 5000 ] || { echo "no window $title" >&2; kill "$pid"; return 1; }
    sleep 0.001
  done
  t1=$(date +%s%N)
  sleep 0.5
  hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
  "$SB_CLOSER" "$title" >/dev/null 2>&1 || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" || true
  echo "$(( (t1 - t0) / 1000 )) $hwm"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
one "$SB_FLOOR" Floor >/dev/null; one "$SB_SORVANE" Sorvane >/dev/null   # warm the caches
# The same-size floor takes sorvane's window size, read off its mapped window.
wid=$("$SB_SORVANE" & p=$!; for _ in $(seq 2000); do w=$(xdotool search --onlyvisible --name '^Sorvane$' 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.005; done
  xwininfo -id "$w" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; "$SB_CLOSER" Sorvane >/dev/null 2>&1 || true; kill $p 2>/dev/null || true; wait $p 2>/dev/null || true)
: > /tmp/sb_floor.$$; : > /tmp/sb_same.$$; : > /tmp/sb_sorvane.$$
for _ in $(seq "$SB_RUNS"); do
  one "$SB_FLOOR" Floor >> /tmp/sb_floor.$$
  SORVANE_FLOOR_SIZE=$wid one "$SB_FLOOR" Floor >> /tmp/sb_same.$$
  one "$SB_SORVANE" Sorvane >> /tmp/sb_sorvane.$$
done
col() { cut -d' ' -f"$2" "$1" | median; }
ft=$(col /tmp/sb_floor.$$ 1); fm=$(col /tmp/sb_floor.$$ 2)
qt=$(col /tmp/sb_same.$$ 1); qm=$(col /tmp/sb_same.$$ 2)
st=$(col /tmp/sb_sorvane.$$ 1); sm=$(col /tmp/sb_sorvane.$$ 2)
rm -f /tmp/sb_floor.$$ /tmp/sb_same.$$ /tmp/sb_sorvane.$$
printf 'runs: %d each; sorvane window %s\n' "$SB_RUNS" "$wid"
awk -v ft="$ft" -v qt="$qt" -v st="$st" -v fm="$fm" -v qm="$qm" -v sm="$sm" 'BEGIN {
  printf "exec -> mapped  floor %8.1f ms   same-size floor %8.1f ms   sorvane %8.1f ms   ratio %.3f (same-size %.3f)\n", ft/1000, qt/1000, st/1000, st/ft, st/qt
  printf "peak RSS        floor %8d KiB  same-size floor %8d KiB  sorvane %8d KiB  ratio %.3f (same-size %.3f)\n", fm, qm, sm, sm/fm, sm/qm }'
INNER
