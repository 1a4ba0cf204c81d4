"""The list of the screens and dialogs the program registers (content/almanac/screens.txt), as
the Python tools read it.

One row a line, its words apart by spaces or tabs: the resource name, the class, the base of its
".etn" file and the look, then the word "named" or nothing, no word holding a ";". Blank lines and
lines whose first non-blank character is "#" are skipped. The build (cmake/ScreenList.cmake) and
the disk builder (tools/diskbuild/ScreenList.h) read the list by the same rules and refuse the
same rows.

Run as a program, it prints the rows of the list it is given, one a line, the fifth word "named"
or "-": the form the readers are compared in.
"""

import re
import sys
from typing import NamedTuple


class Screen(NamedTuple):
    name: str        # the resource name screens open it by
    class_name: str  # the class it is registered with
    file: str        # the base of its compiled file, Media/<file>.etn
    look: str        # the section whose look a placeholder takes (content/style)
    named: bool      # the fifth word "named"


class ScreenListError(Exception):
    """A list that cannot be read or holds a malformed row: "PATH:LINE: ..." quoting it."""


def read(path):
    """The rows of the list at PATH, in its order."""
    try:
        # The lines end at "\n" alone, and a word's bytes are kept as they are, as the other
        # readers take them.
        with open(path, encoding="utf-8", errors="surrogateescape", newline="") as f:
            lines = f.read().split("\n")
    except OSError:
        raise ScreenListError("cannot read " + path) from None
    rows = []
    for number, line in enumerate(lines, 1):
        line = line.removesuffix("\r")
        fields = [word for word in re.split("[ \t]+", line) if word]
        if not fields or fields[0].startswith("#"):
            continue
        named = len(fields) == 5 and fields[4] == "named"
        if (len(fields) != 4 and not named) or ";" in line:
            raise ScreenListError('%s:%d: expected name, class, file, look and "named" or nothing in "%s"'
                                  % (path, number, line.encode("utf-8", "surrogateescape").decode("utf-8", "replace")))
        rows.append(Screen(*fields[:4], named))
    return rows


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: screen_list.py LIST")
    try:
        for row in read(sys.argv[1]):
            print(row.name, row.class_name, row.file, row.look, "named" if row.named else "-")
    except ScreenListError as error:
        sys.exit(str(error))
