#!/bin/sh
# Copies the fonts Jellomix bundles, with their licences, into a folder.
#
#   tools/copy-fonts.sh [--install] DEST
#
# DEST receives the font files below and a licenses/ folder with the
# copyright file of each font package. The fonts come from the Debian
# packages listed in tools/debian-packages-fonts.txt; with --install the
# missing packages are installed with apt-get first (needs root).
# resources/fonts/README says which role each file plays.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
install=0
if [ "${1:-}" = "--install" ]; then
    install=1
    shift
fi
if [ $# -ne 1 ]; then
    echo "usage: $0 [--install] DEST" >&2
    exit 2
fi
dest=$1

# file|package, in fallback order: display, text, CJK.
fonts="
/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf|fonts-comfortaa
/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf|fonts-comfortaa
/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf|fonts-noto-core
/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf|fonts-noto-core
/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf|fonts-droid-fallback
"

missing=0
for entry in $fonts; do
    [ -f "${entry%%|*}" ] || missing=1
done
if [ "$missing" = 1 ] && [ "$install" = 1 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends $(grep -v '^#' "$here/debian-packages-fonts.txt")
fi

mkdir -p "$dest/licenses"
status=0
for entry in $fonts; do
    file=${entry%%|*}
    package=${entry##*|}
    if [ ! -f "$file" ]; then
        echo "copy-fonts: $file is missing: install the package $package" \
             "(apt-get install $package, or run with --install)" >&2
        status=1
        continue
    fi
    cp "$file" "$dest/"
    if [ -f "/usr/share/doc/$package/copyright" ]; then
        cp "/usr/share/doc/$package/copyright" "$dest/licenses/$package.txt"
    fi
    # The Apache licence is only referred to by the copyright file: ship its text.
    if [ "$package" = fonts-droid-fallback ] && [ -f /usr/share/common-licenses/Apache-2.0 ]; then
        cp /usr/share/common-licenses/Apache-2.0 "$dest/licenses/Apache-2.0.txt"
    fi
    echo "$dest/$(basename "$file")"
done
exit $status
