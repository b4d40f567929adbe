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
: > /tmp/sb_floor.$$; : > /tmp/sb_sorvane.$$
for _ in $(seq "$SB_RUNS"); do
  one "$SB_FLOOR" Floor >> /tmp/sb_floor.$$
  one "$SB_SORVANE" Sorvane >> /tmp/sb_sorvane.$$
done
ft=$(cut -d' ' -f1 /tmp/sb_floor.$$ | median); fm=$(cut -d' ' -f2 /tmp/sb_floor.$$ | median)
st=$(cut -d' ' -f1 /tmp/sb_sorvane.$$ | median); sm=$(cut -d' ' -f2 /tmp/sb_sorvane.$$ | median)
rm -f /tmp/sb_floor.$$ /tmp/sb_sorvane.$$
printf 'runs: %d each\n' "$SB_RUNS"
printf 'exec -> mapped  floor %8.1f ms   sorvane %8.1f ms   ratio %.3f\n' "$(echo "$ft/1000" | bc -l)" "$(echo "$st/1000" | bc -l)" "$(echo "$st/$ft" | bc -l)"
printf 'peak RSS        floor %8d KiB  sorvane %8d KiB  ratio %.3f\n' "$fm" "$sm" "$(echo "$sm/$fm" | bc -l)"
INNER
