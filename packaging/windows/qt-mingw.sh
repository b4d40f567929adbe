#!/usr/bin/env bash
# Builds Qt Base for 64-bit Windows (MinGW-w64) from Debian's qt6-base source, the same version as
# the host's Qt 6, whose tools (moc, rcc, uic...) the cross build runs. Only what Sorvane uses is
# built. The result goes to a cache folder named by a hash of its inputs (source version, configure
# options, toolchain file, the recipe's revision) and is reused while they are unchanged. Prints the folder.
#   SORVANE_QT_CACHE  parent of the cache folders (default /var/cache/sorvane)
#   SORVANE_QT_JOBS   parallel jobs for the toolkit build (default: the number of cores, at most 10)
# --prefix: print the folder only, built or not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64-x86_64.cmake
cache_root=${SORVANE_QT_CACHE:-/var/cache/sorvane}
jobs=${SORVANE_QT_JOBS:-$(n=$(nproc 2>/dev/null || echo 2); echo $((n > 10 ? 10 : n)))}

# The host's Qt tools and the source must be the same version.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=${version%%+*}

options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_GENERATE_SBOM=OFF
  # Core, Gui, Widgets, the windows platform plugin and the windowsvista style; nothing else
  # (OpenGL stays: the 6.4 platform plugin does not build without it).
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
  -DFEATURE_openssl=OFF -DFEATURE_vulkan=OFF -DFEATURE_sql_sqlite=OFF
  -DFEATURE_gif=OFF -DFEATURE_jpeg=OFF -DFEATURE_ico=OFF
  # Debian's source lacks the third-party headers the tablet support includes.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_androiddeployqt=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_md4c=OFF -DFEATURE_fontconfig=OFF
)
# Raise when the steps below change what ends up in the folder.
recipe=1
hash=$( { echo "$version" "$recipe"; printf '%s\n' "${options[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)
prefix=$cache_root/qt-$upstream-mingw-$hash
if [ "${1-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# One build folder for whatever is being built: a build that failed or was stopped goes on where
# it was, also with changed options. A lock keeps two builds out of it.
work=$cache_root/work
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
src=$cache_root/src-qt6-base-$version
rm -rf "$prefix"
mkdir -p "$work"
log=$work/build.log
echo "qt-mingw: building Qt $upstream for MinGW into $prefix (log: $log)" >&2
if [ ! -f "$src/.complete" ]; then
  rm -rf "$src" "$src.tmp"
  mkdir -p "$src.tmp"
  # --download-only then dpkg-source: no build dependencies needed.
  (cd "$src.tmp" && apt-get source -qq --download-only "qt6-base=$version" &&
    dpkg-source -x --no-check qt6-base_*.dsc tree) >"$log" 2>&1 || { tail -20 "$log" >&2; exit 1; }
  mv "$src.tmp/tree" "$src"
  rm -rf "$src.tmp"
  touch "$src/.complete"
fi
start=$(date +%s)
cmake -S "$src" -B "$work/build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" >>"$log" 2>&1 &&
  cmake --build "$work/build" -j "$jobs" >>"$log" 2>&1 &&
  cmake --install "$work/build" >>"$log" 2>&1 ||
  { tail -40 "$log" >&2; echo "qt-mingw: failed, see $log" >&2; exit 1; }
# Qt's Chinese translation of its own texts: the host's qt6-translations-l10n file (a translation
# is the same on every system), copied in so the deployment takes everything from one folder.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$prefix/translations/"
# Wall time, and the CPU time of the build (user, system) for an estimate on fewer cores.
times >"$work/times"
{ echo "$(( $(date +%s) - start )) s wall, $jobs jobs; CPU time (user, system):"; tail -1 "$work/times"; } >"$prefix/.complete"
cp "$log" "$prefix/build.log"
rm -rf "$work"
echo "$prefix"
