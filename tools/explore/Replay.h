#pragma once

// A script played again, as a fault is confirmed and shrunk and a regression replayed: fed a line
// at a time, then ended as the explorer ends its own runs, and judged by the oracles.

#include "tools/explore/Oracle.h"
#include "tools/explore/ProgramRun.h"
#include "tools/explore/ScriptCase.h"

#include <map>
#include <string>

namespace explore {

// Lines a run may send after its last action to end it: the close, and the keys that confirm the
// quit dialog, each after a pause. A run still going after them is left to its input's end.
inline constexpr int endingLines = 12;

// The ending's next line: the window closed as a user closes it, then the quit confirmed, each
// after a pause.
std::string endingLine(int ending);

// The answers that let the program end: Yes where the box asks, else OK. A box asked again with
// the same text is one that answer does not get past (the quit's save, refused under a file-size
// limit, tried again on OK): from its third time, its way out, Cancel, where it has one.
class EndingAnswers {
public:
    int answer(const Request& request);

private:
    std::map<std::string, int> m_asked;
};

// What the run shows at the request: a box, a dialog, a menu or a screen.
std::string momentOf(ProgramRun& run, const Request& request);

// Plays the script fed a line at a time, then ends the run as the explorer ends its own (the
// window closed, the quit confirmed), so that a script need not end the program: a fault is
// confirmed and shrunk so, and regression scripts are replayed so. (Played from a file alone,
// every script that leaves the program running would fail as a run that does not end.) A script
// whose input ends stops after its lines. In trouble, a box the script does not answer (the
// trouble's) is answered as the quit's, and an answer for a box that does not come is left out.
// With `dumps`, the outcome holds the user files' dumps. `lenient` answers boxes so out of trouble
// too (a dialog answered two ways may bring a box one way only).
RunOutcome replayAndQuit(const ProgramPlace& place, const ScriptCase& script, bool dumps = false, bool lenient = false);

// Two copies on one user folder, each with its outcome, and the folder's user files at the end of
// both.
struct TogetherOutcome {
    RunOutcome first;
    RunOutcome second;
    std::map<std::string, std::string> userFileDumps;
};
// A script of two copies (ScriptCase::twoCopies) played: each line sent to its copy in its
// order, a box a copy's lines do not answer answered as the quit's, an answer for a box that does
// not come left out; then both ended, the first copy first.
TogetherOutcome replayTogether(const ProgramPlace& place, const ScriptCase& script);

// Whether the script fails, and how: its replay read by the oracles; in trouble, its replay in
// trouble judged against its replay without (KeptFiles.h); answered two ways, its two replays
// against each other (TwoAnswers.h); with a second copy, the copies together against each alone
// (SecondCopy.h).
Fault judge(const ProgramPlace& place, const ScriptCase& script);

} // namespace explore
