#!/usr/bin/env bash
# Installs what the browser build needs: the packages in debian-packages-web.txt and a source
# entry for the Debian archive (so `apt-get source` can fetch SDL2, its libraries and SQLite).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sudo=()
if [[ "$(id -u)" -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
updated=0
update() {
  if [[ $updated -eq 0 ]]; then
    "${sudo[@]}" apt-get update -qq
    updated=1
  fi
}

# Source entry: the same archive and suites as the binary entry of debian.sources.
sources=/etc/apt/sources.list.d/jellomix-web-src.sources
if [[ ! -f "$sources" ]]; then
  echo "web: adding the Debian source entry $sources"
  "${sudo[@]}" tee "$sources" > /dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  updated=0
  update
fi

missing=()
while read -r package _; do
  [[ -z "$package" || "$package" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done < "$here/debian-packages-web.txt"
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "web: installing ${missing[*]}"
  update
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The smoke test installs puppeteer-core with npm, which Debian ships apart from nodejs (a nodejs
# from elsewhere may bring its own npm, and then must not be replaced).
if ! command -v npm > /dev/null; then
  echo "web: installing npm"
  update
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
fi
# The source index may be missing on a machine that had the entry before its last update.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; then
  update
fi
