# Shell helpers for the tests that drive the real program on an X display: a window manager of
# its own, waits on a condition with a deadline, and closing a window as a person does.
# Source it; every wait polls and returns as soon as its condition holds, so a slow or loaded
# machine only makes a test slower, never red.

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds (status 0) or
# SECONDS have passed (status 1).
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# start_window_manager FOLDER: starts openbox with FOLDER as its home (its own files stay out of
# the program's HOME) and waits until it manages the screen. Without a window manager, a close
# request sent the moment a window is mapped can be lost by the toolkit; a desktop always has one.
start_window_manager() {
  mkdir -p "$1"
  HOME="$1" XDG_CONFIG_HOME="$1/config" XDG_CACHE_HOME="$1/cache" XDG_DATA_HOME="$1/data" \
    XDG_STATE_HOME="$1/state" openbox --sm-disable >/dev/null 2>&1 &
  wait_until 60 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
}

# visible_window TITLE_REGEX: prints the first visible window whose title matches.
visible_window() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1
}

# close_until_gone PID TITLE_REGEX [SECONDS]: asks the window to close as a person does (Alt+F4
# through the window manager), again every 3 s while the process lives, answering with Space any
# message box that a close may meet; succeeds once PID has ended (its status is in $closed_status).
close_until_gone() {
  local pid=$1 title=$2 deadline=$((SECONDS + ${3:-120})) next=0 win
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$next" ]; then
      win=$(visible_window "$title")
      if [ -n "$win" ]; then
        xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
        xdotool key alt+F4 >/dev/null 2>&1 || true
      else
        xdotool key space >/dev/null 2>&1 || true
      fi
      next=$((SECONDS + 3))
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  wait "$pid" && closed_status=0 || closed_status=$?
  return 0
}
