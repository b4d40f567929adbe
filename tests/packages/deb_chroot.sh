#!/usr/bin/env bash
# The Debian packages on a clean Debian 12, as a user gets them: a throwaway chroot made from a
# minimal bookworm (debootstrap --variant=minbase, from the mirror this machine's apt uses), where
#  - apt-get install ./*.deb brings in what the packages declare, and no build tool is there;
#  - sorvane-calc prints what the build tree's sorvane-calc prints, byte for byte;
#  - the system python3 imports the installed module and gets the build tree's numbers;
#  - man sorvane-calc and man sorvane render without a warning;
#  - the installed desktop entry and AppStream metadata pass desktop-file-validate and
#    appstreamcli validate --pedantic with nothing reported;
#  - the installed window, run as an ordinary user on an Xvfb display, draws what the build
#    tree's window draws there, Chinese labels included: the two screenshots are equal, not
#    blank, and the same window without a CJK font (its labels as empty boxes) is told apart;
#  - apt-get purge leaves no file of the packages behind.
# The minimal system is downloaded once and kept as a tarball in the cache folder (SORVANE_CACHE,
# default /var/cache/sorvane), renewed after 30 days; the packages apt fetches are kept there too.
# Needs root (debootstrap, chroot, mount); the mounts are undone and the chroot removed on exit.
# Usage: deb_chroot.sh <folder with the .debs> <build dir>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <folder with the .debs> <build dir>" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then exec sudo -- "$0" "$@"; fi
dist=$(readlink -f "$1") build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
debs=("$dist"/*.deb)
[ -e "${debs[0]}" ] || { echo "no .deb in $dist" >&2; exit 2; }
for f in "$build/cli/sorvane-calc" "$build/app/sorvane"; do
  [ -x "$f" ] || { echo "not built: $f" >&2; exit 2; }
done
for tool in debootstrap Xvfb xdotool import compare identify desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool not installed (scripts/setup-deps)" >&2; exit 2; }
done
unset SESSION_MANAGER QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR

# The first mirror that this machine's apt takes bookworm from (one-line or deb822 sources).
mirror=$(/usr/bin/python3 - <<'PY'
import glob, re
found = []
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        for line in open(path):
            m = re.match(r"\s*deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+)", line)
            if m and m.group(3) == "bookworm":
                found.append(m.group(2))
    except OSError:
        pass
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1].isspace() and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if ("deb" in fields.get("types", "").split() and "bookworm" in fields.get("suites", "").split()
                and fields.get("enabled", "yes").lower() != "no"):
            found += fields.get("uris", "").split()
print(found[0] if found else "")
PY
)
[ -n "$mirror" ] || { echo "no bookworm mirror found in the machine's apt sources"; exit 1; }
cache=${SORVANE_CACHE:-/var/cache/sorvane}
base=$cache/debootstrap/bookworm-minbase-$(printf '%s' "$mirror" | sha256sum | cut -c1-12).tar
archives=$cache/apt-archives
mkdir -p "$cache/debootstrap" "$archives"

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-deb.XXXXXX")
root=$work/root
mounts=() pids=()
cleanup() {
  local rc=$? m i p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  # Anything else still running with its root in the chroot was started here too.
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then kill -9 "${p#/proc/}" 2>/dev/null || true; fi
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    m=${mounts[i]}
    umount "$m" 2>/dev/null || umount -l "$m" || echo "could not unmount $m" >&2
  done
  if grep -qF " $work/" /proc/self/mounts; then
    echo "still mounted under $work, left in place:" >&2
    grep -F " $work/" /proc/self/mounts >&2
    rc=1
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
mount_in() { mount "$@"; mounts+=("${*: -1}"); }

passed=0 failed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root "$@"; }

echo "== a clean Debian 12 from $mirror"
if [ -f "$base" ] && [ -z "$(find "$base" -mtime +30)" ]; then
  echo "minimal system from the cache: $base"
else
  # Made beside the chroot and moved into the cache whole, so that an interrupted run leaves none.
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; exit 1; }
  rm -f "$work"/base/var/cache/apt/archives/*.deb
  tar --numeric-owner -C "$work/base" -cpf "$base.part" .
  mv "$base.part" "$base"
  rm -rf --one-file-system "$work/base"
  echo "minimal system made and kept: $base"
fi
mkdir "$root"
tar --numeric-owner -C "$root" -xpf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No service is started from inside the chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mount_in -t proc proc "$root/proc"
mount_in -t tmpfs -o mode=1777,size=64m tmpfs "$root/dev/shm"
mkdir -p "$root/tmp/debs"
cp "${debs[@]}" "$root/tmp/debs/"
cp -n "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
keep_archives() { cp -n "$root"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true; }

echo "== apt-get install ./*.deb"
in_root apt-get update -qq
in_root DEBIAN_FRONTEND=noninteractive sh -c 'cd /tmp/debs && apt-get install -y -qq ./*.deb' \
  >"$work/install.log" 2>&1 || { tail -n 30 "$work/install.log"; keep_archives; exit 1; }
keep_archives
mapfile -t packages < <(for d in "${debs[@]}"; do dpkg-deb -f "$d" Package; done)
# shellcheck disable=SC2016  # dpkg-query's own fields
state() { in_root dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true; }
status=$(state)
if [ "$(awk '$2 == "ii"' <<<"$status" | wc -l)" -eq "${#packages[@]}" ]; then
  pass "installed: ${packages[*]}"
else
  fail "not all installed:"$'\n'"$status"
fi
# The declared font (the first of the alternatives) and the recommended translation came along.
if in_root dpkg-query -W fonts-wqy-microhei qt6-translations-l10n >/dev/null 2>&1; then
  pass "fonts-wqy-microhei and qt6-translations-l10n came with sorvane"
else
  fail "fonts-wqy-microhei or qt6-translations-l10n was not installed"
fi
# shellcheck disable=SC2016  # expanded by the chroot's shell
tools=$(in_root sh -c 'for t in cc gcc g++ c++ cmake make ninja; do command -v "$t"; done' || true)
if [ -z "$tools" ]; then pass "no build tool in the chroot"; else fail "build tools in the chroot: $tools"; fi

echo "== sorvane-calc"
calc_cases=(
  "spectrometer --format json"
  "spectrometer --model Vorsa-300 --ccd 'Tavric 2000' --center 560 --laser 532 --lang en"
  "pixels --model Vorsa-300 --center 560 --laser 532 --format csv"
  "grating --solve beta --alpha 3.1 --wavelength 500 --density 1200"
  "convert --help"
)
for args in "${calc_cases[@]}"; do
  want=$(cd "$work" && eval "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 '$build/cli/sorvane-calc' $args" 2>&1; echo "status $?")
  got=$(eval "in_root /usr/bin/sorvane-calc $args" 2>&1; echo "status $?")
  if [ "$want" = "$got" ]; then
    pass "sorvane-calc $args"
  else
    fail "sorvane-calc $args differs from the build tree's:"$'\n'"$(diff <(echo "$want") <(echo "$got") | head -n 10)"
  fi
done

echo "== python3 -c 'import sorvane'"
cp "$here/python_numbers.py" "$root/tmp/"
where=$(in_root python3 -c 'import sorvane; print(sorvane.__file__)' 2>&1 || true)
case $where in
  /usr/lib/python3/dist-packages/sorvane.*.so) pass "the system python3 imports $where" ;;
  *) fail "import sorvane in the chroot: $where" ;;
esac
want=$(cd "$work" && PYTHONPATH="$build/python" /usr/bin/python3 "$here/python_numbers.py" 2>&1)
got=$(in_root python3 /tmp/python_numbers.py 2>&1 || true)
if [ "$want" = "$got" ]; then
  pass "the installed module's numbers are the build tree's ($(wc -l <<<"$got") lines)"
else
  fail "the installed module's numbers differ:"$'\n'"$(diff <(echo "$want") <(echo "$got") | cut -c1-200 | head -n 10)"
fi

echo "== the installed desktop entry and metadata"
id=org.sorvane.sorvane
if report=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) && [ -z "$report" ]; then
  pass "desktop-file-validate $id.desktop"
else
  fail "desktop-file-validate $id.desktop: $report"
fi
# Nothing beyond the success line, not even a pedantic note.
if report=$(appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1) &&
   ! grep -qvE '^(✔ Validation was successful\.)?$' <<<"$report"; then
  pass "appstreamcli validate --pedantic $id.metainfo.xml"
else
  fail "appstreamcli validate --pedantic $id.metainfo.xml: $report"
fi

echo "== the window under Xvfb"
exec 3>"$work/display"
# -noreset: the server would reset as each window closes, refusing the next one for a moment.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n1 "$work/display")
[ "$display" != ":" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; exit 1; }
# The chroot reaches the display as the host does: through its abstract socket or, where that
# is refused, through its socket file, which is bound into the chroot.
mkdir -p "$root/tmp/.X11-unix"
chmod 1777 "$root/tmp/.X11-unix"
touch "$root/tmp/.X11-unix/X${display#:}"
mount_in --bind "/tmp/.X11-unix/X${display#:}" "$root/tmp/.X11-unix/X${display#:}"
# An ordinary user there, with a home and a runtime folder of its own.
mkdir -p "$root/tmp/user/home" "$root/tmp/user/run" "$work/user/home" "$work/user/run"
chmod 700 "$root/tmp/user/run" "$work/user/run"
chown -R 65534:65534 "$root/tmp/user"
# <name> <command...>: starts a window, waits until it is shown and its drawing is steady (two
# screenshots alike), keeps that screenshot as <name>.png and ends the program.
shoot() {
  local name=$1 pid win='' i
  shift
  "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 200); do
    win=$(DISPLAY=$display xdotool search --onlyvisible --name '^Sorvane$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    fail "$name: no window titled Sorvane on $display"
    cat "$work/$name.log" "$work/xvfb.log"
    return 1
  fi
  DISPLAY=$display import -window "$win" "$work/$name.png"
  for i in $(seq 100); do
    sleep 0.1
    DISPLAY=$display import -window "$win" "$work/$name.next.png"
    [ "$(compare -metric AE "$work/$name.png" "$work/$name.next.png" null: 2>&1 || true)" = 0 ] && [ "$i" -ge 3 ] && break
    mv "$work/$name.next.png" "$work/$name.png"
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -z "${SORVANE_SHOTS:-}" ] || cp "$work/$name.png" "$SORVANE_SHOTS/deb-$name.png"
}
as_user=(chroot --userspec=65534:65534 "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8
         DISPLAY="$display" HOME=/tmp/user/home XDG_RUNTIME_DIR=/tmp/user/run)
# The same window without a CJK font: what a missing font dependency would show.
cat >"$root/tmp/no-cjk.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/tmp/user/fontconfig</cachedir>
</fontconfig>
EOF
# The build tree's window sees the fonts that the chroot has, from the same packages here, so that
# a font this machine has beyond them (another CJK one, say) does not change its drawing.
{
  echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
  (cd "$root" && find usr/share/fonts -type f \( -name '*.tt[fc]' -o -name '*.otf' \) -printf '/%h\n' | sort -u) |
    while read -r dir; do
      [ -d "$dir" ] || { echo "this machine lacks the chroot's fonts in $dir" >&2; exit 1; }
      echo "  <dir>$dir</dir>"
    done
  echo "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
  echo "  <cachedir>$work/user/fontconfig</cachedir>"
  echo '</fontconfig>'
} >"$work/fonts.conf"
shoot build env -i PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" HOME="$work/user/home" \
  XDG_RUNTIME_DIR="$work/user/run" FONTCONFIG_FILE="$work/fonts.conf" "$build/app/sorvane" &&
shoot installed "${as_user[@]}" sorvane &&
shoot no-cjk "${as_user[@]}" FONTCONFIG_FILE=/tmp/no-cjk.conf sorvane && {
  size() { identify -format '%wx%h' "$work/$1.png"; }
  diff_px() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
  colours=$(identify -format '%k' "$work/installed.png")
  if [ "$colours" -ge 16 ]; then pass "the installed window is drawn ($colours colours)"; else fail "the installed window is blank ($colours colours)"; fi
  if [ "$(size installed)" = "$(size build)" ] && [ "$(diff_px installed build)" = 0 ]; then
    pass "the installed window ($(size installed)) draws what the build tree's draws"
  else
    fail "the installed window ($(size installed)) differs from the build tree's ($(size build)) in $(diff_px installed build) pixels"
  fi
  boxes=$(diff_px no-cjk build)
  if [ "$boxes" != 0 ]; then
    pass "the window without a CJK font is told apart ($boxes pixels differ)"
  else
    fail "the window without a CJK font looks the same: the comparison cannot see empty boxes"
  fi
}
if [ -n "$(find "$root/tmp/user/home" -mindepth 1 -print -quit)" ]; then
  fail "files written under the user's HOME: $(find "$root/tmp/user/home" -mindepth 1)"
fi

echo "== man"
in_root DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends man-db >"$work/man.log" 2>&1 ||
  { tail -n 20 "$work/man.log"; fail "man-db did not install"; }
keep_archives
for page in sorvane-calc sorvane; do
  out=$(in_root MANWIDTH=80 man "$page" 2>"$work/man.err") || true
  if grep -q '^NAME' <<<"$out" && grep -q "^       $page " <<<"$out" && [ ! -s "$work/man.err" ]; then
    pass "man $page renders ($(wc -l <<<"$out") lines)"
  else
    fail "man $page: $(head -c 300 "$work/man.err") $(head -n 5 <<<"$out")"
  fi
done

# The cache keeps what apt can still fetch: the versions it has replaced go.
in_root apt-get autoclean -qq >/dev/null 2>&1 || true
for f in "$archives"/*.deb; do
  if [ -e "$f" ] && [ ! -e "$root/var/cache/apt/archives/${f##*/}" ]; then rm -f "$f"; fi
done

echo "== apt-get purge"
files=$(in_root dpkg-query -L "${packages[@]}" | sort -u)
in_root DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >"$work/purge.log" 2>&1 ||
  { tail -n 20 "$work/purge.log"; fail "apt-get purge failed"; }
left=()
while IFS= read -r f; do
  if [ -z "$f" ] || [ "$f" = /. ]; then continue; fi
  [ -e "$root$f" ] || [ -L "$root$f" ] || continue
  # A folder that another installed package also owns stays.
  [ -d "$root$f" ] && in_root dpkg-query -S "$f" >/dev/null 2>&1 && continue
  left+=("$f")
done <<<"$files"
remaining=$(state | awk '$2 != "un"')
if [ ${#left[@]} -eq 0 ] && [ -z "$remaining" ]; then
  pass "apt-get purge left none of the packages' $(wc -l <<<"$files") paths"
else
  fail "after apt-get purge: ${left[*]} $remaining"
fi

echo "packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
