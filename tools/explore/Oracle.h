#pragma once

// What makes a run a fault, read from how it ended: a hang, a sanitizer's report, an exception
// nobody caught, a content file called damaged (the disk explored is whole), an internal error
// (the framework's error box, then "[Exiting abnormally...]"), or any exit status but 0. The same
// reading serves a fed run and the replay of its script, so a shrunk script is known to fail the
// same way.

#include "tools/explore/ProgramRun.h"

#include <string>

namespace explore {

struct Fault {
    std::string kind; // empty: no fault
    std::string detail; // the line that tells it, to tell two faults of one kind apart
    bool any() const { return !kind.empty(); }
    std::string signature() const { return kind + ": " + detail; }
};

Fault faultOf(const RunOutcome& outcome);

} // namespace explore
