#!/bin/sh
# Writes the package's copyright file: ours (copyright.in) and, for the JSON library compiled into
# both programs, its notice and licence as Debian's package of it states them (taken at build
# time from that package's own copyright file, so the notice is always the one of the version
# compiled in).
#
#   write-copyright.sh TEMPLATE HOMEPAGE OUT
set -eu
template=$1
homepage=$2
out=$3
library=/usr/share/doc/nlohmann-json3-dev/copyright
[ -f "$library" ] || { echo "write-copyright: $library is missing (install nlohmann-json3-dev)" >&2; exit 1; }
{
    sed "s|@HOMEPAGE@|$homepage|g" "$template"
    echo
    echo "Files: usr/games/jellomix usr/games/jellomix-sim"
    # The "Copyright:" lines of the library's first (Files: *) paragraph.
    awk 'BEGIN { paragraph = 0 }
         /^$/ { paragraph++ }
         paragraph <= 1 && /^Copyright:/ { copying = 1; print; next }
         copying && /^ / { print; next }
         { copying = 0 }' "$library" | head -n 20
    echo "Comment: the JSON library (nlohmann-json3-dev) compiled into both programs"
    # Its stand-alone licence paragraph, the one that opens with "License: Expat" and holds the text.
    awk 'previous == "" && /^License: Expat$/ { printing = 1; print; next }
         printing && /^ / { print; next }
         printing { exit }
         { previous = $0 }' "$library"
} > "$out"
