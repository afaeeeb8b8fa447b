#!/usr/bin/env bash
# make web: builds the game for the browser into build/web/site (index.html, index.js, index.wasm,
# index.data with the packed resources, style.css, the web-app manifest with its icons, and the
# offline cache: offline.js and service-worker.js). Installs what is missing first (see install.sh),
# builds the WebAssembly libraries once into ~/.cache/jellomix/wasm (see build-deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${JELLOMIX_WEB_DIR:-$root/build/web}"
cd "$root"
export NODE_PATH=/usr/share/nodejs # emcc's optimizer needs acorn from Debian's module folder

"$root/tools/web/install.sh"
deps=$("$root/tools/web/build-deps.sh")
if [[ ! -f /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf ]]; then
  fonts_install=--install
fi
mkdir -p "$out"
# The fonts are packed at link time: only changed files are replaced, so an unchanged font does
# not relink the game.
rm -rf "$out/fonts.new"
"$root/tools/copy-fonts.sh" ${fonts_install:-} "$out/fonts.new" > /dev/null
(cd "$out/fonts.new" && find . -type f) | while read -r file; do
  if ! cmp -s "$out/fonts.new/$file" "$out/fonts/$file"; then
    mkdir -p "$(dirname "$out/fonts/$file")"
    cp "$out/fonts.new/$file" "$out/fonts/$file"
  fi
done
rm -rf "$out/fonts.new"

# The home-screen icons: our icon drawings rendered by a program of this machine (tools/app-icons),
# with the loader the game draws its art with; only a changed drawing is rendered again.
if [[ ! -x "$out/host-tools/app-icons" || "$root/tools/app-icons/AppIcons.cpp" -nt "$out/host-tools/app-icons" ]]; then
  cmake -S "$root/tools/app-icons" -B "$out/host-tools" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$out/host-tools" > /dev/null
fi
mkdir -p "$out/icons"
render_icon() { # SVG SIZE PNG
  if [[ "$1" -nt "$out/icons/$3" || "$out/host-tools/app-icons" -nt "$out/icons/$3" ]]; then
    "$out/host-tools/app-icons" "$1" "$2" "$out/icons/$3"
  fi
}
render_icon "$root/resources/Icons/AppIcon.svg" 192 jellomix-192.png
render_icon "$root/resources/Icons/AppIcon.svg" 512 jellomix-512.png
render_icon "$root/resources/Icons/AppIconMaskable.svg" 512 jellomix-maskable-512.png

# Configured once per dependency folder; later builds re-run CMake only when a CMake file changed.
if ! grep -qsx "JELLOMIX_WEB_DEPS:PATH=$deps" "$out/CMakeCache.txt" ||
   ! grep -qsx "JELLOMIX_WEB_ICONS:PATH=$out/icons" "$out/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DJELLOMIX_WEB_DEPS="$deps" -DJELLOMIX_WEB_FONTS="$out/fonts" -DJELLOMIX_WEB_ICONS="$out/icons" \
    -DJELLOMIX_BUILD_TESTS=OFF -DJELLOMIX_BUILD_BENCH=OFF -DJELLOMIX_BUILD_APP=OFF > /dev/null
fi
cmake --build "$out" -j "${JOBS:-$(nproc)}"
echo "web: the game's page is in $out/site (make serve-web serves it)"
