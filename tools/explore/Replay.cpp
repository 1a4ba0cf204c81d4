#include "tools/explore/Replay.h"

#include "tools/explore/SameScreen.h"
#include "tools/explore/SecondCopy.h"
#include "tools/explore/TwoAnswers.h"

#include "platform/sys/Cp1252.h"
#include "platform/sys/FileHold.h"

#include <algorithm>
#include <map>

namespace explore {

// Without the pause a close that comes during a screen's fade would be followed by every other
// line of the ending within the fade, whose keys it drops, and the quit dialog that opens after it
// would wait for a key that never comes.
std::string endingLine(int ending)
{
    static const char* const lines[] = { "wait 400", "close", "wait 400", "key Enter" };
    return lines[ending % 4];
}

int EndingAnswers::answer(const Request& request)
{
    uint32_t type = request.boxType & 0xF;
    bool cancels = type == 1 || type == 3 || type == 5;
    if (cancels && ++m_asked[request.boxText] > 2)
        return 2;
    return type == 3 || type == 4 ? 6 : 1;
}

// What the run shows at the request: a box, a dialog, a menu or a screen.
std::string momentOf(ProgramRun& run, const Request& request)
{
    if (request.kind == Request::Kind::Answer)
        return "a box (" + platform::cp1252::toUtf8(request.boxText.substr(0, 60)) + ")";
    platform::ScreenOffer offer = run.offer();
    if (offer.form.rfind("PopUpMenu", 0) == 0)
        return "a menu (" + offer.form + ")";
    return std::string(offer.dialog ? "the dialog " : "the screen ") + platform::cp1252::toUtf8(offer.form);
}

RunOutcome replayAndQuit(const ProgramPlace& place, const ScriptCase& script, bool dumps, bool lenient)
{
    const Trouble& trouble = script.trouble;
    lenient = lenient || trouble.any();
    RunConditions conditions;
    conditions.fileSizeLimit = trouble.sizeLimit;
    // A pair of shots is compared in the pictures the run writes; under a file-size limit it
    // writes none (a box's picture would outgrow the limit).
    conditions.screens = trouble.sizeLimit == 0
        && std::any_of(script.lines.begin(), script.lines.end(), [](const std::string& line) { return line.rfind("shot ", 0) == 0; });
    ProgramRun run(place, script.words, script.intro, conditions);
    if (script.figures)
        run.watchFigureLine(script.figures->line);
    if (script.signal && script.signal->atStart) {
        run.terminateAtStart();
        return run.finish();
    }
    // The held file, taken (while it exists) before its first line is sent and let go before
    // its last: what another program holding it does, between two of the reader's actions.
    platform::FileHold hold;
    auto holdAt = [&](size_t line) {
        if (trouble.heldFile.empty())
            return;
        bool due = line >= trouble.holdFrom && (!trouble.holdUntil || line < *trouble.holdUntil);
        if (due && !hold.held())
            hold = platform::FileHold::take(run.userFolder() + "/" + trouble.heldFile, true, 0, -1, nullptr);
        else if (!due && hold.held())
            hold.release();
    };
    size_t next = 0;
    int ending = 0;
    EndingAnswers endingAnswers;
    bool cut = false;
    std::string cutMoment;
    // Once the file is free again: whether the program went on to ask for an action (a box it
    // asks an answer for at the moment the file is freed belongs to the action before), and the
    // boxes it showed after that moment.
    bool freed = false;
    bool wentOnFree = false;
    std::vector<std::string> boxesOnceFree;
    while (true) {
        Request request = run.next();
        if (request.kind == Request::Kind::Ended || request.kind == Request::Kind::Hung)
            break;
        if (script.signal && next >= script.signal->afterLines) {
            run.terminate();
            break;
        }
        // In trouble, an answer for a box that does not come is left out: the program asks for
        // the line after it (waiting for another request instead would wait on a program that
        // waits for its line).
        if (lenient && request.kind == Request::Kind::Action)
            while (next < script.lines.size() && script.lines[next].rfind("answer ", 0) == 0)
                ++next;
        bool wasFreed = freed;
        bool wasHeld = hold.held();
        holdAt(next);
        freed = freed || (wasHeld && !hold.held());
        if (freed && request.kind == Request::Kind::Action)
            wentOnFree = true;
        if (wasFreed && request.kind == Request::Kind::Answer)
            boxesOnceFree.push_back(request.boxText);
        if (next < script.lines.size()) {
            const std::string& line = script.lines[next];
            bool answers = line.rfind("answer ", 0) == 0;
            if (lenient && request.kind == Request::Kind::Answer && !answers) {
                run.send("answer " + std::to_string(endingAnswers.answer(request)));
                continue;
            }
            ++next;
            // Every line in its order, as the file would give it: a box the script does not
            // answer stops the run as it stops the file's.
            run.send(line);
        } else if (script.inputEnds) {
            cut = true;
            cutMoment = momentOf(run, request);
            break;
        } else if (request.kind == Request::Kind::Answer) {
            run.send("answer " + std::to_string(endingAnswers.answer(request)));
        } else if (ending < endingLines) {
            run.send(endingLine(ending++));
        } else {
            break;
        }
    }
    RunOutcome outcome = run.finish();
    // Ended before it asked for anything with the file free: its last save met the file held.
    outcome.endedWhileHeld = hold.held() || (freed && !wentOnFree);
    outcome.boxTextsOnceFree = boxesOnceFree;
    hold.release();
    outcome.inputCut = cut;
    outcome.cutMoment = cutMoment;
    if (dumps)
        outcome.userFileDumps = run.userFileDumps();
    return outcome;
}

TogetherOutcome replayTogether(const ProgramPlace& place, const ScriptCase& script)
{
    // The notices a copy was given (a save under another name) are among the boxes it asked the
    // explorer to answer.
    ProgramRun first(place, script.words, script.intro);
    RunConditions beside;
    beside.userFolder = first.userFolder();
    ProgramRun second(place, script.words, script.intro, beside);
    ProgramRun* runs[] = { &first, &second };
    EndingAnswers answers[2];
    // The copy's next request once it is done with its lines; nothing once it ended.
    auto request = [&](int copy) -> std::optional<Request> {
        const Request& next = runs[copy]->awaitNext();
        if (next.kind == Request::Kind::Ended || next.kind == Request::Kind::Hung)
            return std::nullopt;
        return next;
    };
    // One copy plays at a time: each line is sent once the other copy is done with its own.
    auto send = [&](int copy, const std::string& line) {
        runs[copy]->next();
        runs[copy]->send(line);
        runs[copy]->awaitNext();
    };
    const std::string mark = secondCopyMark;
    for (const std::string& scripted : script.lines) {
        int copy = scripted.rfind(mark, 0) == 0 ? 1 : 0;
        std::string line = copy == 1 ? scripted.substr(mark.size()) : scripted;
        bool isAnswer = line.rfind("answer ", 0) == 0;
        while (std::optional<Request> next = request(copy)) {
            if (next->kind == Request::Kind::Answer && !isAnswer) {
                send(copy, "answer " + std::to_string(answers[copy].answer(*next)));
                continue;
            }
            if (next->kind == Request::Kind::Answer || !isAnswer)
                send(copy, line);
            break;
        }
    }
    // Each ended as the explorer ends a run, the first copy first.
    for (int copy = 0; copy < 2; ++copy) {
        int ending = 0;
        while (std::optional<Request> next = request(copy)) {
            if (next->kind == Request::Kind::Answer)
                send(copy, "answer " + std::to_string(answers[copy].answer(*next)));
            else if (ending < endingLines)
                send(copy, endingLine(ending++));
            else
                break;
        }
    }
    TogetherOutcome outcome;
    outcome.first = first.finish();
    outcome.second = second.finish();
    outcome.userFileDumps = first.userFileDumps();
    return outcome;
}

Fault judge(const ProgramPlace& place, const ScriptCase& script)
{
    if (script.answered) {
        ScriptCase byKey = script;
        byKey.answered.reset();
        const std::string key = script.answered->line < script.lines.size() ? script.lines[script.answered->line] : std::string();
        RunOutcome keyed = replayAndQuit(place, byKey, true, true);
        Fault fault = answersFault(keyed, replayAndQuit(place, script.answeredTheOtherWay(), true, true), key, script.answered->other);
        // Where a list may have kept the Enter, its own way is the key's too.
        if (fault.any() && !script.answered->listsOther.empty()
            && !answersFault(keyed, replayAndQuit(place, script.answeredTheOtherWay(true), true, true), key, script.answered->listsOther).any())
            return {};
        return fault;
    }
    if (script.twoCopies()) {
        // Each copy alone is only the reference of what it writes, and lenient: alone on the
        // folder it may meet a box the copy beside the other did not (its first start, a name
        // the other took), which its lines do not answer.
        RunOutcome firstAlone = replayAndQuit(place, script.copyAlone(1), true, true);
        RunOutcome secondAlone = replayAndQuit(place, script.copyAlone(2), true, true);
        return twoCopiesFault(firstAlone, secondAlone, replayTogether(place, script));
    }
    if (script.figures) {
        // Lenient: the box that tells a search found nothing comes on one program and not another.
        RunOutcome outcome = replayAndQuit(place, script, false, true);
        Fault own = faultOf(outcome);
        return own.any() ? own : figureFault(place, outcome, *script.figures);
    }
    if (!script.trouble.any())
        return faultOf(replayAndQuit(place, script));
    ScriptCase untroubled = script;
    untroubled.trouble = {};
    RunOutcome without = replayAndQuit(place, untroubled, true);
    if (Fault own = faultOf(without); own.any())
        return own;
    return keptFault(without, replayAndQuit(place, script, true), script.trouble);
}

} // namespace explore
