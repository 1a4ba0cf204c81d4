#pragma once

// One run of the explorer, played: its choices made from the run's chooser (the way it starts
// on, its date, the signal or the end of its input, its trouble, a second copy beside it, a
// dialog answered two ways, a figure criterion), the program driven action by action from what
// each screen offers, each line mirrored to the second copy when there is one, and the checks
// after the run. The chooser is asked in one order for a run's seed, so that a seed plays the
// same lines.

#include "tools/explore/Chooser.h"
#include "tools/explore/FigureCriteria.h"
#include "tools/explore/Oracle.h"
#include "tools/explore/ProgramRun.h"
#include "tools/explore/QuizPlay.h"
#include "tools/explore/Replay.h"
#include "tools/explore/SameScreen.h"
#include "tools/explore/ScriptCase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace explore {

struct ExploreOptions;

// A script that leads to a form: the way there, taken again by later runs that start at it,
// or at the screen it was opened from (its lines up to the action that opened it): a
// screen that opened a new form, a list of pages say, is likely to open more.
struct Way {
    std::string form;
    ScriptCase script;
    size_t openedAt = 0;
    // Forms first reached by runs that started on it.
    int finds = 0;
};

// A form a run saw first, with the way there (none when it grew too long to be worth taking
// again) and where in it the action that opened the form began.
struct Reached {
    std::string form;
    std::optional<ScriptCase> wayThere;
    size_t openedAt = 0;
};

// What one run met, kept apart from the exploration's state while its batch plays.
struct RunRecord {
    ScriptCase script;
    RunOutcome outcome;
    uint64_t runSeed = 0;
    std::optional<size_t> wayIndex;
    // The forms it saw that no run before its batch had, in the order seen.
    std::vector<Reached> reached;
    std::set<std::string> used;
    // Played again in trouble: the script so, and what the judgement found.
    std::optional<ScriptCase> troubled;
    Fault troubledFault;
    // Checked against another play of itself: a dialog answered two ways (the run up to the
    // answer), or the run with its second copy; and what the check found.
    std::optional<ScriptCase> checked;
    Fault checkFault;
    // The entries' titles it saw that no run before its batch had (cp1252), the word searches it
    // typed from them, and what it learnt of the quiz's answers.
    std::set<std::string> titles;
    int searches = 0;
    QuizKnowledge quizLearnt;
};

// What the runs before a batch learnt, which its runs read: the forms reached, the controls used,
// the entries' titles seen and the quiz's answers known.
struct Learnt {
    const std::set<std::string>& reached;
    const std::set<std::string>& used;
    const std::set<std::string>& titles;
    const QuizKnowledge& quiz;
};

class RunPlay {
public:
    // The run's choices made, and its program (and second copy) started: on the way (none for
    // the program's own start), on the state the runs before its batch left (what they learnt).
    RunPlay(const ExploreOptions& options, Chooser& chooser, const Way* way, const Learnt& learnt);
    RunPlay(const RunPlay&) = delete;
    RunPlay& operator=(const RunPlay&) = delete;
    ~RunPlay();

    // The run played to its end and checked: what it met (its seed and way left to the caller).
    RunRecord play();

private:
    // What a step of the run leaves: the run going on, its end (checked after), or its input
    // ended early (the run is what it met then, unchecked).
    enum class Step { Next, Ended, InputEnded };

    // A state a step reached, being reached again by the way back (SameScreen.h): the first
    // picture, the way's clicks one by one, each checked to lead where it should, then the
    // second picture, with the pointer resting where it rested for the first.
    struct Comparison {
        enum class Stage { FirstShot, Way, SecondShot };
        int pair = 0;
        std::string form;
        WayBack way;
        std::pair<int, int> rest;
        Stage stage = Stage::FirstShot;
        size_t click = 0;
        // A click of the way landed on another page than it leads to.
        bool elsewhere = false;
    };

    // The figure criterion's steps: the database's home page, its search list, the new search's
    // dialog with its key field alone, the field added, its criterion's editor open, and with a
    // second copy the search's save.
    enum class FigureStage { Home, List, Dialog, Added, Editing, Saving, Done };

    // The next line of the comparison for the screen now offered, and the lines to queue after
    // it; nothing when the comparison is given up (the screen is not the one it should be).
    static std::optional<std::string> comparisonLine(
        Comparison& c, const platform::ScreenOffer& offer, bool settled, std::vector<std::string>& queued);

    // A line to the run; with a second copy, once the first is done with it, the second copy's
    // line for it, after the answers to any box of the second copy's own.
    void send(const std::string& line);
    // The first of the queued lines sent.
    void sendQueued();
    // The line (or lines) for the run's request.
    Step playStep(const Request& request);
    // Whether the input's end, when due, is at this request: the run is then what it met.
    bool endInput(const Request& request);
    // A box the action brought, answered.
    void answerBox(const Request& request);
    // The first screen's fade, then (most runs) one of the main menu's sections.
    void start();
    // The comparison's next line sent; false when it is given up.
    bool compareNext();
    // One action on the screen offered: a comparison begun, a figure criterion's step, a dialog
    // answered by its key, or the chooser's action.
    void act();
    bool startComparison(const platform::ScreenOffer& offer);
    bool typeFigure(const platform::ScreenOffer& offer);
    bool answerByKey(const platform::ScreenOffer& offer);
    bool openTypedRowAgain(const platform::ScreenOffer& offer);
    // The word search typed with words of the pages seen, or a control pressed on its results
    // (WordSearch.h); the quiz played by its answers (QuizPlay.h).
    bool searchWords(const platform::ScreenOffer& offer);
    bool playQuiz(const platform::ScreenOffer& offer);
    // The lines of an action of the explorer's own sent (the first, the others queued), the
    // controls it presses (names on the offer's form) counted as used.
    void sendOwnAction(
        const platform::ScreenOffer& offer, std::vector<std::string> lines, const std::vector<std::string>& pressed);
    // The run's record with what it learnt, at its end.
    RunRecord finished();
    void takeAction(const platform::ScreenOffer& offer);
    // A form seen for the first time keeps the way there, unless it grew too long to be worth
    // taking again.
    void noteOffer(const platform::ScreenOffer& offer);
    // The page on the screen as the explorer sees it.
    void observe(const platform::ScreenOffer& offer);
    // The next line of the figure criterion on the offer, the lines after it queued; nothing when
    // the offer is not the step's (the run goes on exploring; a step that led elsewhere ends it).
    std::optional<std::string> figureLine(const platform::ScreenOffer& offer);

    // After the run: the second copy ended and the two judged, the dialog answered two ways
    // checked, the figure criterion judged, and the run played again in trouble.
    void checkAfter();
    void endSecondCopy();
    void checkAnswer();
    void checkFigures();
    // The run's script played again in the trouble the chooser picks for it, and judged.
    void playInTrouble();

    const ExploreOptions& m_options;
    Chooser& m_chooser;
    const Way* m_way;
    const std::set<std::string>& m_reached;
    const std::set<std::string>& m_titles;
    RunRecord m_record;

    // The run's choices. The lines of the way the run takes: to its form, or (half the runs on
    // it) to the screen that form was opened from.
    size_t m_wayEnd = 0;
    // The signal: a few runs at their start, the others after a number of lines, which a run
    // that ends first never reaches.
    bool m_signalAtStart = false;
    std::optional<size_t> m_signalAfter;
    int m_budget = 0;
    // A run not sent the signal may have its input end after a number of its actions, at the
    // first box, dialog or menu from then on (or, failing one, soon after on any screen).
    std::optional<int> m_inputEndAfter;
    bool m_inTrouble = false;
    bool m_answersTwoWays = false;
    bool m_figuresRun = false;

    std::unique_ptr<ProgramRun> m_run;
    // The second copy on the run's folder; both copies' lines, in the order they were sent.
    std::unique_ptr<ProgramRun> m_second;
    std::vector<std::string> m_bothLines;
    EndingAnswers m_secondAnswers;

    std::vector<std::string> m_queued;
    std::optional<AnsweredTwoWays> m_answered;
    std::string m_answerKey;
    // With a second copy: the press that opened the row last typed in, on its form, and whether
    // the form was left since (SecondCopy.h: both copies' texts on one row, read back).
    struct TypedRow {
        std::string form;
        std::string press;
        bool left = false;
    };
    std::optional<TypedRow> m_typedRow;
    // Where the latest action's lines begin in the run's script.
    size_t m_actionAt = 0;
    size_t m_wayLine = 0;
    int m_actions = 0;
    int m_ending = 0;
    EndingAnswers m_endingAnswers;
    bool m_startDone = false;
    // The state of the page on the screen as the explorer saw it: the page last seen, whether
    // it was opened while the explorer looked (its first page of a run, or of a run on a way,
    // may have opened before the clock's date was set: an agenda on another year), whether only
    // steps were taken on it since it opened (a scroll, a typed text or a key make a state its
    // way back does not keep), and whether the latest action was a step or its opening. An
    // action counts only when it was sent on a settled screen and is one press (and waits): a
    // press sent during a transition, or a key after the press, reaches the page that comes
    // next, which the explorer has not seen yet.
    std::string m_page;
    bool m_pageOpened = false;
    bool m_onlyStepsSince = false;
    bool m_stepped = false;
    // The control the latest step pressed; empty when the latest action opened the page.
    std::string m_step;
    // The latest action was one click on a settled screen: a page that comes after it was opened
    // by it alone.
    bool m_lastActionOnePress = false;
    // An action was sent on a screen not settled since the page was last seen: the page may have
    // changed under a dialog or a menu the explorer saw instead.
    bool m_blind = false;
    FigureStage m_figureStage = FigureStage::Home;
    std::optional<FigureCheck> m_figureCheck;
    std::optional<Comparison> m_comparing;
    int m_pairs = 0;
    std::set<std::string> m_comparedForms;
    // An action held back until the screen settles, and the form it was chosen on.
    std::vector<std::string> m_delayed;
    std::vector<std::string> m_delayedAimed;
    std::string m_delayedOn;
    // Actions taken since the input's end was due, waiting for a box, a dialog or a menu.
    int m_waitedForEnd = 0;
    // A word search was typed, its results not acted on yet.
    bool m_searched = false;
    // The quiz's player, in the share of runs that play it by its answers, and the saved games'
    // codes it knows.
    std::optional<QuizPlayer> m_quiz;
    std::vector<std::string> m_codes;
};

} // namespace explore
