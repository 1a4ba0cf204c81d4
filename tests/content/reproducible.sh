#!/usr/bin/env bash
# Builds the sample disks again into a fresh folder, with every step of the build (cmake/disks)
# and the tree's own tools, and compares them file by file with the disks the tree built: the
# same sources give the same bytes, whatever folder they are built in and whenever.
# Usage: reproducible.sh TOOLS TREE WORK
#   TOOLS: the tree's bin folder; TREE: the folder holding the tree's disk, showcase and galeria;
#   WORK: a scratch folder
set -euo pipefail
tools=$1
tree=$(cd "$2" && pwd)
work=$3
project=$(cd "$(dirname "$0")/../../cmake/disks" && pwd)

rm -rf "$work"
mkdir -p "$work"
cmake -S "$project" -B "$work/copy" -G Ninja -DQEL_TOOLS="$tools" >"$work/copy.log"
if ! cmake --build "$work/copy" >>"$work/copy.log" 2>&1; then
    echo "building the copy failed:"
    tail -n 40 "$work/copy.log"
    exit 1
fi

# One digest per file of the disks below ROOT. The settings files name the folder they were built
# into, which is all that may differ: it is written as ROOT before their digest.
digests() (
    root=$1
    cd "$root"
    find disk showcase galeria -type f ! -name '*.ini' -print0 | sort -z | xargs -0 sha256sum
    find disk showcase galeria -type f -name '*.ini' | sort | while read -r ini; do
        echo "$(sed "s|$root|ROOT|g" "$ini" | sha256sum | cut -d' ' -f1)  $ini"
    done
)
digests "$tree" >"$work/tree.sums"
digests "$work/copy" >"$work/copy.sums"
count=$(wc -l <"$work/copy.sums")
if [ "$count" -lt 500 ]; then
    echo "only $count files were built"
    exit 1
fi
# A tree built step by step keeps the files of steps its sources no longer have (a country that
# left the list leaves its map): they are not what its sources build, so they are named and left
# out. Every file the second build makes must be in the tree with the same bytes.
# (The names are read in BEGIN: an empty list must still be a list, not the file that follows.)
awk -v names="$work/copy.sums" 'BEGIN { while ((getline line < names) > 0) { split(line, f, "  "); built[f[2]] = 1 } }
    !($2 in built) { print $2 }' "$work/tree.sums" >"$work/stale.names"
if [ -s "$work/stale.names" ]; then
    echo "left out, files no step of the sources writes any more: $(tr '\n' ' ' <"$work/stale.names")"
fi
awk -v names="$work/stale.names" 'BEGIN { while ((getline line < names) > 0) stale[line] = 1 }
    !($2 in stale)' "$work/tree.sums" >"$work/tree.built.sums"
if ! diff "$work/tree.built.sums" "$work/copy.sums"; then
    echo "the files above differ between the tree's disks and a second build"
    exit 1
fi
echo "$count files built again, the same bytes"
rm -rf "$work"
