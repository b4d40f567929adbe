#!/usr/bin/env bash
# Installs the build into a scratch prefix, starts the installed sorvane under Xvfb (with
# arguments it must ignore, one of which would break the toolkit if it were passed on), waits for
# its window titled "Sorvane", checks that a dock can match it to its launcher (its X11 class is
# the desktop entry's StartupWMClass) and that it carries its icon in every size, and closes it
# as a window manager would; the program must then end by itself with status 0.
# Usage: smoke.sh <cmake> <build dir> <close_window helper>
set -euo pipefail
cmake_cmd=$1 build=$2 closer=$3
for tool in xvfb-run xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
unset SESSION_MANAGER QT_QPA_PLATFORM
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake_cmd" --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/sorvane" ] || { echo "not installed: bin/sorvane"; exit 1; }
wmclass=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/org.sorvane.sorvane.desktop")
[ -n "$wmclass" ] || { echo "the desktop entry names no StartupWMClass"; exit 1; }
export HOME="$prefix/home" XDG_RUNTIME_DIR="$prefix/run"
mkdir -p "$HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$prefix/bin/sorvane" "$closer" "$wmclass" <<'INNER'
bin=$1 closer=$2 wmclass=$3
"$bin" -platform offscreen --unknown-option file.txt &
pid=$!
win=
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Sorvane$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "sorvane ended before showing its window"; exit 1; }
  sleep 0.1
done
[ -n "$win" ] || { echo "no window titled Sorvane appeared"; kill "$pid"; exit 1; }
xwininfo -root -tree | grep -F '"Sorvane"' || true
class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
[ "$class" = "$wmclass" ] || { echo "window class \"$class\", the desktop entry says \"$wmclass\""; kill "$pid"; exit 1; }
sizes=$(xprop -id "$win" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | grep -oE '[0-9]+ x' | tr -d ' x' | sort -n | xargs)
[ "$sizes" = "16 22 24 32 48 64 128" ] || { echo "window icon sizes: $sizes"; kill "$pid"; exit 1; }
"$closer" Sorvane 2>/dev/null || true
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
