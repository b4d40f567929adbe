#!/usr/bin/env bash
# The coverage window under real input: sorvane runs under Xvfb with openbox managing its windows,
# and xdotool acts as the user, at scale factor 1 and again at 2:
#  - before a Calculate, the report box's context menu offers no working entry: no window opens;
#  - Calculate, right click on the report box, the last entry: the window opens, owned by the
#    main window (WM_TRANSIENT_FOR);
#  - a laser line typed into it changes the summary and the plot on screen;
#  - Tab to "复制" and Space: the X clipboard holds the pixel table as tab-separated text, equal to
#    `sorvane-calc pixels --format csv --laser 532` with tabs when that program is given;
#  - Esc closes it, Ctrl+I on the page opens it again, the laser line still in it;
#  - Alt+F4 on the main window ends the program with status 0, the coverage window with it;
#  - nothing was written under the program's HOME or XDG folders.
# The probe (built like the program) says where the controls are on that display.
# With SORVANE_SHOTS set to a folder, the screenshots are kept there.
# Usage: coverage_window.sh <sorvane> <coverage_probe> [<sorvane-calc>]
set -euo pipefail
bin=$1 probe=$2 calc=${3:-}
for tool in xvfb-run openbox xdotool xclip xwininfo xprop import compare convert; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
unset SESSION_MANAGER QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export CW_SUPPORT=$(cd "$(dirname "$0")/../support" && pwd) CW_BIN=$bin CW_PROBE=$probe CW_CALC=$calc CW_WORK=$work CW_SHOTS=${SORVANE_SHOTS:-}

for scale in ${CW_SCALES:-1 2}; do
  echo "== scale factor $scale"
  CW_SCALE=$scale xvfb-run -a -s "-screen 0 $((1280 * scale))x$((800 * scale))x24" bash <<'INNER'
set -euo pipefail
pid=
fail() { echo "FAIL (scale $CW_SCALE): $*"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }
# The first visible window whose title matches, within about 5 s; empty if none.
find_window() {
  local w=
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}
visible() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" ]; }
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'; }
# x y w h of a control from the probe's layout.
where() { awk -v w="$1" -v n="$2" '$1 == w && $2 == n {print $3, $4, $5, $6}' "$CW_WORK/layout"; }
shot() {
  import -window root "$CW_WORK/$1.png"
  [ -n "$CW_SHOTS" ] && cp "$CW_WORK/$1.png" "$CW_SHOTS/coverage-${CW_SCALE}x-$1.png" || true
}
# Pixels that differ between two shots inside a control of the coverage window.
changed() {
  local x y w h
  read -r x y w h <<< "$(where coverage "$1")"
  for s in "$2" "$3"; do
    convert "$CW_WORK/$s.png" -crop "${w}x${h}+$((cx + x))+$((cy + y))" +repage "$CW_WORK/$s-$1.png"
  done
  compare -metric AE "$CW_WORK/$2-$1.png" "$CW_WORK/$3-$1.png" null: 2>&1 || true
}

export QT_SCALE_FACTOR=$CW_SCALE
# The window manager keeps its own files apart: the program's HOME must stay empty.
. "$CW_SUPPORT/desktop.sh"
start_window_manager "$CW_WORK/wm" || fail "the window manager did not start"
# The probe is no program of ours: it gets no bus (the toolkit would start one under HOME).
DBUS_SESSION_BUS_ADDRESS=disabled: "$CW_PROBE" > "$CW_WORK/layout" 2>/dev/null || fail "the probe did not run"
grep -q missing "$CW_WORK/layout" && fail "the probe misses a control: $(cat "$CW_WORK/layout")"

"$CW_BIN" 2>/dev/null &
pid=$!
main=$(find_window '^Sorvane$')
[ -n "$main" ] || fail "no main window"
sleep 0.5
xdotool windowactivate --sync "$main" 2>/dev/null || true
read -r mx my <<< "$(origin "$main")"
centre() { local x y w h; read -r x y w h <<< "$(where main "$1")"; echo "$((mx + x + w / 2)) $((my + y + h / 2))"; }
read -r rx ry <<< "$(centre 1021)"
read -r kx ky <<< "$(centre 1020)"
read -r fx fy <<< "$(centre 1012)"

# Before any Calculate the entry is greyed: Up in the menu skips it, Return does nothing of ours
# (the menu may stay open: Escape closes it).
xdotool mousemove "$rx" "$ry" click 3
sleep 0.5
xdotool key Up Return
sleep 0.5
xdotool key Escape
sleep 0.3
visible '覆盖与像素表' && fail "the entry worked before a Calculate"

# Calculate, then the entry: the last of the menu.
xdotool mousemove "$kx" "$ky" click 1
sleep 0.3
xdotool mousemove "$rx" "$ry" click 3
sleep 0.5
xdotool key Up Return
cov=$(find_window '覆盖与像素表')
[ -n "$cov" ] || fail "the entry opened no window"
xprop -id "$cov" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")" || fail "not owned by the main window: $(xprop -id "$cov" WM_TRANSIENT_FOR)"
sleep 0.8
read -r cx cy <<< "$(origin "$cov")"
read -r _ _ pw ph <<< "$(where coverage window)"
[ "$(size "$cov")" = "$pw $ph" ] || fail "window is $(size "$cov"), the probe laid out $pw $ph"
shot before

# A laser line, typed where the focus is (the laser box): summary and plot change at once.
xdotool type --delay 60 532
sleep 0.8
shot laser
summary=$(changed summaryScroll before laser)
plot=$(changed plot before laser)
echo "pixels changed by the laser line: summary $summary, plot $plot"
[ "${summary%% *}" -gt 0 ] 2>/dev/null || fail "the summary did not change"
[ "${plot%% *}" -gt 0 ] 2>/dev/null || fail "the plot did not change"

# Zoom by the wheel about one point of the plot: the pixel under another fixed point changes
# (the readout says so), and Home shows the whole detector again.
read -r px py pw2 ph2 <<< "$(where coverage plot)"
read -r qx qy qw qh <<< "$(where coverage readout)"
readout_shot() {
  import -window root -crop "${qw}x${qh}+$((cx + qx))+$((cy + qy))" +repage "$CW_WORK/$1.png"
}
fixed_x=$((cx + px + pw2 * 7 / 10)) fixed_y=$((cy + py + ph2 / 2))
xdotool mousemove "$fixed_x" "$fixed_y"
sleep 0.4
readout_shot readout-before
xdotool mousemove $((cx + px + pw2 * 3 / 10)) "$fixed_y" click --repeat 3 --delay 80 4
sleep 0.4
xdotool mousemove "$fixed_x" "$fixed_y"
sleep 0.4
readout_shot readout-zoomed
[ "$(compare -metric AE "$CW_WORK/readout-before.png" "$CW_WORK/readout-zoomed.png" null: 2>&1 || true)" != 0 ] ||
  fail "zooming did not change the pixel under a fixed point"
xdotool click 1 key Home
sleep 0.4
xdotool mousemove $((fixed_x - 20)) "$fixed_y"
sleep 0.3
xdotool mousemove "$fixed_x" "$fixed_y"
sleep 0.6
readout_shot readout-home
[ "$(compare -metric AE "$CW_WORK/readout-before.png" "$CW_WORK/readout-home.png" null: 2>&1 || true)" = 0 ] ||
  { [ -n "$CW_SHOTS" ] && cp "$CW_WORK"/readout-*.png "$CW_SHOTS/" ; fail "Home did not show the whole detector again"; }
echo "the wheel zooms about the pointer and Home restores"
# Back to the laser box for the keyboard walk below.
xdotool key --delay 80 shift+Tab shift+Tab shift+Tab shift+Tab
sleep 0.3

# Tab to the copy button (box, marks, summary, axis, plot, the tab bar, table, copy) and press it.
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab space
sleep 0.5
xclip -o -selection clipboard > "$CW_WORK/clip.tsv" 2>/dev/null || fail "nothing on the clipboard"
lines=$(wc -l < "$CW_WORK/clip.tsv")
[ "$lines" -eq 2001 ] || fail "clipboard has $lines lines"
head -n1 "$CW_WORK/clip.tsv" | grep -qxP 'pixel\toffset\tx_mm\twavelength_nm\twavenumber_cm1\tshift_cm1\tbandwidth_nm\tbandwidth_cm1' ||
  fail "clipboard header: $(head -n1 "$CW_WORK/clip.tsv")"
if [ -n "$CW_CALC" ]; then
  "$CW_CALC" pixels --format csv --laser 532 | tr ',' '\t' > "$CW_WORK/cli.tsv"
  cmp -s "$CW_WORK/clip.tsv" "$CW_WORK/cli.tsv" || fail "clipboard differs from the command line's CSV: $(diff "$CW_WORK/clip.tsv" "$CW_WORK/cli.tsv" | head -n 5)"
  echo "clipboard equals sorvane-calc pixels --format csv --laser 532 with tabs"
fi

# "导出…" (the next Tab stop after "复制"): the save dialog, a typed file name, Return. Each format
# lands in the file chosen: the PNG and SVG decode, the CSV is the command line's.
rm -rf "$CW_WORK/out" && mkdir -p "$CW_WORK/out"
xdotool key Tab
for name in plot.png plot.svg pixels.csv; do
  xdotool key space
  [ -n "$(find_window '^导出$')" ] || fail "no save dialog"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$CW_WORK/out/$name"
  xdotool key Return
  for _ in $(seq 50); do [ -s "$CW_WORK/out/$name" ] && ! visible '^导出$' && break; sleep 0.1; done
  [ -s "$CW_WORK/out/$name" ] || fail "nothing written to $name"
  sleep 0.3
done
identify -format '%m %w' "$CW_WORK/out/plot.png" | grep -q '^PNG ' || fail "plot.png is no PNG"
[ "$(identify -format '%w' "$CW_WORK/out/plot.png")" = "$(where coverage plot | awk '{print $3}')" ] ||
  fail "plot.png is $(identify -format '%w' "$CW_WORK/out/plot.png") wide, the plot $(where coverage plot | awk '{print $3}') device pixels"
grep -q '<svg' "$CW_WORK/out/plot.svg" && convert "$CW_WORK/out/plot.svg" "$CW_WORK/svg.png" 2>/dev/null || fail "plot.svg does not decode"
if [ -n "$CW_CALC" ]; then
  "$CW_CALC" pixels --format csv --laser 532 | cmp -s - "$CW_WORK/out/pixels.csv" || fail "pixels.csv differs from the command line's CSV"
fi
[ "$(ls -A "$CW_WORK/out" | wc -l)" -eq 3 ] || fail "export wrote more than the chosen files: $(ls -A "$CW_WORK/out")"
echo "exported PNG, SVG and CSV where chosen"

# "测量规划" by the keyboard: from "导出…" back to the tab bar, Right to the planner's page, a range
# of 500 to 640 nm, the list's second window, "应用所选窗口". The page's centre box and report
# change; a later Calculate on the page changes the window again.
main_shot() {
  local x y w h
  read -r x y w h <<< "$(where main "$1")"
  import -window root -crop "${w}x${h}+$((mx + x))+$((my + y))" +repage "$CW_WORK/$2.png"
}
main_shot 1011 centre-before
main_shot 1021 report-before
import -window root -crop "${pw2}x${ph2}+$((cx + px))+$((cy + py))" +repage "$CW_WORK/plot-before.png"
xdotool key --delay 80 shift+Tab shift+Tab shift+Tab Right Tab
xdotool type --delay 40 500
xdotool key Tab
xdotool type --delay 40 640
xdotool key --delay 80 Tab Tab Tab Tab Down Tab space
sleep 0.8
main_shot 1011 centre-applied
main_shot 1021 report-applied
import -window root -crop "${pw2}x${ph2}+$((cx + px))+$((cy + py))" +repage "$CW_WORK/plot-applied.png"
differs() { [ "$(compare -metric AE "$CW_WORK/$1.png" "$CW_WORK/$2.png" null: 2>&1 || true)" != 0 ]; }
differs centre-before centre-applied || fail "applying a window left the page's centre box as it was"
differs report-before report-applied || fail "applying a window wrote no new report"
differs plot-before plot-applied || fail "the applied window's coverage is not shown"
read -r ex ey ew eh <<< "$(where main 1011)"
xdotool mousemove $((mx + ex + ew / 2)) $((my + ey + eh / 2)) click --repeat 3 1
xdotool type --delay 40 520
xdotool mousemove "$kx" "$ky" click 1
sleep 0.8
import -window root -crop "${pw2}x${ph2}+$((cx + px))+$((cy + py))" +repage "$CW_WORK/plot-later.png"
differs plot-applied plot-later || fail "a later Calculate did not reach the window"
[ -n "$CW_SHOTS" ] && import -window root "$CW_SHOTS/coverage-${CW_SCALE}x-planned.png" || true
echo "a planned window applied on the page, and a later Calculate followed"
# The window to the front again, on its table's page, its laser box focused, for what follows.
xdotool windowactivate --sync "$cov" 2>/dev/null || true
laser_click() { xdotool mousemove $((cx + $(where coverage laser | awk '{print $1 + 5}'))) $((cy + $(where coverage laser | awk '{print $2 + 5}'))) click 1; }
laser_click
# Back to the table's page (the tab bar is the fifth stop from the laser box).
xdotool key --delay 80 Tab Tab Tab Tab Tab Left
sleep 0.3
laser_click
sleep 0.3

# Esc closes it; Ctrl+I on the page brings it back, with the laser line still in it (the same
# window, not a new one: the toolkit may give it a new X window, so ids prove nothing).
xdotool key Escape
sleep 0.5
visible '覆盖与像素表' && fail "Esc did not close the window"
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool mousemove "$fx" "$fy" click 1
xdotool key ctrl+i
cov=$(find_window '覆盖与像素表')
[ -n "$cov" ] || fail "Ctrl+I opened no window"
[ "$(xdotool search --onlyvisible --name '覆盖与像素表' | wc -l)" -eq 1 ] || fail "more than one coverage window"
sleep 0.5
shot reopened
echo -n | xclip -selection clipboard
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab space
sleep 0.5
head -n1 <(xclip -o -selection clipboard 2>/dev/null) | grep -q 'shift_cm1' || fail "the reopened window lost its laser line"

# Alt+F4 on the main window ends the program; the coverage window goes with it.
# A close that a loaded machine is slow to act on is asked again.
close_until_gone "$pid" '^Sorvane$' 120 || fail "the program did not end with its main window"
[ "$closed_status" -eq 0 ] || fail "the program ended with status $closed_status"
echo "ok"
INNER
done
# Placement: on a 1920 x 1080 screen the coverage window opens beside the main window, their
# frames apart; at 1024 x 600 both frames stay on the screen and the report box stays uncovered.
for screen in 1920x1080 1024x600; do
  echo "== placement on $screen"
  CW_SCREEN=$screen xvfb-run -a -s "-screen 0 ${screen}x24" bash <<'INNER'
set -euo pipefail
fail() { echo "FAIL ($CW_SCREEN): $*"; kill "$pid" 2>/dev/null; exit 1; }
find_window() {
  local w=
  for _ in $(seq 50); do w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [ -n "$w" ] && break; sleep 0.1; done
  echo "$w"
}
# x0 y0 x1 y1 of a window with its frame (_NET_FRAME_EXTENTS: left, right, top, bottom).
frame() {
  local x y w h l r t b
  read -r x y <<< "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')"
  read -r w h <<< "$(xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"
  read -r l r t b <<< "$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}
# The window manager keeps its own files apart: the program's HOME must stay empty.
. "$CW_SUPPORT/desktop.sh"
start_window_manager "$CW_WORK/wm" || fail "the window manager did not start"
DBUS_SESSION_BUS_ADDRESS=disabled: "$CW_PROBE" > "$CW_WORK/layout" 2>/dev/null || fail "the probe did not run"
"$CW_BIN" 2>/dev/null &
pid=$!
main=$(find_window '^Sorvane$')
[ -n "$main" ] || fail "no main window"
sleep 0.5
xdotool windowactivate --sync "$main" 2>/dev/null || true
read -r mx my <<< "$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')"
read -r kx ky kw kh <<< "$(awk '$1 == "main" && $2 == "1020" {print $3, $4, $5, $6}' "$CW_WORK/layout")"
read -r rx ry rw rh <<< "$(awk '$1 == "main" && $2 == "1021" {print $3, $4, $5, $6}' "$CW_WORK/layout")"
xdotool mousemove $((mx + kx + kw / 2)) $((my + ky + kh / 2)) click 1
sleep 0.3
xdotool key ctrl+i
cov=$(find_window '覆盖与像素表')
[ -n "$cov" ] || fail "Ctrl+I opened no window"
sleep 0.8
read -r sw sh <<< "${CW_SCREEN/x/ }"
read -r a0 b0 a1 b1 <<< "$(frame "$main")"
read -r c0 d0 c1 d1 <<< "$(frame "$cov")"
echo "main $a0,$b0-$a1,$b1 coverage $c0,$d0-$c1,$d1"
[ "$c0" -ge 0 ] && [ "$d0" -ge 0 ] && [ "$c1" -le "$sw" ] && [ "$d1" -le "$sh" ] || fail "the coverage window leaves the screen"
if [ "$CW_SCREEN" = 1920x1080 ]; then
  [ "$c0" -ge "$a1" ] || [ "$c1" -le "$a0" ] || [ "$d0" -ge "$b1" ] || fail "the windows overlap"
fi
# The report box's centre is the main window's, not the coverage window's.
px=$((mx + rx + rw / 2)) py=$((my + ry + rh / 2))
[ "$px" -lt "$c0" ] || [ "$px" -ge "$c1" ] || [ "$py" -lt "$d0" ] || [ "$py" -ge "$d1" ] || fail "the report box is covered"
[ -n "$CW_SHOTS" ] && import -window root "$CW_SHOTS/coverage-placement-$CW_SCREEN.png" || true
# Minimised, it comes back with Ctrl+I on the page, where it was.
xdotool windowminimize --sync "$cov" 2>/dev/null || xdotool windowminimize "$cov"
for _ in $(seq 50); do xwininfo -id "$cov" | grep -q IsViewable || break; sleep 0.1; done
xwininfo -id "$cov" | grep -q IsViewable && fail "the coverage window did not minimise"
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool mousemove $((mx + kx + kw / 2)) $((my + ky + kh / 2)) click 1
xdotool key ctrl+i
back=
for _ in $(seq 50); do back=$(find_window '覆盖与像素表'); [ -n "$back" ] && xwininfo -id "$back" | grep -q IsViewable && break; sleep 0.1; done
[ -n "$back" ] || fail "Ctrl+I did not bring the minimised window back"
sleep 0.5
[ "$(frame "$back")" = "$c0 $d0 $c1 $d1" ] || fail "the window came back at $(frame "$back"), not at $c0 $d0 $c1 $d1"
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null || true
echo "ok"
INNER
done
# Copying, exporting and the window itself wrote nothing else.
if [ -n "$(find "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" -mindepth 1 -print -quit)" ]; then
  echo "files written:"; find "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" -mindepth 1; exit 1
fi
