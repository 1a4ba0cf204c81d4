#pragma once

// User files a run may start with, written once through the disk's compiler (qelc) so that they
// are the program's own encoding: saved quiz games, which the quiz offers to resume from its
// first screen (so that runs reach its late screens, and its resume dialog, without answering
// thirty screens of questions first), and preferences with the intro on, which the disk's
// settings turn off. Runs share the files by copying them into their own user folders.

#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace explore {

// A text the user has reason to type (a saved game's code), and the form it leads to.
struct KnownText {
    std::string text;
    std::string form;
};

class StartingFiles {
public:
    // Writes the files with the compiler; none when it fails (then no run starts with them).
    explicit StartingFiles(const std::string& qelc);

    // The saved games' file, empty when there is none.
    std::string savedGames() const { return m_savedGames; }
    // The preferences' file with the intro on, empty when there is none.
    std::string introPreferences() const { return m_introPreferences; }
    // The codes the saved games are resumed by, each with the screen it resumes at: text a user
    // who saved them knows to type.
    const std::vector<KnownText>& resumeCodes() const { return m_resumeCodes; }

private:
    TempFolder m_folder;
    std::string m_savedGames;
    std::string m_introPreferences;
    std::vector<KnownText> m_resumeCodes;
};

} // namespace explore
