#pragma once

// The explorer: many short runs of the program from a seed, each from the main menu, a section
// of it, or the Agenda mode, taking 30 to 150 actions aimed at what each screen offers. Each run
// starts on a date of the agenda's years, 1900 to 2199 (a share on dates where calendars and
// clocks go wrong: leap days, centuries, the ends of 32-bit seconds), and a share of runs is
// sent SIGTERM at a random moment, a share has its input end at a random moment (a box, a
// dialog or a menu open) instead of the quit, and a share is played again in trouble, a user file
// held by another program or a file-size limit (KeptFiles.h). After an action that steps a form
// to a state, a run may reach the state again by another way and compare the two pictures
// (SameScreen.h). A share of runs answers a dialog by its key and is played again up to that
// answer, answered by a click on the dialog's button instead (TwoAnswers.h); a share is played
// with a second copy of the program on the same user folder (SecondCopy.h); a share that reaches
// the database types a figure a cell shows as a search's criterion (FigureCriteria.h). A run on
// the word search types there words of the pages the runs have seen and then acts on the results
// (WordSearch.h); a share of runs plays the quiz by what it says of each answer, learnt from run
// to run (QuizPlay.h). A run that ends in a
// fault (Oracle.h) is shrunk, lines dropped while its replay
// still fails the same way, and printed as a script that `velarim --headless --script` replays
// (with the window closed and the quit confirmed after it, as the explorer's --replay does).
// Coverage counts the forms and dialogs reached and the controls used against what the disk can
// open (ScreenUniverse.h).

#include "tools/explore/Chooser.h"
#include "tools/explore/KeptFiles.h"
#include "tools/explore/Oracle.h"
#include "tools/explore/ProgramRun.h"
#include "tools/explore/Replay.h"
#include "tools/explore/RunPlay.h"
#include "tools/explore/ScreenUniverse.h"
#include "tools/explore/StartingFiles.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace explore {

struct ExploreOptions {
    ProgramPlace place;
    uint64_t seed = 1;
    int runs = 0; // 0: as many as the time allows
    int seconds = 600; // no run starts after this much real time
    int maxActions = 150; // each run takes 30 (or this, when less) to this many actions
    // Runs played at once. A seed gives the same runs for the same number: each batch of runs
    // starts from what the runs before it found, and is merged in its runs' order.
    int jobs = 1;
    std::string outFolder; // when set, each fault's shrunk script is written there too
    // The share of runs sent SIGTERM, in percent.
    int signalPercent = 20;
    // The share of runs whose input ends at a random moment instead of the quit, in percent.
    int inputEndPercent = 10;
    // The share of runs played again in trouble (KeptFiles.h), in percent: each costs a run more,
    // and every save the trouble refuses the program's wait for the file (seconds).
    int troublePercent = 8;
    // The chance, in percent, that a run compares a state a step reached with the state reached
    // again by the way back (SameScreen.h); at most `pairsPerRun` such pairs in one run, on forms
    // of their own, each a few actions' worth of time.
    int comparePercent = 60;
    int pairsPerRun = 2;
    // The share of runs, in percent, that answer a dialog two ways (TwoAnswers.h: each such run
    // costs two replays of its start), and the share played with a second copy on the same
    // folder (SecondCopy.h: each costs three replays).
    int answerPercent = 25;
    int secondCopyPercent = 8;
    // The share of runs, in percent, that type a figure criterion in a new database search
    // (FigureCriteria.h); a run that never reaches the database's home page types none.
    int figurePercent = 20;
    // The chance, in percent, that a run on the word search types there a query made of the
    // words of a page seen (WordSearch.h), and the share of runs that play the quiz by its
    // answers (QuizPlay.h).
    int searchPercent = 50;
    int quizPercent = 70;
    // Replays a shrink may spend on one fault: a few minutes of a long exploration at most, and
    // less where a test's time is bounded; and the real time it may spend (a run played in
    // trouble waits seconds on each save the held file refuses, and is played twice a replay).
    int shrinkReplays = 160;
    int shrinkSeconds = 120;
    // Texts the user has reason to type again (the saved games' codes): a run knows those that
    // lead to forms not reached yet (all of them once every one is) as texts it typed before.
    std::vector<KnownText> knownTexts;
    bool verbose = false;
};

class Explorer {
public:
    Explorer(const ExploreOptions& options, const ScreenUniverse& universe);
    // Explores until the runs or the time are spent; prints every fault's shrunk script and
    // ends with the summary line. Answers the number of faults.
    int run();

private:
    struct Found {
        Fault fault;
        ScriptCase script;
        uint64_t runSeed = 0;
        int occurrences = 1;
    };

    // One run, on the state the runs before its batch left; reads that state only.
    RunRecord exploreOnce(uint64_t runSeed) const;
    // The run's forms, ways and controls into the exploration's state.
    void merge(const RunRecord& record);
    // A fault of a run's script confirmed, shrunk and printed, unless one like it was.
    void report(const ScriptCase& script, uint64_t runSeed, const Fault& fault, int runNumber);
    ScriptCase shrink(const ScriptCase& failing, const Fault& fault);

    // The index of the way a run starts on, more likely the more controls its form has still
    // unused and the more forms the runs from it found (a list of pages, each row a page of its
    // own, is worth going back to); nothing for the program's own start.
    std::optional<size_t> chooseWay(Chooser& chooser) const;
    size_t unusedControls(const std::string& form) const;

    ExploreOptions m_options;
    std::vector<Way> m_ways;
    const ScreenUniverse& m_universe;
    std::set<std::string> m_reached;
    std::set<std::string> m_used;
    std::set<std::string> m_titles;
    QuizKnowledge m_quiz;
    std::vector<Found> m_found;
    // When the exploration began: a fault is printed with the minutes it took to find.
    std::chrono::steady_clock::time_point m_start;
};

} // namespace explore
