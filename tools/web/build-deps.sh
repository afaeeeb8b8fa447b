#!/usr/bin/env bash
# Builds the libraries the browser build links, as WebAssembly static libraries, from Debian's
# source packages: SDL2, SDL2_image (PNG through stb_image, SVG through nanosvg), SDL2_mixer (OGG
# through stb_vorbis, WAV), SDL2_ttf over FreeType (no HarfBuzz), SQLite, and the nlohmann-json
# headers. Prints the folder that holds include/ and lib/.
#
# The result is cached in ~/.cache/jellomix/wasm/<key>, the key made of the compiler version, the
# source package versions and the recipe (build-deps-recipe.sh), so a second build only checks the
# key; this script can change without building the libraries again.
# JELLOMIX_WASM_CACHE moves the cache; run tools/web/install.sh first.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH=/usr/share/nodejs # emcc's optimizer needs acorn from Debian's module folder
jobs=${JOBS:-$(nproc)}

packages=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3)
# The .dsc file names carry the versions apt would fetch now. Under pipefail a reader that stops
# early would fail the line when the writer is still writing (it gets SIGPIPE), so each whole
# output is read and the first line taken afterwards.
versions=""
for package in "${packages[@]}"; do
  uris=$(apt-get source --print-uris -qq "$package")
  dsc=$(awk '/\.dsc/ && !found {gsub("\x27","",$2); print $2; found=1}' <<< "$uris")
  if [[ -z "$dsc" ]]; then
    echo "web deps: no source package for $package (run tools/web/install.sh)" >&2
    exit 1
  fi
  versions+="$dsc "
done
nlohmann=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
compiler=$(emcc --version)
compiler=${compiler%%$'\n'*}
key=$( (echo "$compiler" "$versions" "nlohmann $nlohmann"; cat "$here/build-deps-recipe.sh") | sha256sum | cut -c1-16)
cache_root="${JELLOMIX_WASM_CACHE:-$HOME/.cache/jellomix/wasm}"
prefix="$cache_root/$key"
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi
# Before the recipe had a file of its own, the key hashed the whole of this script. The folder the
# last such script made for Debian 12's current packages was built by the recipe of that time
# (whose text hashes to legacy_recipe): it is used where it is while the recipe stays that one.
legacy="$cache_root/04952e3c1a743683"
legacy_recipe=07c79ebbcdfc020317ce5618ba913caa3e78b9d1fd859327ad8d1344538b80e1
recipe_sum=$(sha256sum < "$here/build-deps-recipe.sh")
if [[ -f "$legacy/.complete" && "$(cat "$legacy/VERSIONS")" == "$compiler $versions nlohmann $nlohmann" &&
      "${recipe_sum%% *}" == "$legacy_recipe" ]]; then
  echo "$legacy"
  exit 0
fi

mkdir -p "$cache_root"
# Two builds at once (two clones running make test) would delete each other's work here: the
# first takes the lock and builds, the others wait for it and then find the result complete.
exec 9>"$cache_root/$key.lock"
flock 9
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

log="$cache_root/$key.log"
echo "web deps: building into $prefix (log: $log)" >&2
work="$cache_root/$key.work"
rm -rf "$prefix" "$work"
mkdir -p "$prefix/include/SDL2" "$prefix/lib" "$work"
exec 3>&2 4>&1 # the caller's stderr for progress lines, its stdout for the result
exec >> "$log" 2>&1
step() { echo "web deps: $*" >&3; echo "=== $*"; }
fail() { echo "web deps: failed, see $log" >&3; tail -n 30 "$log" >&3; }
trap fail ERR

cd "$work"
source "$here/build-deps-recipe.sh"

echo "$compiler $versions nlohmann $nlohmann" > "$prefix/VERSIONS"
touch "$prefix/.complete"
cd "$cache_root"
rm -rf "$work"
trap - ERR
echo "web deps: done" >&3
echo "$prefix" >&4
