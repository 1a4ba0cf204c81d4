#!/usr/bin/env bash
# Installs the build tree below a scratch DESTDIR, then checks what a user of the installation
# gets: the program run from / (no --disk, no VELARIM_DISK) finds its disk and plays a script to
# the end; the desktop entry is valid; the icon is there in every size; the manual page lists
# the options and says all that --help says; `make uninstall` then leaves the scratch root as
# empty as it found it.
# Usage: install.sh BUILD_TREE PREFIX QUIT_SCRIPT
set -euo pipefail
tree=$1
prefix=$2
script=$3
# Named after this process: two runs at once never share it.
work=${TMPDIR:-/tmp}/velarim-install-$$
trap 'rm -rf "$work"' EXIT
rm -rf "$work"
mkdir -p "$work/user" "$work/shots"

scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
"$scripts/install-tree" "$tree" "$work/root" >"$work/install.log"
installed=$work/root$prefix
fail() { echo "FAIL: $*"; exit 1; }

for file in bin/velarim lib/velarim/qel-video-decoder.so bin/qelc bin/diskbuild share/velarim/disk/VL98.ini share/velarim/disk/Media/global.etn \
            share/velarim/disk/cursors/102.cur share/applications/velarim.desktop share/man/man1/velarim.1; do
    [ -f "$installed/$file" ] || fail "$file was not installed"
done
# The installed settings name no source disk: the build's folder must not leak into them.
! grep -q "SourceDisk" "$installed/share/velarim/disk/VL98.ini" || fail "the installed VL98.ini names a SourceDisk"

# From another folder, without any hint of where the disk is.
status=0
(cd / && env -u VELARIM_DISK -u DISPLAY -u WAYLAND_DISPLAY VELARIM_USER_DIR="$work/user" \
    "$installed/bin/velarim" --headless --script "$script" --screens "$work/shots") >"$work/run.log" 2>&1 || status=$?
if [ "$status" != 0 ]; then
    cat "$work/run.log"
    fail "the installed program ended with status $status"
fi
[ -f "$work/shots/main.png" ] || fail "the installed program did not reach its main menu"
# It says which folder it would use.
env -u VELARIM_DISK VELARIM_USER_DIR="$work/user" "$installed/bin/velarim" --help >"$work/help.txt"
grep -qF "The content folder is $installed/share/velarim/disk (the installed data folder)" "$work/help.txt" \
    || { cat "$work/help.txt"; fail "--help does not name the installed disk"; }

desktop-file-validate "$installed/share/applications/velarim.desktop" || fail "the desktop entry is not valid"
grep -q "^Icon=velarim$" "$installed/share/applications/velarim.desktop" || fail "the desktop entry names no icon"

# Each icon is a PNG of its size (width and height, big-endian, at byte 16) with an alpha
# channel (8 bits, colour type 6, at byte 24).
for size in 16 24 32 48 64 128 256; do
    icon=$installed/share/icons/hicolor/${size}x${size}/apps/velarim.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    header="$(od -An -tu4 --endian=big -j16 -N8 "$icon" | xargs) $(od -An -tu1 -j24 -N2 "$icon" | xargs)"
    expected="$size $size 8 6"
    [ "$header" = "$expected" ] || fail "the ${size}x${size} icon's header is $header, not $expected"
done

man=$installed/share/man/man1/velarim.1
for word in '^\.TH VELARIM 1' '^\.SH OPTIONS' '^\.B \\-\\-disk DIR' '^\.B VELARIM_DISK' '^\.SH FILES'; do
    grep -q "$word" "$man" || fail "the manual page lacks $word"
done
# The page names no folder of the machine that built it.
! grep -q "The user's files are kept" "$man" || fail "the manual page names the builder's user folder"
# It says all that --help says: every word of the help, in the help's order, but the headings and
# the last lines, which name this machine's folders, stands in the page as rendered.
words() { tr -s ' \t\n' '\n\n\n' | sed '/^$/d'; }
sed -e '1d' -e '/^The user.s files are kept in /,$d' -e 's/^Exit status: //' -e '/^Options:$/d' -e '/^Environment:$/d' -e '/^Content:$/d' \
    "$work/help.txt" | words >"$work/help-words.txt"
groff -man -Tascii -P-cbou -rLL=200n -rHY=0 "$man" 2>/dev/null | words >"$work/page-words.txt"
missing=$(awk 'NR == FNR { page[++n] = $0; next }
    { while (at < n && page[at + 1] != $0) at++; if (at >= n) { print; exit } at++ }' \
    "$work/page-words.txt" "$work/help-words.txt")
[ -z "$missing" ] || fail "the manual page does not say what --help says from \"$missing\" on"
# What `make uninstall` runs: every file and every folder the install made go.
"$scripts/uninstall-tree" "$tree" "$work/root"
left=$(cd "$work/root" && find . -mindepth 1 | head -5)
[ -z "$left" ] || fail "make uninstall left $left"
echo "installed, ran from /, desktop entry, icons and manual page checked, uninstalled"
