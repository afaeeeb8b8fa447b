#!/usr/bin/env bash
# make deb-test: checks the package make deb built, without root and without installing it:
#   1. unpacks it (dpkg-deb -x) into a scratch folder under the build folder, finds every file
#      where it belongs, and validates the AppStream metadata and the desktop entry;
#   2. runs the unpacked game headless to a screenshot, from a working folder with no resources,
#      with its progress going to the XDG data folder given (also a scratch folder);
#   3. runs the unpacked jellomix-sim on a level of the unpacked resources;
#   4. runs lintian on the package: any error fails, the warnings and notes are listed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-build/package}"
[[ "$out" = /* ]] || out="$root/$out"
deb=$(ls "$out"/jellomix_*_amd64.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || { echo "deb-test: no package in $out: run make deb" >&2; exit 1; }
scratch="$out/test"
rm -rf "$scratch"
mkdir -p "$scratch/unpacked" "$scratch/home" "$scratch/xdg-data" "$scratch/work"
failures=0
check() { # STATUS TEXT: reports one check; a failure is counted, the checks go on
  if [[ "$1" == 0 ]]; then echo "ok   $2"; else echo "FAIL $2"; failures=$((failures + 1)); fi
}

# 1. The files.
dpkg-deb -x "$deb" "$scratch/unpacked"
dpkg-deb -f "$deb" Package Version Architecture Depends Section > "$scratch/control.txt"
# From here on a failed check is counted and reported, not the end of the run.
set +e
u="$scratch/unpacked"
for file in usr/games/jellomix usr/games/jellomix-sim usr/share/jellomix/game_configuration.json \
            usr/share/jellomix/Levels/1.json usr/share/applications/com.cordelo.jellomix.desktop \
            usr/share/icons/hicolor/48x48/apps/jellomix.png usr/share/icons/hicolor/512x512/apps/jellomix.png \
            usr/share/icons/hicolor/scalable/apps/jellomix.svg usr/share/metainfo/com.cordelo.jellomix.metainfo.xml \
            usr/share/man/man6/jellomix.6.gz usr/share/man/man6/jellomix-sim.6.gz \
            usr/share/doc/jellomix/copyright usr/share/doc/jellomix/changelog.gz; do
  [[ -f "$u/$file" ]]; check $? "the package has /$file"
done
! find "$u" -name '*.ttf' | grep -q .; check $? "no font is copied in (they come from Debian's font packages)"
depends=$(sed -n 's/^Depends: //p' "$scratch/control.txt")
echo "$depends" | grep -q 'fonts-comfortaa' && echo "$depends" | grep -q 'libsdl2-2.0-0' && echo "$depends" | grep -q 'libsqlite3-0'
check $? "the dependencies name the fonts and the libraries the programs link ($depends)"

appstreamcli validate --no-net "$u/usr/share/metainfo/com.cordelo.jellomix.metainfo.xml" > "$scratch/appstream.txt" 2>&1
check $? "the AppStream metadata is valid (appstreamcli validate; $scratch/appstream.txt)"
desktop-file-validate "$u/usr/share/applications/com.cordelo.jellomix.desktop" > "$scratch/desktop.txt" 2>&1
check $? "the desktop entry is valid (desktop-file-validate; $scratch/desktop.txt)"

# 2. The unpacked game, headless, from a folder that holds no resources; progress to XDG_DATA_HOME.
shot="$scratch/home.png"
(cd "$scratch/work" && env -u JELLOMIX_RESOURCES HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg-data" \
  "$u/usr/games/jellomix" --screenshot "$shot" --size 540x960 > "$scratch/game.txt" 2>&1)
check $? "the unpacked game runs headless to a screenshot"
size=$(stat -c %s "$shot" 2>/dev/null || echo 0)
[[ "$size" -gt 20000 ]]; check $? "the screenshot is a picture ($size bytes)"
! grep -q '\[ERROR\]' "$scratch/game.txt"; check $? "the game logs no error (see $scratch/game.txt)"
[[ -f "$scratch/xdg-data/jellomix/progress.db" ]]; check $? "the progress is in the XDG data folder ($scratch/xdg-data/jellomix)"

# 3. The unpacked simulator on a level of the unpacked resources.
(cd "$scratch/work" && env -u JELLOMIX_RESOURCES HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg-data" \
  "$u/usr/games/jellomix-sim" play Levels/1 --games 3 --seed 1 --bot greedy > "$scratch/sim.json" 2> "$scratch/sim.txt")
check $? "the unpacked jellomix-sim plays Levels/1"
grep -q '"winRate"' "$scratch/sim.json"; check $? "jellomix-sim reports the games ($(tr -d ' \n' < "$scratch/sim.json" | grep -o '"winRate":[0-9.]*'))"

# 4. lintian: errors fail; warnings and notes are listed.
lintian --info --display-info "$deb" > "$scratch/lintian.txt" 2>&1 || true
errors=$(grep -c '^E: ' "$scratch/lintian.txt" || true)
grep -E '^(E|W|I): ' "$scratch/lintian.txt" | sed 's/^/     /' || true
[[ "$errors" == 0 ]]; check $? "lintian reports no error ($errors errors; all of it in $scratch/lintian.txt)"

echo "deb-test: $([[ $failures == 0 ]] && echo passed || echo "$failures failed"); $(basename "$deb") $(du -k "$deb" | cut -f1) kB, $(dpkg-deb -f "$deb" Installed-Size) kB installed"
[[ $failures == 0 ]]
