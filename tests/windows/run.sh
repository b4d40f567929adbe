#!/usr/bin/env bash
# The Windows stage of the tests, under Wine on a display of its own (Xvfb, openbox), in a fresh
# Wine prefix under a temporary folder, removed afterwards:
#   1. the installer from build-windows/dist installs silently (/S): the program folder, the
#      Start-menu entry and the uninstaller registered in Apps & Features;
#   2. the installed sorvane-calc.exe against the Linux build (cli_compare.py);
#   3. the installed sorvane.exe (gui_wine.py);
#   4. the uninstaller (/S) removes the folder, the Start-menu entry and its registration.
# Screenshots and logs are kept in build-windows/test-logs.
# Usage: run.sh <Linux sorvane-calc> [--sweep]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
calc=$(realpath "$1")
sweep=${2-}
logs=$root/build-windows/test-logs
setup=$(ls "$root"/build-windows/dist/Sorvane-*-win64-setup.exe)
rm -rf "$logs" && mkdir -p "$logs"
tmp=$(mktemp -d /tmp/sorvane-wine.XXXXXX)
export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/home/.config XDG_CACHE_HOME=$tmp/home/.cache
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
failed=0 passed=0
check() {  # check <what> <command...>
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL $what"; failed=$((failed + 1)); fi
}

# A display of its own, with a window manager, as a desktop would have.
exec 5< <(Xvfb -displayfd 6 -screen 0 1280x900x24 -nolisten tcp 6>&1 2>"$logs/xvfb.log")
read -r -t 30 display <&5
pids+=($!)
export DISPLAY=:$display
openbox >"$logs/openbox.log" 2>&1 &
pids+=($!)

echo "== Wine prefix"
# One server for the whole run, so each program starts without bringing up the prefix again.
mkdir -p "$WINEPREFIX" && wineserver -p
timeout 300 wine wineboot --init >"$logs/wineboot.log" 2>&1
drive=$WINEPREFIX/drive_c
program="$drive/Program Files/Sorvane"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvane'

echo "== silent install of $(basename "$setup")"
timeout 300 wine "$setup" /S >"$logs/install.log" 2>&1
check "installed program" test -f "$program/sorvane.exe" -a -f "$program/sorvane-calc.exe"
start_menu=$(find "$drive" -ipath '*Start Menu/Programs/Sorvane/Sorvane.lnk' | head -1)
check "Start-menu entry" test -n "$start_menu"
wine reg query "$uninstall_key" >"$logs/uninstall-key.txt" 2>&1 || true
check "registered in Apps & Features" grep -q "UninstallString" "$logs/uninstall-key.txt"
size_kb=$(du -sk "$program" 2>/dev/null | cut -f1 || true)
echo "installed: $(find "$program" -type f | wc -l) files, $size_kb KiB"

echo "== sorvane-calc.exe against the Linux build"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math \
  -o "$tmp/mathprobe.exe" "$here/mathprobe.cpp"
cc -shared -fPIC -O2 -Wall -Wextra -o "$tmp/libm_shim.so" "$here/libm_shim.c" -ldl
check "sorvane-calc.exe" python3 "$here/cli_compare.py" --linux "$calc" --windows "$program/sorvane-calc.exe" \
  --probe "$tmp/mathprobe.exe" --shim "$tmp/libm_shim.so" --log "$logs/cli-compare.log" $sweep

echo "== sorvane.exe on the display"
check "sorvane.exe" python3 "$here/gui_wine.py" "$program/sorvane.exe" "$calc" "$logs"

echo "== silent uninstall"
timeout 300 wine "$program/Uninstall.exe" /S >"$logs/uninstall.log" 2>&1
# The uninstaller runs on from a copy of itself; wait until it has removed the folder.
gone() {
  local end=$((SECONDS + 120))
  while [ -e "$program" ] && [ $SECONDS -lt $end ]; do sleep 0.5; done
  [ ! -e "$program" ]
}
check "program folder removed" gone
check "Start-menu entry removed" test ! -e "$start_menu"
check "registration removed" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
echo "logs and screenshots: build-windows/test-logs"
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
