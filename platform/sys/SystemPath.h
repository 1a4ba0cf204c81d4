#pragma once

// Paths as the program's text spells them (cp1252) and as the system names them (its bytes).
//
// The folders the system gives the program (the content folder, from --disk or the environment;
// the user folder; the program's own) may be named in any characters the system allows, cp1252
// or not ("usuário 日本"). Such a folder travels inside the program's text as its own bytes,
// never converted: keepSystemFolder notes it, and systemPath gives those bytes back for every
// path under it, converting to the system's UTF-8 only what the program appended in cp1252 (the
// content's "Media\Atlas.DAT", a user file's name). Text shown to the reader is converted from
// the system path (cp1252::fromUtf8), never taken from the bytes as they travel.
//
// This is the one rule for every path the system hands over, the program's folders and a tool's
// command-line arguments alike: kept, it opens whatever its length (up to what the system takes)
// and whatever bytes it holds (not UTF-8, a backslash, any letter case).

#include <string>
#include <string_view>

namespace platform {

// Notes the folder (a path as the system names it) and answers the text that stands for it in
// the program's paths: the same bytes. A path that starts with them, followed by a separator or
// by nothing, is under that folder. A file's whole path may be kept as well. A path in ASCII
// without a backslash reads the same either way and needs no keeping.
std::string keepSystemFolder(const std::string& folder);

// The path as the system names it for a path as the program's text spells it: a kept folder at
// its start stays as its bytes, the rest is converted from cp1252 to UTF-8; then the file that is
// there is found as resolvePath finds it (either separator, any letter case) below the kept
// folder, which is taken as it is spelled.
std::string systemPath(std::string_view text);

// Whether a file is at the path the program's text spells, found as systemPath finds it.
bool systemPathExists(std::string_view text);

// The path as the reader reads it (cp1252) for a path as the program's text spells it: the path
// as the system names it (systemPath: the kept folder's bytes, slashes, the file's own letter
// case) converted from UTF-8 ('?' for what cp1252 lacks), which the screen's conversion back to
// UTF-8 shows as the system's own bytes.
std::string shownPath(std::string_view text);

} // namespace platform
