#!/usr/bin/env bash
# make deb: builds the game for the Debian package into $PACKAGE_DIR (default build/package):
# Release with Debian's hardening flags (dpkg-buildflags), the programs never reading the source
# tree (JELLOMIX_PACKAGE), no tests or benchmarks; then CPack's DEB generator makes
# jellomix_<version>_amd64.deb there, and the screenshots the AppStream metadata names into
# screenshots/. What goes where: packaging/Package.cmake.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${PACKAGE_DIR:-build/package}"
[[ "$out" = /* ]] || out="$root/$out"
cd "$root"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJELLOMIX_PACKAGE=ON \
  -DJELLOMIX_BUILD_TESTS=OFF -DJELLOMIX_BUILD_BENCH=OFF -DJELLOMIX_WERROR="${WERROR:-OFF}" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" > /dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}"
# CPack installs into its own staging folder as root:root and packs; only the .deb is kept.
(cd "$out" && cpack -G DEB > "$out/cpack.log") || { cat "$out/cpack.log" >&2; exit 1; }
# The screenshots the AppStream metadata shows, to put on the homepage under screenshots/.
mkdir -p "$out/screenshots"
shoot() { # NAME OPTIONS...
  local name=$1
  shift
  "$out/jellomix" --data-dir "$out/screenshots/data-$name" --size 1080x1920 --seed 7 --screenshot "$out/screenshots/$name.png" "$@" \
    > "$out/screenshots/$name.log" 2>&1 || { cat "$out/screenshots/$name.log" >&2; exit 1; }
}
shoot home
shoot level --level 1
shoot map --scene LevelScene
deb=$(ls "$out"/jellomix_*_amd64.deb)
echo "deb: $deb ($(du -k "$deb" | cut -f1) kB)"
