#!/usr/bin/env bash
# Runs sorvane under Xvfb with a fresh, empty HOME and XDG folders and under strace -f, types
# into both pages and clicks through them with the keyboard, closes the window, then checks:
#  - nothing was created under HOME or any XDG folder;
#  - no file was opened for writing (or created), apart from the terminal and /dev/null;
#  - the only socket is the X display's.
# Usage: sideeffects.sh <sorvane executable> <close_window helper>
set -euo pipefail
bin=$1 closer=$2
for tool in xvfb-run strace xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
unset SESSION_MANAGER QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" \
  XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
log="$root/strace.log"
export SORVANE_BIN=$bin SORVANE_CLOSER=$closer SORVANE_TRACE=$log
# A sanitized build: LeakSanitizer cannot run under ptrace; the other checks still can.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

xvfb-run -a -s "-screen 0 1280x800x24" bash <<'INNER'
set -u
strace -f -qq -e trace=open,openat,openat2,creat,socket,connect,bind -o "$SORVANE_TRACE" "$SORVANE_BIN" &
pid=$!
win=
for _ in $(seq 150); do
  win=$(xdotool search --name '^Sorvane$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window titled Sorvane appeared"; kill "$pid"; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
# Walk the focus through both pages: type into each box, press Space on buttons and radios
# (dismissing any message box it raises), and Right on the tab strip to reach the other page.
for round in 1 2 3; do
  for _ in $(seq 40); do
    xdotool type --delay 2 "12.5"
    xdotool key --delay 5 space Tab
  done
  xdotool key --delay 5 Right
done
# Answer a message box that may still be open, then close as a window manager does; a close
# that meets a message box is asked again.
for i in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  if [ $((i % 10)) -eq 1 ]; then
    xdotool key space 2>/dev/null || true
    "$SORVANE_CLOSER" Sorvane 2>/dev/null || true
  fi
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { echo "sorvane did not end after its window was closed"; kill "$pid"; exit 1; }
wait "$pid"
INNER

fail=0
created=$(find "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" -mindepth 1 -print)
if [ -n "$created" ]; then echo "created under HOME/XDG:"; echo "$created"; fail=1; fi

# Opens that may write: write-only, read-write, create or truncate, that succeeded.
writes=$(grep -E '(open|openat|openat2|creat)\(' "$log" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(' |
  grep -vE '= -1 ' | grep -vE '"/dev/null"|"/dev/tty"|"/dev/pts/' || true)
if [ -n "$writes" ]; then echo "opened for writing:"; echo "$writes"; fail=1; fi

# Sockets: only the X display's, reached at /tmp/.X11-unix.
sockets=$(grep -cE ' socket\(' "$log" || true)
display=$(grep -E ' connect\(' "$log" | grep -cE '/tmp/\.X11-unix/X[0-9]+' || true)
others=$(grep -E ' (connect|bind)\(' "$log" | grep -vE '/tmp/\.X11-unix/X[0-9]+' | grep -vE '= -1 ' || true)
echo "sockets created: $sockets, display connections: $display"
if [ -n "$others" ]; then echo "other connections:"; echo "$others"; fail=1; fi
if [ "$sockets" -ne "$display" ]; then echo "sockets beyond the display:"; grep -E ' (socket|connect)\(' "$log"; fail=1; fi
[ "$display" -ge 1 ] || { echo "no display connection seen: strace saw nothing?"; fail=1; }
exit $fail
