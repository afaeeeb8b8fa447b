#!/bin/sh
# Writes the package's copyright file: ours (copyright.in) and, for the two libraries compiled into
# both programs (the JSON library and the command-line parser), their notices and licences as
# Debian's packages of them state them (taken at build time from those packages' own copyright
# files, so each notice is always the one of the version compiled in).
#
#   write-copyright.sh TEMPLATE HOMEPAGE OUT
set -eu
template=$1
homepage=$2
out=$3
json=/usr/share/doc/nlohmann-json3-dev/copyright
parser=/usr/share/doc/libcli11-dev/copyright
for library in "$json" "$parser"; do
    [ -f "$library" ] || { echo "write-copyright: $library is missing (install $(basename "$(dirname "$library")"))" >&2; exit 1; }
done
# The "Copyright:" lines of a copyright file's first (Files: *) paragraph.
copyrights() {
    awk 'BEGIN { paragraph = 0 }
         /^$/ { paragraph++ }
         paragraph <= 1 && /^Copyright:/ { copying = 1; print; next }
         copying && /^ / { print; next }
         { copying = 0 }' "$1" | head -n 20
}
# A copyright file's stand-alone licence paragraph: the one that opens with "License: NAME" alone
# and holds the text (trailing blanks dropped).
licence() {
    awk -v name="License: $2" 'previous == "" && $0 == name { printing = 1; print; next }
         printing && /^ / { print; next }
         printing { exit }
         { previous = $0 }' "$1" | sed 's/[[:space:]]*$//'
}
{
    sed "s|@HOMEPAGE@|$homepage|g" "$template"
    echo
    echo "Files: usr/games/jellomix usr/games/jellomix-sim"
    # One paragraph for both libraries: the programs are the files, and both hold both.
    { copyrights "$json"; copyrights "$parser"; } | sed '1!s/^Copyright:/          /'
    echo "License: Expat and BSD-3-clause"
    echo "Comment: compiled into both programs: the JSON library (nlohmann-json3-dev),"
    echo " under Expat, and the command-line parser (libcli11-dev), under BSD-3-clause"
    echo
    licence "$json" Expat
    echo
    licence "$parser" BSD-3-clause
} > "$out"
