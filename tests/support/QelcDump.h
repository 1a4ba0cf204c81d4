#pragma once

// A user file's values as text, as the tree's qelc shows them (`qelc dump`), for the tests that
// look at what a run of the program saved. For the test programs, which have QEL_BUILD_DIR.

#include "tests/support/CommandOutput.h"

#include <filesystem>
#include <string>

namespace qel::test {

// What `qelc dump` prints for the file, its messages included; cp1252 letters as \xNN escapes.
inline std::string qelcDump(const std::filesystem::path& file)
{
    return commandOutput(shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc") + " dump " + shellQuoted(file.string())
        + " 2>&1");
}

} // namespace qel::test
