/*
 * Turns a script into its file text and back, and derives shorter or altered scripts for replay
 * and shrinking. text() writes the header lines in a fixed order, then the action lines; parse()
 * reads them back, lets the trouble claim its own headers, drops any other "#" line, and trims the
 * lines that would follow the signal. without() removes a range of lines and shifts the line
 * numbers that the answered and figure checks keep. The cuts... predicates tell a shrinker which
 * ranges must not be removed.
 */
#include "tools/explore/ScriptCase.h"

#include "tools/explore/SameScreen.h"

#include "platform/sys/Cp1252.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace explore {

std::string ScriptCase::text() const
{
    std::string out;
    if (!words.empty()) {
        out += "# words:";
        for (const std::string& word : words)
            out += " " + word;
        out += "\n";
    }
    if (intro)
        out += "# start: intro\n";
    // Only `afterLines` is written; parse() reads it back and trims the lines to it.
    if (signal)
        out += signal->atStart ? std::string("# signal: at start\n") : "# signal: after " + std::to_string(signal->afterLines) + "\n";
    if (inputEnds)
        out += "# input: ends\n";
    out += trouble.headerLines();
    if (answered)
        out += "# answered two ways: line " + std::to_string(answered->line) + ": " + answered->other
            + (answered->listsOther.empty() ? std::string() : " or " + answered->listsOther) + "\n";
    // The three fields are joined with '|' and converted to UTF-8. Because parse() splits at the
    // first two bars, a criterion may contain '|' but a database or field name may not.
    if (figures)
        out += "# figure criterion: lines " + std::to_string(figures->from) + "-" + std::to_string(figures->line) + ": "
            + platform::cp1252::toUtf8(figures->database + "|" + figures->field + "|" + figures->criterion) + "\n";
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

ScriptCase ScriptCase::parse(const std::string& text)
{
    ScriptCase script;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# words:", 0) == 0) {
            std::istringstream words(line.substr(8));
            for (std::string word; words >> word;)
                script.words.push_back(word);
        } else if (line == "# start: intro") {
            script.intro = true;
        } else if (line == "# signal: at start") {
            script.signal = SignalMoment { true, 0 };
        } else if (line.rfind("# signal: after ", 0) == 0) {
            // The 16 skipped characters are "# signal: after ".
            script.signal = SignalMoment { false, size_t(std::stoul(line.substr(16))) };
        } else if (line == "# input: ends") {
            script.inputEnds = true;
        } else if (line.rfind("# answered two ways: line ", 0) == 0) {
            // The 26 skipped characters are "# answered two ways: line ", and the number runs up
            // to the first ": " after them. A header without ": " is ignored.
            size_t colon = line.find(": ", 26);
            if (colon != std::string::npos) {
                std::string ways = line.substr(colon + 2);
                size_t either = ways.find(" or ");
                script.answered = AnsweredTwoWays { size_t(std::stoul(line.substr(26, colon - 26))), ways.substr(0, either),
                    either == std::string::npos ? std::string() : ways.substr(either + 4) };
            }
        } else if (line.rfind("# figure criterion: lines ", 0) == 0) {
            size_t dash = line.find('-', 26);
            size_t colon = line.find(": ", 26);
            std::string what = colon == std::string::npos ? std::string() : platform::cp1252::fromUtf8(line.substr(colon + 2));
            size_t bar = what.find('|');
            size_t bar2 = bar == std::string::npos ? bar : what.find('|', bar + 1);
            // The header is kept only when the dash comes before the colon and the text holds two
            // bars.
            if (dash != std::string::npos && dash < colon && bar2 != std::string::npos)
                script.figures = FigureCheck { size_t(std::stoul(line.substr(26, dash - 26))),
                    size_t(std::stoul(line.substr(dash + 1, colon - dash - 1))), what.substr(0, bar),
                    what.substr(bar + 1, bar2 - bar - 1), what.substr(bar2 + 1) };
        } else if (script.trouble.readHeaderLine(line)) {
        } else if (!line.empty() && line[0] != '#') {
            // Comments stay in the file: a fed run asks for actions only.
            script.lines.push_back(line);
        }
    }
    // No line is sent after the signal.
    if (script.signal && script.signal->atStart)
        script.lines.clear();
    else if (script.signal && script.signal->afterLines < script.lines.size())
        script.lines.resize(script.signal->afterLines);
    else if (script.signal)
        script.signal->afterLines = script.lines.size();
    return script;
}

ScriptCase ScriptCase::without(size_t at, size_t count) const
{
    ScriptCase shorter = *this;
    // The end is clamped, so a range that runs past the last line removes only the lines that
    // exist.
    size_t end = std::min(lines.size(), at + count);
    shorter.lines.erase(shorter.lines.begin() + long(at), shorter.lines.begin() + long(end));
    // The signal stays after the lines that are left.
    if (shorter.signal && !shorter.signal->atStart)
        shorter.signal->afterLines = shorter.lines.size();
    // The trouble is told how many lines were actually removed, after clamping.
    shorter.trouble.linesRemoved(at, end - at);
    if (shorter.answered && shorter.answered->line >= end)
        shorter.answered->line -= end - at;
    // Both ends of the figure range shift together, and only when the whole range lies after the
    // removed lines.
    if (shorter.figures && shorter.figures->from >= end) {
        shorter.figures->from -= end - at;
        shorter.figures->line -= end - at;
    }
    return shorter;
}

bool ScriptCase::cutsAPair(size_t at, size_t count) const
{
    size_t end = at + count;
    // Pair number -> the line where that pair's lines begin; a later first shot of the same pair
    // replaces the earlier one.
    std::map<int, size_t> firsts;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<ShotOfPair> shot = lines[i].rfind("shot ", 0) == 0 ? shotOfPair(lines[i].substr(5)) : std::nullopt;
        if (!shot)
            continue;
        if (!shot->second) {
            // The pointer's rest and the settle: at most the two lines before the first shot.
            size_t from = i;
            // `from + 2 > i` lets the walk go back at most two lines. For example, "move" at 4,
            // "wait" at 5 and the first shot at 6 start the pair at 4.
            while (from > 0 && from + 2 > i && (lines[from - 1].rfind("move ", 0) == 0 || lines[from - 1].rfind("wait ", 0) == 0))
                --from;
            firsts[shot->pair] = from;
            continue;
        }
        auto first = firsts.find(shot->pair);
        // A second shot with no first shot before it is not checked.
        if (first == firsts.end())
            continue;
        // The pair spans its start through the second shot at `i`. With a pair at 4..9, removing
        // 5..6 touches it without covering it and so cuts it, while removing 2..11 takes the pair
        // whole.
        bool touches = at <= i && end > first->second;
        bool whole = at <= first->second && end > i;
        if (touches && !whole)
            return true;
    }
    return false;
}


bool ScriptCase::cutsTheAnswer(size_t at, size_t count) const
{
    if (!answered)
        return false;
    // The pointer's rest on the button, the answer, the pointer's rest, the settle and the shot.
    constexpr size_t answerLines = 4;
    size_t first = answered->line > 0 ? answered->line - 1 : 0;
    return at < answered->line + answerLines && at + count > first;
}

bool ScriptCase::cutsTheFigures(size_t at, size_t count) const
{
    // Both ends of the figure range are inclusive.
    return figures && at <= figures->line && at + count > figures->from;
}

ScriptCase ScriptCase::answeredTheOtherWay(bool byTheList) const
{
    ScriptCase other = *this;
    // An answered line number at or past the end leaves the lines as they are.
    if (answered && answered->line < other.lines.size())
        other.lines[answered->line] = byTheList ? answered->listsOther : answered->other;
    // The copy no longer carries the check, so playing it does not answer two ways again.
    other.answered.reset();
    return other;
}

bool ScriptCase::twoCopies() const
{
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind(secondCopyMark, 0) == 0; });
}

ScriptCase ScriptCase::copyAlone(int copy) const
{
    ScriptCase alone = *this;
    alone.lines.clear();
    const std::string mark = secondCopyMark;
    for (const std::string& line : lines) {
        // Copy 2 keeps the marked lines with the mark stripped, copy 1 keeps the unmarked lines,
        // and any other number leaves no lines. The header fields are kept in every case.
        bool second = line.rfind(mark, 0) == 0;
        if (second && copy == 2)
            alone.lines.push_back(line.substr(mark.size()));
        else if (!second && copy == 1)
            alone.lines.push_back(line);
    }
    return alone;
}

} // namespace explore
