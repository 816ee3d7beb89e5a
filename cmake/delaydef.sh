#!/bin/sh
# delaydef.sh <nm> <import library> <dll name> <def file> <strip underscore 0|1>
# The def file of the functions an import library of the toolchain offers,
# for dlltool to make a delay-loading import library of the same library.
set -e
nm=$1 lib=$2 dll=$3 def=$4 strip=$5
{
    echo "LIBRARY $dll"
    echo "EXPORTS"
    "$nm" "$lib" | awk -v strip="$strip" '$2 == "T" { name = $3; if (strip == 1) sub(/^_/, "", name); print name }' |
        sort -u
} >"$def"
