#!/usr/bin/env bash
# Builds the sample disks twice, both at once, each into a fresh folder with every step of the
# build (cmake/disks) and the tree's own tools, and compares the two file by file: the same
# sources give the same bytes.
# Usage: reproducible.sh TOOLS WORK   (TOOLS: the tree's bin folder; WORK: a scratch folder)
set -euo pipefail
tools=$1
work=$2
project=$(cd "$(dirname "$0")/../../cmake/disks" && pwd)

rm -rf "$work"
mkdir -p "$work"
for copy in a b; do
    cmake -S "$project" -B "$work/$copy" -G Ninja -DQEL_TOOLS="$tools" >"$work/$copy.log"
done
cmake --build "$work/a" >>"$work/a.log" 2>&1 &
first=$!
cmake --build "$work/b" >>"$work/b.log" 2>&1 &
second=$!
failed=0
for build in "$first a" "$second b"; do
    set -- $build
    if ! wait "$1"; then
        echo "building copy $2 failed:"
        tail -n 40 "$work/$2.log"
        failed=1
    fi
done
[ "$failed" = 0 ] || exit 1

# One digest per file of the copy's disks. The settings files name the folder their copy was
# built into, which is all that may differ: it is written as ROOT before their digest.
digests() (
    root=$work/$1
    cd "$root"
    find disk showcase galeria -type f ! -name '*.ini' -print0 | sort -z | xargs -0 sha256sum
    find disk showcase galeria -type f -name '*.ini' | sort | while read -r ini; do
        echo "$(sed "s|$root|ROOT|g" "$ini" | sha256sum | cut -d' ' -f1)  $ini"
    done
)
digests a >"$work/a.sums"
digests b >"$work/b.sums"
count=$(wc -l <"$work/a.sums")
if [ "$count" -lt 500 ]; then
    echo "only $count files were built"
    exit 1
fi
if ! diff "$work/a.sums" "$work/b.sums"; then
    echo "the files above differ between two builds"
    exit 1
fi
echo "$count files built twice, the same bytes"
rm -rf "$work"
