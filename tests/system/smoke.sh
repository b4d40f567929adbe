#!/usr/bin/env bash
# Installs the build into a scratch prefix, starts the installed sorvane under Xvfb (with
# arguments it must ignore, one of which would break the toolkit if it were passed on), waits for
# its window titled "Sorvane" under a window manager, checks that a dock can match it to its
# launcher (its X11 class is the desktop entry's StartupWMClass) and that it carries its icon in
# every size, and closes it with Alt+F4; the program must then end by itself with status 0.
# Usage: smoke.sh <cmake> <build dir>
set -euo pipefail
cmake_cmd=$1 build=$2
support=$(cd "$(dirname "$0")/../support" && pwd)
for tool in xvfb-run xdotool xprop openbox; do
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
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$prefix/bin/sorvane" "$support" "$wmclass" "$prefix/wm" <<'INNER'
bin=$1 support=$2 wmclass=$3 wm=$4
. "$support/desktop.sh"
start_window_manager "$wm" || { echo "the window manager did not start"; exit 1; }
"$bin" -platform offscreen --unknown-option file.txt &
pid=$!
shown() { win=$(visible_window '^Sorvane$'); [ -n "$win" ] || ! kill -0 "$pid" 2>/dev/null; }
wait_until 60 shown
kill -0 "$pid" 2>/dev/null || { echo "sorvane ended before showing its window"; exit 1; }
[ -n "$win" ] || { echo "no window titled Sorvane appeared"; kill "$pid"; exit 1; }
xwininfo -root -tree | grep -F '"Sorvane"' || true
class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
[ "$class" = "$wmclass" ] || { echo "window class \"$class\", the desktop entry says \"$wmclass\""; kill "$pid"; exit 1; }
sizes=$(xprop -id "$win" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | grep -oE '[0-9]+ x' | tr -d ' x' | sort -n | xargs)
[ "$sizes" = "16 22 24 32 48 64 128" ] || { echo "window icon sizes: $sizes"; kill "$pid"; exit 1; }
if close_until_gone "$pid" '^Sorvane$' 120; then
  echo "sorvane ended with status $closed_status after the close request"
  exit "$closed_status"
fi
echo "sorvane did not end within 120 s of its window being closed"; kill "$pid"; exit 1
INNER
# Nothing was written under the home directory.
if [ -n "$(find "$HOME" -mindepth 1 -print -quit)" ]; then echo "files written under HOME:"; find "$HOME"; exit 1; fi
