#pragma once

// A run's script as the explorer keeps it, plays it again and shrinks it.

#include "tools/explore/FigureCriteria.h"
#include "tools/explore/KeptFiles.h"

#include <optional>
#include <string>
#include <vector>

namespace explore {

// When a run is sent SIGTERM: in its first moments (once its handlers are set), or
// when it asks for its next action (or a box's answer) after its first `afterLines` lines. No
// line is sent after it.
struct SignalMoment {
    bool atStart = false;
    size_t afterLines = 0;
};

// A script with the words the program is started with ("Agenda"), whether it starts with the
// intro, when it is sent SIGTERM, whether its input ends after its lines without the quit, and
// the trouble it is played in, as a regression file keeps them: first lines "# words: Agenda",
// "# start: intro", "# signal: at start" or "# signal: after N", "# input: ends" and the
// trouble's (KeptFiles.h), then the script's lines (the program itself takes "#" lines as
// comments). A run's start date is its first line, "date YYYY-MM-DD".
//
// Two more checks a script may carry. "# answered two ways: line N: LINE" plays it twice, once as
// written and once with its line N (a key that answers a dialog, or the window's close) replaced
// by LINE (a click on the dialog's button, on Sair), and compares what each leaves (TwoAnswers.h);
// "LINE or LINE2" takes the key's outcome as either's (a list may keep the dialog's Enter).
// Lines that start "2> " are a second copy's of the program, on the same user folder, each sent
// to it in its place among the first copy's (SecondCopy.h). "# figure criterion: lines A-B:
// DATABASE|FIELD|CRITERION" judges the criterion its lines A to B type (FigureCriteria.h).
struct AnsweredTwoWays {
    size_t line = 0;
    std::string other;
    std::string listsOther;
};

struct ScriptCase {
    std::vector<std::string> words;
    bool intro = false;
    std::optional<SignalMoment> signal;
    bool inputEnds = false;
    Trouble trouble;
    std::optional<AnsweredTwoWays> answered;
    std::optional<FigureCheck> figures;
    std::vector<std::string> lines;
    std::string text() const;
    static ScriptCase parse(const std::string& text);
    // The lines at..at+count left out, the signal and the trouble kept after the lines they were.
    ScriptCase without(size_t at, size_t count) const;
    // Whether leaving out those lines would cut a pair of pictures (SameScreen.h) apart: a pair's
    // lines, from the pointer's rest and the settle before its first shot to its second shot, go
    // all together or not at all (without its way back, or its rest, the second picture shows
    // another state, or a control pointed at).
    bool cutsAPair(size_t at, size_t count) const;
    // Whether those lines hold the line answered two ways, or the shot that shows what it left.
    bool cutsTheAnswer(size_t at, size_t count) const;
    // Whether those lines hold a line of the figure criterion's, from its field's addition to
    // its Enter.
    bool cutsTheFigures(size_t at, size_t count) const;
    // The script with its line answered the other way (no longer answered two ways), or the way
    // a list that holds the focus answers it.
    ScriptCase answeredTheOtherWay(bool byTheList = false) const;
    // Whether a second copy plays beside the first; the script of one copy alone (1 or 2), its
    // lines without their mark.
    bool twoCopies() const;
    ScriptCase copyAlone(int copy) const;
};

// The mark of a second copy's line in a script.
inline constexpr const char* secondCopyMark = "2> ";

} // namespace explore
