#pragma once

// A user file's values as text, as the tree's qelc shows them (`qelc dump`), for the tests that
// look at what a run of the program saved, and a user file made by qelc from text notation, for
// those that give the program a file it did not write. For the test programs, which have
// QEL_BUILD_DIR.

#include "tests/support/CommandOutput.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace qel::test {

// Writes FILE, a user file holding the one value NOTATION gives in text notation, as qelc
// compiles and archives it; its scratch files go beside it and are removed.
inline void qelcArchive(const std::filesystem::path& file, const std::string& notation)
{
    std::filesystem::path text = file.string() + ".txt";
    std::filesystem::path value = file.string() + ".bin";
    std::ofstream(text) << notation;
    std::string qelc = shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc");
    commandOutput(qelc + " compile " + shellQuoted(text.string()) + " -o " + shellQuoted(value.string()) + " && " + qelc
        + " archive " + shellQuoted(file.string()) + " " + shellQuoted(value.string()));
    std::filesystem::remove(text);
    std::filesystem::remove(value);
}

// What `qelc dump` prints for the file, its messages included; cp1252 letters as \xNN escapes.
inline std::string qelcDump(const std::filesystem::path& file)
{
    return commandOutput(shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc") + " dump " + shellQuoted(file.string())
        + " 2>&1");
}

// The entry of KEY in a table as `qelc dump` prints it: from its opening parenthesis to the one
// that closes it; empty when the dump has none.
inline std::string qelcDumpedEntry(const std::string& dump, const std::string& key)
{
    size_t from = dump.find("(\"" + key + "\" ");
    if (from == std::string::npos)
        return {};
    int depth = 0;
    bool quoted = false;
    for (size_t i = from; i < dump.size(); ++i) {
        char c = dump[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return dump.substr(from, i - from + 1);
        }
    }
    return {};
}

} // namespace qel::test
