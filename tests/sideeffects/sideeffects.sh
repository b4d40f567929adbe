#!/usr/bin/env bash
# Runs sorvane under Xvfb and strace -f with a fresh, empty HOME and XDG folders, types into both
# pages and clicks through them with the keyboard, closes the window, then checks:
#  - nothing was created under HOME or any XDG folder, and nothing there was even tried;
#  - no file or folder was created, removed, renamed, linked, truncated, re-permissioned or
#    opened for writing anywhere, apart from the terminal and /dev/null;
#  - the only socket is the X display's;
#  - the program said nothing about a runtime folder.
# It does so three ways: with XDG_RUNTIME_DIR; without it (where the toolkit would make
# /tmp/runtime-<user>); and without it under a read-only HOME.
# A fourth way opens the coverage window and exports the plot and the table through its save
# dialog: the two files chosen there are the only ones written.
# Usage: sideeffects.sh <sorvane executable> [<coverage_probe>]
set -euo pipefail
bin=$1 probe=${2:-}
for tool in xvfb-run strace xdotool openbox; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
unset SESSION_MANAGER QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export SORVANE_BIN=$bin SORVANE_PROBE=$probe SORVANE_SUPPORT=$(cd "$(dirname "$0")/../support" && pwd)
# A sanitized build: LeakSanitizer cannot run under ptrace; the other checks still can.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
traced=open,openat,openat2,creat,socket,connect,bind,mkdir,mkdirat,rmdir,unlink,unlinkat,rename,renameat,renameat2
traced=$traced,link,linkat,symlink,symlinkat,chmod,fchmodat,truncate
export SORVANE_TRACED=$traced

# Drives the program once; its strace log goes to $SORVANE_TRACE, its stderr to $SORVANE_STDERR.
drive() {
  xvfb-run -a -s "-screen 0 1280x800x24" bash <<'INNER'
set -u
. "$SORVANE_SUPPORT/desktop.sh"
# The window manager's own files go to a folder of its own, outside the checked ones.
start_window_manager "$SORVANE_WM_HOME" || { echo "the window manager did not start"; exit 1; }
strace -f -qq -e trace="$SORVANE_TRACED" -o "$SORVANE_TRACE" "$SORVANE_BIN" 2>"$SORVANE_STDERR" &
pid=$!
shown() { win=$(visible_window '^Sorvane$'); [ -n "$win" ]; }
wait_until 60 shown || { echo "no window titled Sorvane appeared"; kill "$pid"; exit 1; }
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
# Close as a person does; a close that meets a message box answers it and asks again.
close_until_gone "$pid" '^Sorvane$' 120 || { echo "sorvane did not end within 120 s of its window being closed"; kill "$pid"; exit 1; }
exit "$closed_status"
INNER
}

# Presses Calculate (where the probe says it is), opens the coverage window with Ctrl+I and
# exports through its save dialog to each name in $SORVANE_EXPORTS (a folder outside HOME), then
# closes the program.
drive_export() {
  xvfb-run -a -s "-screen 0 1280x800x24" bash <<'INNER'
set -u
. "$SORVANE_SUPPORT/desktop.sh"
start_window_manager "$SORVANE_WM_HOME" || { echo "the window manager did not start"; exit 1; }
# The probe is no program of ours: it runs untraced, with folders of its own.
p=$SORVANE_EXPORTS.probe
mkdir -p "$p"
DBUS_SESSION_BUS_ADDRESS=disabled: HOME=$p XDG_CONFIG_HOME=$p XDG_CACHE_HOME=$p XDG_DATA_HOME=$p XDG_STATE_HOME=$p \
  XDG_RUNTIME_DIR=$p "$SORVANE_PROBE" > "$p/layout" 2>/dev/null || { echo "the probe did not run"; exit 1; }
strace -f -qq -e trace="$SORVANE_TRACED" -o "$SORVANE_TRACE" "$SORVANE_BIN" 2>"$SORVANE_STDERR" &
pid=$!
shown() { win=$(visible_window '^Sorvane$'); [ -n "$win" ]; }
wait_until 60 shown || { echo "no window titled Sorvane appeared"; kill "$pid"; exit 1; }
xdotool windowactivate --sync "$win" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r x y w h <<< "$(awk '$1 == "main" && $2 == "1020" {print $3, $4, $5, $6}' "$p/layout")"
xdotool mousemove $((X + x + w / 2)) $((Y + y + h / 2)) click 1
sleep 0.5
xdotool key ctrl+i
coverage() { cov=$(visible_window '覆盖与像素表'); [ -n "$cov" ]; }
wait_until 60 coverage || { echo "Ctrl+I opened no coverage window"; kill "$pid"; exit 1; }
sleep 1
# From the laser box to "导出…": marks, summary, axis, plot, tab bar, table, copy, export.
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab
dialog() { [ -n "$(visible_window '^导出$')" ]; }
for name in plot.png pixels.csv; do
  xdotool windowactivate --sync "$cov" 2>/dev/null || true
  xdotool key space
  wait_until 60 dialog || { echo "no save dialog"; kill "$pid"; exit 1; }
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$SORVANE_EXPORTS/$name"
  xdotool key Return
  written() { [ -s "$SORVANE_EXPORTS/$name" ] && ! dialog; }
  wait_until 60 written || { echo "nothing written to $name"; kill "$pid"; exit 1; }
  sleep 0.5
done
close_until_gone "$pid" '^Sorvane$' 120 || { echo "sorvane did not end within 120 s of its window being closed"; kill "$pid"; exit 1; }
exit "$closed_status"
INNER
}

# Runs `drive` with HOME mounted read-only in a mount namespace of its own (a missing write
# permission would not stop root); a user who is not root just loses the write permission.
drive_read_only_home() {
  if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$HOME"
    drive && chmod u+w "$HOME" || { chmod u+w "$HOME"; return 1; }
    return 0
  fi
  local inner
  inner="mount --bind \"\$HOME\" \"\$HOME\" && mount -o remount,bind,ro \"\$HOME\" && $(declare -f drive)
drive"
  # Without the right to a mount namespace, a user namespace brings one.
  local flags
  for flags in -m "-r -m"; do
    # shellcheck disable=SC2086
    if unshare $flags true 2>/dev/null; then
      unshare $flags --propagation private bash -c "$inner"
      return
    fi
  done
  echo "a read-only HOME cannot be made here"
  return 1
}

fail=0
ways=("runtime folder set|yes|no|no" "no runtime folder|no|no|no" "no runtime folder, read-only HOME|no|yes|no")
[ -n "$probe" ] && ways+=("export from the coverage window|yes|no|yes")
# way | XDG_RUNTIME_DIR set | HOME read-only | export
for way in "${ways[@]}"; do
  IFS='|' read -r what runtime readonly export <<<"$way"
  run=$root/$(tr -c 'a-z\n' '_' <<<"$what")
  mkdir -p "$run"
  export HOME="$run/home" XDG_CONFIG_HOME="$run/config" XDG_CACHE_HOME="$run/cache" \
    XDG_DATA_HOME="$run/data" XDG_STATE_HOME="$run/state" SORVANE_TRACE="$run/strace.log" \
    SORVANE_STDERR="$run/stderr" SORVANE_WM_HOME="$run/wm"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
  folders=("$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME")
  if [ "$runtime" = yes ]; then
    export XDG_RUNTIME_DIR="$run/run"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    folders+=("$XDG_RUNTIME_DIR")
  else
    unset XDG_RUNTIME_DIR
  fi
  echo "== $what"
  export SORVANE_EXPORTS="$run/exports"
  mkdir -p "$SORVANE_EXPORTS"
  if [ "$export" = yes ]; then
    drive_export || { fail=1; continue; }
    for name in plot.png pixels.csv; do
      [ -s "$SORVANE_EXPORTS/$name" ] || { echo "the export wrote no $name"; fail=1; }
    done
  elif [ "$readonly" = yes ]; then
    drive_read_only_home || { fail=1; continue; }
  else
    drive || { fail=1; continue; }
  fi
  # With more than one thread, strace splits a call that another thread's call interrupts into
  # "<unfinished ...>" and "<... name resumed>"; put each back on one line before reading them.
  log=$SORVANE_TRACE.whole
  awk '
    / <unfinished \.\.\.>$/ { sub(/ <unfinished \.\.\.>$/, ""); held[$1] = $0; next }
    $2 == "<..." && $4 ~ /^resumed>/ { line = $0; sub(/^[0-9]+ +<\.\.\. [^ ]+ resumed>/, "", line); print held[$1] line; delete held[$1]; next }
    { print }
  ' "$SORVANE_TRACE" >"$log"

  created=$(find "${folders[@]}" -mindepth 1 -print)
  if [ -n "$created" ]; then echo "created under HOME/XDG:"; echo "$created"; fail=1; fi

  # Calls that change the file system, and opens that may write (write-only, read-write, create,
  # truncate).
  changes=$(grep -E '^[0-9]+ +(mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|chmod|fchmodat|truncate)\(' "$log" || true)
  writes=$(grep -E '(open|openat|openat2|creat)\(' "$log" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(' |
    grep -vE '"/dev/null"|"/dev/tty"|"/dev/pts/' || true)
  # The exported files themselves, written where the user chose them, are the one exception.
  chosen=(-e "\"$SORVANE_EXPORTS/plot.png\"" -e "\"$SORVANE_EXPORTS/pixels.csv\"")
  exported=$(printf '%s\n%s\n' "$changes" "$writes" | grep -F "${chosen[@]}" || true)
  [ "$export" = yes ] && [ -z "$exported" ] && { echo "strace saw no export written"; fail=1; }
  done_=$(printf '%s\n%s\n' "$changes" "$writes" | grep -E '\(' | grep -vE '= -1 ' | grep -vF "${chosen[@]}" || true)
  if [ -n "$done_" ]; then echo "changed on disk:"; echo "$done_"; fail=1; fi
  # Under HOME and the XDG folders not even an attempt that failed.
  tried=$(printf '%s\n%s\n' "$changes" "$writes" | grep -F -e "\"$HOME" -e "\"$XDG_CONFIG_HOME" -e "\"$XDG_CACHE_HOME" \
    -e "\"$XDG_DATA_HOME" -e "\"$XDG_STATE_HOME" || true)
  if [ -n "$tried" ]; then echo "tried to write under HOME/XDG:"; echo "$tried"; fail=1; fi

  # Sockets: only the X display's, reached at /tmp/.X11-unix. A socket whose connection was
  # refused carried nothing (a user-name lookup tries the name-service cache this way).
  sockets=$(grep -cE ' socket\(' "$log" || true)
  display=$(grep -E ' connect\(' "$log" | grep -cE '/tmp/\.X11-unix/X[0-9]+' || true)
  refused=$(grep -E ' connect\(' "$log" | grep -vE '/tmp/\.X11-unix/X[0-9]+' | grep -cE '= -1 ' || true)
  others=$(grep -E ' (connect|bind)\(' "$log" | grep -vE '/tmp/\.X11-unix/X[0-9]+' | grep -vE '= -1 ' || true)
  echo "sockets created: $sockets, display connections: $display, refused connections: $refused"
  if [ -n "$others" ]; then echo "other connections:"; echo "$others"; fail=1; fi
  if [ "$sockets" -ne $((display + refused)) ]; then
    echo "sockets beyond the display:"; grep -E ' (socket|connect)\(' "$log"; fail=1
  fi
  [ "$display" -ge 1 ] || { echo "no display connection seen: strace saw nothing?"; fail=1; }

  if grep -iE 'runtime|QStandardPaths' "$SORVANE_STDERR"; then echo "the program warned about a runtime folder"; fail=1; fi
done
exit $fail
