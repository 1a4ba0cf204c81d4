#pragma once

// The forms and dialogs the disk can open, and the controls a user can work on each: the
// registered screens (the disk's list of screens) whose compiled resource is an authored screen,
// not a placeholder, read back through `qelc dump`. Pictures, static texts and groups are no
// controls a user works; every other control with a name counts.

#include <map>
#include <set>
#include <string>

namespace explore {

struct ScreenUniverse {
    // Form name -> the names of its controls (cp1252, as the program lists them).
    std::map<std::string, std::set<std::string>> forms;
    size_t controlCount() const;
};

// `screensList` is the disk's source list of screens (name, class, file base per line); the
// compiled screens are <disk>/Media/<file>.etn.
ScreenUniverse readScreenUniverse(const std::string& qelc, const std::string& disk, const std::string& screensList);

} // namespace explore
