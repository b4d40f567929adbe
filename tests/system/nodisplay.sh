#!/usr/bin/env bash
# Starts sorvane where no display can be opened: it must write exactly one line to stderr, the
# program's name, "无法连接到图形显示" and the reason, nothing to stdout, and end with status 1
# (no abort, so no core dump), whatever arguments it is given.
# Usage: nodisplay.sh <sorvane executable>
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A display number nothing listens on.
n=7100
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
# The name a message carries is the name it was started by.
ln -s "$(readlink -f "$bin")" "$work/spektro"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER

# what | environment | command | the expected line, or a pattern after "~"
cases=(
  "no display variable|-u DISPLAY|$bin|sorvane: 无法连接到图形显示 (neither DISPLAY nor WAYLAND_DISPLAY is set)"
  "a display nothing serves|DISPLAY=:$n|$bin|sorvane: 无法连接到图形显示 (could not connect to display :$n)"
  "arguments stay ignored|DISPLAY=:$n|$bin -platform offscreen --help file.txt|sorvane: 无法连接到图形显示 (could not connect to display :$n)"
  "the platform named outside|-u DISPLAY QT_QPA_PLATFORM=xcb|$bin|~^sorvane: 无法连接到图形显示 \(.+\)$"
  "started by another name|-u DISPLAY|$work/spektro|spektro: 无法连接到图形显示 (neither DISPLAY nor WAYLAND_DISPLAY is set)"
)
fail=0
for c in "${cases[@]}"; do
  IFS='|' read -r what envs cmd expected <<<"$c"
  # shellcheck disable=SC2086
  env $envs $cmd >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  err=$(cat "$work/err")
  lines=$(grep -c '' "$work/err")
  ok=1
  [ "$rc" -eq 1 ] || ok=0
  [ ! -s "$work/out" ] || ok=0
  [ "$lines" -eq 1 ] || ok=0
  if [ "${expected:0:1}" = "~" ]; then
    grep -qE "${expected:1}" <<<"$err" || ok=0
  else
    [ "$err" = "$expected" ] || ok=0
  fi
  if [ "$ok" -eq 1 ]; then
    echo "ok: $what: $err"
  else
    echo "FAILED: $what: status $rc, $lines stderr line(s):"
    cat "$work/err"
    echo "expected: $expected"
    fail=1
  fi
done
exit $fail
