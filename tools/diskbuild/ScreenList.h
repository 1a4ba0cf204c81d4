#pragma once

// The list of the screens and dialogs the program registers (content/almanac/screens.txt), as
// the disk builder reads it. One row a line, its words apart by spaces or tabs: the resource
// name, the class, the base of its ".etn" file and the look, then the word "named" or nothing,
// no word holding a ";". Blank lines and lines whose first non-blank character is "#" are
// skipped. The build (cmake/ScreenList.cmake) and the Python tools (tools/screen_list.py) read
// the list by the same rules and refuse the same rows.

#include <string>
#include <vector>

struct ScreenListRow {
    std::string name; // the resource name screens open it by
    std::string className; // the class it is registered with
    std::string file; // the base of its compiled file, Media/<file>.etn
    std::string look; // the section whose look a placeholder takes (content/style)
    bool named = false; // the fifth word "named"
};

// The rows of the list at `path`, in its order. False with the reason on failure: "cannot read
// PATH", or "PATH:LINE: ..." quoting the first malformed row.
bool readScreenList(const std::string& path, std::vector<ScreenListRow>& rows, std::string& error);
