#pragma once

// Two copies of the program on one user folder. The README: a save writes only what that copy
// changed (appointments by day, marks, searches and tours by name), into the file as it stands
// then, so what the other copy saved stays; a row typed over one the copy could not see keeps both
// texts, joined "one / other"; a name the other copy took is saved under another, and a notice says
// which. A share of runs is played with a second copy beside the first, which after each of the
// first copy's lines plays the same line (a text typed, half the time, as another text): it opens
// the same agenda days and types in the same rows, saves searches and tours under the same names,
// marks the same entries. Such a run saves the figure search it types (RunPlay) from both copies
// under the name the search comes with, and opens again the row it last typed once it left its page
// and came back, then leaves it. At the end every value either copy wrote alone (the copy's lines
// played on a folder of its own) is in the files the two left: whole, as a part of a joined row, or
// under the new name a notice of that copy gave, in the file its words name (a "pesquisa" the
// searches', a "roteiro" the tours', a "partida" or "senha" the saved games'), where every other
// value is still looked for; unless a box of that copy said that file was not saved. From such a
// notice on the copy's name field shows the new name, and a name it types into it differs from
// the one typed alone: each name a box then told the copy its save took, which it never wrote
// alone and the file keeps, stands for one value of its play alone that the file lacks. A value kept
// cut short or more often than both wrote it is a fault no box excuses. The preferences are the
// one file the copy that saves last replaces whole: they are one copy's.

#include "tools/explore/Oracle.h"
#include "tools/explore/Replay.h"

#include <string>

namespace explore {

class Chooser;

// The line the second copy plays for the first copy's line; nothing for a shot (the first
// copy's pictures are its own). A typed text is, at the chooser's chance, another one.
std::optional<std::string> secondCopyLine(const std::string& line, Chooser& chooser);

// The text as a dump of a user file writes it (`qelc dump`), quoted: the cp1252 letters beyond
// ASCII escaped as \xNN.
std::string dumpedText(const std::string& cp1252);

// The judgement of two copies together against each alone.
Fault twoCopiesFault(const RunOutcome& firstAlone, const RunOutcome& secondAlone, const TogetherOutcome& together);

} // namespace explore
