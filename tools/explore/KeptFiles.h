#pragma once

// What was typed is kept. A run's script is played again in trouble: one of the user files the
// run wrote held by another program (the system's whole-file lock, as `flock -x` takes it) for a
// while, or the whole run under a file-size limit (as `ulimit -f` sets it). At its end every file
// must hold all that the same script wrote into it without the trouble (every appointment,
// reminder, mark, saved search, tour and saved game), unless a box said that something was not
// saved while the trouble lasted to the end. A file held only for a while is free again before
// the program's next save (the quit's at the latest), which must write what the reader typed: a
// box shown while the file was held does not excuse its loss then, only one shown since.

#include "tools/explore/ProgramRun.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace explore {

struct Fault;

// The trouble a run is played in, as a script keeps it: "# hold: FILE from N until M" (the file
// held before its N-th line is sent, while it exists, and freed before its M-th), "# hold: FILE
// from N" (held to the end), "# file size limit: BYTES".
struct Trouble {
    std::string heldFile;
    size_t holdFrom = 0;
    std::optional<size_t> holdUntil;
    int64_t sizeLimit = 0;

    bool any() const { return !heldFile.empty() || sizeLimit > 0; }
    // Whether the trouble lasts to the run's end.
    bool lastsToTheEnd() const { return sizeLimit > 0 || (!heldFile.empty() && !holdUntil); }
    // How the trouble is said in a fault (without line numbers, which a shrink changes).
    std::string said() const;
    std::string headerLines() const;
    // Takes a "# hold:" or "# file size limit:" line; false for any other.
    bool readHeaderLine(const std::string& line);
    // The lines at..at+count of the script were left out: the hold keeps to the lines it was on.
    void linesRemoved(size_t at, size_t count);
};

// The values a dump of a user file (`qelc dump`) holds, each counted: its strings (as the dump
// writes them, escapes and all) and its numbers; the words of the notation and the archive's
// item lines are no values.
std::map<std::string, int> dumpValues(const std::string& dump);

// Whether a box's text (cp1252) tells the reader that something was not saved.
bool saysNotSaved(const std::string& boxText);

// Whether a box's text (cp1252) names the user file: by its name (a refused save's box gives the
// file's path), or by what the file keeps where the box says that instead.
bool namesFile(const std::string& boxText, const std::string& file);

// What a file holds of the values another dump of it wrote, each list of values as the dump writes
// them: those it lacks, those it keeps only cut short (a text kept as the start of it), and the
// texts it keeps more often than they were written.
struct FileLoss {
    std::string missing;
    std::string shortened;
    std::string doubled;
    bool any() const { return !missing.empty() || !shortened.empty() || !doubled.empty(); }
};
FileLoss fileLoss(const std::string& wrote, const std::string& holds);

// The judgement of a run played in trouble against the same script played without it: a fault
// when the trouble ended the run otherwise than the quit, or a user file lacks a value that the
// run without the trouble wrote into it and no box that names the file excused it, or keeps one cut
// short or twice.
Fault keptFault(const RunOutcome& without, const RunOutcome& with, const Trouble& trouble);

} // namespace explore
