/*
 * Reads the disk's screen list line by line, runs `qelc dump` on each listed screen's compiled
 * file, and gathers the named controls of each authored screen into `forms`, keyed by the list's
 * form name. closing() and stringProperty() scan the dump's parenthesised text: closing() finds
 * where one "(control ..." value ends, and stringProperty() pulls a quoted property out of that
 * slice.
 */
#include "tools/explore/ScreenUniverse.h"

#include "tests/support/CommandOutput.h"

#include <fstream>
#include <sstream>

namespace explore {

namespace {

    // The end of the parenthesised value starting at `open`, strings skipped.
    size_t closing(const std::string& text, size_t open)
    {
        // Parentheses are counted only outside strings, and the value ends at the ')' that brings
        // the count back to zero.
        int depth = 0;
        bool quoted = false;
        for (size_t i = open; i < text.size(); ++i) {
            char c = text[i];
            if (quoted) {
                // Inside a string, a backslash skips the character after it, so an escaped quote
                // or parenthesis does not end anything.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    quoted = false;
            } else if (c == '"') {
                quoted = true;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return i;
            }
        }
        // With no matching ')', the caller's slice runs to the end of the text.
        return text.size();
    }

    // The string after `("KEY" "` in the text, up to its closing quote.
    std::string stringProperty(const std::string& text, const std::string& key)
    {
        std::string start = "(\"" + key + "\" \"";
        size_t at = text.find(start);
        if (at == std::string::npos)
            return {};
        at += start.size();
        // The dump writes cp1252 letters beyond ASCII as \xNN; the names stay cp1252, as the
        // program's listing gives them.
        std::string value;
        // The value stops at the first unescaped quote; a key that is not there gives an empty
        // string.
        for (size_t i = at; i < text.size() && text[i] != '"'; ++i) {
            // An escape such as "\x41" is four characters: the two hex digits become one byte, and
            // `i += 3` plus the loop's increment step past all four.
            if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
                value += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
                i += 3;
                continue;
            }
            // Any other escape drops the backslash and keeps the character after it.
            if (text[i] == '\\' && i + 1 < text.size())
                ++i;
            value += text[i];
        }
        return value;
    }

} // namespace

size_t ScreenUniverse::controlCount() const
{
    size_t n = 0;
    for (const auto& [form, controls] : forms)
        n += controls.size();
    return n;
}

ScreenUniverse readScreenUniverse(const std::string& qelc, const std::string& disk, const std::string& screensList)
{
    ScreenUniverse universe;
    std::ifstream list(screensList);
    // Blank lines, lines starting with '#' and lines with fewer than three words are skipped.
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name, className, file;
        if (!(words >> name >> className >> file))
            continue;
        // The dump's error output is discarded, so a missing or unreadable file gives empty text
        // and is skipped below.
        std::string text = qel::test::commandOutput(qel::test::shellQuoted(qelc) + " dump "
            + qel::test::shellQuoted(disk + "/Media/" + file + ".etn") + " 2>/dev/null");
        if (text.empty() || text.find("(\"Placeholder\" true)") != std::string::npos)
            continue;
        // The form's entry is created before its controls are scanned, so a screen with no counted
        // controls still appears with an empty set.
        std::set<std::string>& controls = universe.forms[name];
        for (size_t at = text.find("(control "); at != std::string::npos; at = text.find("(control ", at + 1)) {
            std::string control = text.substr(at, closing(text, at) - at + 1);
            std::string kind = stringProperty(control, "Class");
            std::string controlName = stringProperty(control, "Name");
            if (controlName.empty() || kind == "Bitmap" || kind == "StaticText" || kind == "Group"
                || kind == "RadioGroup")
                continue;
            // The set keeps each control name once per form.
            controls.insert(controlName);
        }
    }
    return universe;
}

} // namespace explore
