#!/usr/bin/env bash
# Installs the build into a scratch prefix, starts the installed sorvane under Xvfb (with
# arguments it must ignore, one of which would break the toolkit if it were passed on), waits for
# its window titled "Sorvane" and closes it as a window manager would; the program must then end
# by itself with status 0.
# Usage: smoke.sh <cmake> <build dir> <close_window helper>
set -euo pipefail
cmake_cmd=$1 build=$2 closer=$3
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed"; exit 77; }
unset SESSION_MANAGER QT_QPA_PLATFORM
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake_cmd" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/sorvane share/applications/org.sorvane.sorvane.desktop share/metainfo/org.sorvane.sorvane.metainfo.xml \
         share/icons/hicolor/128x128/apps/org.sorvane.sorvane.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
export HOME="$prefix/home" XDG_RUNTIME_DIR="$prefix/run"
mkdir -p "$HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$prefix/bin/sorvane" "$closer" <<'INNER'
bin=$1 closer=$2
"$bin" -platform offscreen --unknown-option file.txt &
pid=$!
found=
for _ in $(seq 100); do
  if "$closer" Sorvane 2>/dev/null; then found=1; break; fi
  kill -0 "$pid" 2>/dev/null || { echo "sorvane ended before showing its window"; exit 1; }
  sleep 0.1
done
[ -n "$found" ] || { echo "no window titled Sorvane appeared"; kill "$pid"; exit 1; }
xwininfo -root -tree | grep -F '"Sorvane"' || true
# A close that arrives while the window is still being set up may be dropped: ask again.
for i in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && rc=0 || rc=$?
    echo "sorvane ended with status $rc after the close request"
    exit "$rc"
  fi
  [ $((i % 10)) -eq 0 ] && "$closer" Sorvane 2>/dev/null
  sleep 0.1
done
echo "sorvane did not end after its window was closed"; kill "$pid"; exit 1
INNER
# Nothing was written under the home directory.
if [ -n "$(find "$HOME" -mindepth 1 -print -quit)" ]; then echo "files written under HOME:"; find "$HOME"; exit 1; fi
