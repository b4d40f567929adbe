#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads of it: the desktop
# entry and the AppStream metadata pass their validators with nothing reported, not even a hint
# or a pedantic note, alone and as an installed tree; the icon is there in every hicolor size at
# that size, and as a scalable drawing; entry, metadata and icon agree on one id.
# The metadata's URLs are not fetched (--no-net): the suite runs without a network.
# Usage: installed.sh <cmake> <build dir>
set -euo pipefail
cmake_cmd=$1 build=$2
for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake_cmd" --install "$build" --prefix "$prefix" >/dev/null
id=org.sorvane.sorvane
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
fail=0
complain() { echo "$*"; fail=1; }

for f in bin/sorvane share/man/man1/sorvane.1 "${desktop#"$prefix"/}" "${metainfo#"$prefix"/}" share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$prefix/$f" ] || complain "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -e "$png" ]; then complain "not installed: ${png#"$prefix"/}"; continue; fi
  got=$(identify -format '%wx%h' "$png")
  [ "$got" = "${size}x${size}" ] || complain "${png#"$prefix"/} is $got"
done
[ "$fail" -eq 0 ] || exit 1

# Each validator: exit status 0 and not one line of output beyond the success line.
report=$(desktop-file-validate "$desktop" 2>&1) || complain "desktop-file-validate failed"
[ -z "$report" ] || complain "desktop-file-validate reports:"$'\n'"$report"
for args in "validate --pedantic --no-net $metainfo" "validate-tree --pedantic --no-net $prefix"; do
  # shellcheck disable=SC2086
  report=$(appstreamcli $args 2>&1) || complain "appstreamcli ${args%% *} failed"
  issues=$(grep -vE '^(✔ Validation was successful\.)?$' <<<"$report" || true)
  [ -z "$issues" ] || complain "appstreamcli ${args%% *} reports:"$'\n'"$issues"
done

# One id throughout: the entry's icon, the metadata's id and its launchable.
grep -qx "Icon=$id" "$desktop" || complain "the desktop entry's Icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || complain "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  complain "the metadata does not launch $id.desktop"
exit $fail
