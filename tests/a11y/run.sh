#!/usr/bin/env bash
# Runs one of the desktop tests (tree_test.py, keyboard_test.py) on a display and a D-Bus session
# of its own: Xvfb, openbox, the accessibility bus. HOME and XDG_RUNTIME_DIR are fresh folders,
# removed afterwards. Exit 77 (skipped) only when a tool the test needs is not installed.
# Usage: run.sh <test script> <sorvane executable>
set -euo pipefail
script=$1 bin=$2
python=/usr/bin/python3  # the system's, which has the AT-SPI bindings
for tool in xvfb-run dbus-run-session dbus-send openbox xdotool xprop "$python"; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "at-spi2-core not installed"; exit 77; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi not installed"; exit 77; }

unset SESSION_MANAGER QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# A sanitized build: its leak report at exit says nothing about what these tests check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export PYTHONDONTWRITEBYTECODE=1
# The whole run is bounded; each wait inside is bounded too. The buses' start-up chatter is dropped.
set +e
timeout -k 5 150 xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- "$python" "$script" "$bin" 2>&1 |
  grep -vE 'dbus-daemon\[|Activating service|Successfully activated|SpiRegistry daemon'
exit "${PIPESTATUS[0]}"
