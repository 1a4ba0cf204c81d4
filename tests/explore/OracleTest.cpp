// How the explorer reads a run's end: each oracle from what the program leaves on its standard
// error and its status, one signature for two runs of one fault (a sanitizer names files by
// the build's folders, which differ between trees). The signal's oracle on real processes that
// stand in for the program; the agenda's date read from the offers of its views.

#include "tools/explore/Explorer.h"
#include "tools/explore/Oracle.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using explore::CalendarClock;
using explore::faultOf;
using explore::RunOutcome;

namespace {

// How a run ended, by its status, whether it hung, and its standard error.
RunOutcome ended(int status, bool hung, const std::string& errors)
{
    RunOutcome outcome;
    outcome.status = status;
    outcome.hung = hung;
    outcome.errors = errors;
    return outcome;
}

// How a run sent SIGTERM ended, with a user file that did not read back, if one did not.
RunOutcome terminated(int status, bool endedInTime, const std::string& unreadable = "")
{
    RunOutcome outcome = ended(status, !endedInTime, "");
    outcome.terminated = true;
    outcome.endedAfterSignal = endedInTime;
    if (!unreadable.empty())
        outcome.unreadableUserFiles.push_back(unreadable);
    return outcome;
}

// How a run whose input ended at a box ended.
RunOutcome inputEnded(int status, const std::string& errors)
{
    RunOutcome outcome = ended(status, false, errors);
    outcome.inputCut = true;
    outcome.cutMoment = "a box (Deseja sair do Velarim 98?)";
    return outcome;
}

// A sound end of a run that saw an agenda open on another month than the clock's.
RunOutcome agendaSeen(const std::string& mismatch, const std::string& view)
{
    RunOutcome outcome;
    outcome.agendaDate = mismatch;
    outcome.agendaView = view;
    return outcome;
}

} // namespace

TEST(ExploreOracle, EachWayARunFailsIsNamed)
{
    struct Case {
        RunOutcome outcome;
        const char* signature;
    } cases[] = {
        { ended(0, false, ""), ": " },
        { ended(0, false, "a note on stderr\n"), ": " },
        { ended(137, true, ""), "hang: no answer within the guard, or still running after its input ended" },
        { ended(255, false, "Bad type for argument 1 of qelCount(collection).\n\n[Exiting abnormally...]\n"),
            "internal error: Bad type for argument 1 of qelCount(collection)." },
        { ended(255, false,
              "O arquivo Media/Atlas.DAT est\xC3\xA1 danificado ou n\xC3\xA3o p\xC3\xB4" "de ser lido\n\n[Exiting abnormally...]\n"),
            "damaged content file: O arquivo Media/Atlas.DAT est\xC3\xA1 danificado ou n\xC3\xA3o p\xC3\xB4" "de ser lido" },
        { ended(134, false, "terminate called after throwing an instance of 'std::out_of_range'\n"),
            "uncaught exception: terminate called after throwing an instance of 'std::out_of_range'" },
        { ended(1, false,
              "==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n"
              "SUMMARY: AddressSanitizer: heap-use-after-free /work/a/build/../app/shell/X.cpp:12 in f()\n"),
            "sanitizer: SUMMARY: AddressSanitizer: heap-use-after-free X.cpp:12 in f()" },
        { ended(0, false, "/work/b/app/atlas/Y.cpp:40:7: runtime error: signed integer overflow\n"),
            "sanitizer: Y.cpp:40:7: runtime error: signed integer overflow" },
        { ended(3, false, "headless run stopped: the program waits for input after the script ended\n"),
            "exit status 3: headless run stopped: the program waits for input after the script ended" },
        // Sent SIGTERM.
        { terminated(0, true), ": " },
        { terminated(143, true), "signal: exit status 143 after SIGTERM" },
        { terminated(0, false), "signal: still running when the grace after SIGTERM ran out" },
        { terminated(0, true, "Agenda.DTT"), "signal: the user file Agenda.DTT does not read back after SIGTERM" },
        // The input ended at a moment of the explorer's choosing: a quit, or a run left waiting.
        { inputEnded(0, ""), ": " },
        { inputEnded(3, "headless run stopped: a message box has no scripted answer: \"Deseja sair?\" (Sim, N\xC3\xA3o)\n"), ": " },
        { inputEnded(134, "headless run stopped: a message box has no scripted answer\nterminate called without an active exception\n"),
            "input ended: the run ends by signal 6 (status 134), not with status 0 or 3" },
        { inputEnded(1, "cannot write\n"), "input ended: the run ends with status 1, not 0 or 3" },
        { inputEnded(137, ""), "input ended: the run ends by signal 9 (status 137), not with status 0 or 3" },
        // One fault whatever the date: the date is what was seen.
        { agendaSeen("the agenda opened on 2038-01-20 (AgenMesForm) shows Dez", "AgenMesForm"),
            "agenda date: a view opened on the clock's day shows another month (AgenMesForm)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(faultOf(c.outcome).signature(), c.signature) << c.outcome.errors;
    EXPECT_EQ(faultOf(agendaSeen("the agenda opened on 2100-02-28 (AgenDiaForm) shows Jan", "AgenDiaForm")).seen,
        "the agenda opened on 2100-02-28 (AgenDiaForm) shows Jan");
    EXPECT_EQ(faultOf(inputEnded(134, "terminate called without an active exception\n")).seen,
        "input ended at a box (Deseja sair do Velarim 98?); terminate called without an active exception");
}

TEST(ExploreOracle, ABoxShowsItsWholeTextAsWritten)
{
    std::string manyLines;
    for (int i = 0; i < 40; ++i)
        manyLines += "A pesquisa n\xE3o encontrou nenhum registro.\n";
    struct Case {
        const char* what;
        std::string text;
        bool whole;
    } cases[] = {
        { "Portuguese as the program writes it", "Aviso! N\xE3o foi poss\xEDvel salvar a agenda.\nA c\xF3pia gravada antes foi mantida.", true },
        { "capitals with a tilde", "N\xC3O H\xC1 MARCAS. A\xC7\xC3O", true },
        { "a path read as cp1252 from UTF-8", "Cannot instantiate movie: /Almanaque A\xC3\xA7\xC3\xA3o/disk/vd0001.avi", false },
        { "more lines than the window", manyLines, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::boxTextTrouble(c.text, 0).empty(), c.whole) << c.what;
    explore::RunOutcome outcome;
    outcome.badBox = explore::boxTextTrouble("A\xC3\xA7\xC3\xA3o", 0);
    EXPECT_EQ(faultOf(outcome).signature(), "message box: a box's text has letters encoded twice: \"A\xC3\x83\xC2\xA7\xC3\x83\xC2\xA3o\"");
}

namespace {

constexpr const char* monthButtons[] = { "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez" };

// An agenda view as it offers itself: every month button but the marked one's (month 1-12), and
// in the month view the day cells from `firstCell`, `days` of them.
platform::ScreenOffer agendaView(const char* form, int markedMonth, int firstCell = 0, int days = 0)
{
    platform::ScreenOffer offer;
    offer.form = form;
    for (int m = 1; m <= 12; ++m)
        if (m != markedMonth)
            offer.areas.push_back({ "Button", monthButtons[m - 1], 56 + (m - 1) * 44, 64, 42, 22 });
    for (int cell = firstCell; cell < firstCell + days; ++cell)
        offer.areas.push_back({ "Bitmap", "Spot" + std::to_string(cell), 41 + (cell - 1) % 7 * 80, 153 + (cell - 1) / 7 * 52, 78, 50 });
    return offer;
}

} // namespace

TEST(ExploreOracle, TheAgendaOpensOnTheClocksMonth)
{
    const CalendarClock day { 2038, 1, 20 };
    struct Case {
        const char* what;
        platform::ScreenOffer offer;
        const char* mismatch;
    } cases[] = {
        // January 2038 begins on a Friday: cells 6 to 36.
        { "the month view of January 2038", agendaView("AgenMesForm", 1, 6, 31), "" },
        { "the day view in January", agendaView("AgenDiaForm", 1), "" },
        { "the week view in January", agendaView("AgenSemanaForm", 1), "" },
        // The clock's seconds wrapped round in 32 bits: 15 December 1901, a Sunday month.
        { "the month view of December 1901", agendaView("AgenMesForm", 12, 1, 31),
            "the agenda opened on 2038-01-20 (AgenMesForm) shows Dez" },
        { "the day view in December", agendaView("AgenDiaForm", 12), "the agenda opened on 2038-01-20 (AgenDiaForm) shows Dez" },
        // January of a year that begins on another weekday (1901, a Tuesday).
        { "January of another year", agendaView("AgenMesForm", 1, 3, 31),
            "the agenda opened on 2038-01-20 (AgenMesForm) shows 31 days from Tuesday, not 31 from Friday" },
        { "no month marked", agendaView("AgenDiaForm", 0), "the agenda opened on 2038-01-20 (AgenDiaForm) marks 0 months" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::agendaDateMismatch(c.offer, day), c.mismatch) << c.what;
    // A view not drawn yet marks no month: it is looked at again.
    EXPECT_FALSE(explore::agendaShowsItsMonth(agendaView("AgenDiaForm", 0)));
    EXPECT_TRUE(explore::agendaShowsItsMonth(agendaView("AgenDiaForm", 9)));
    // February of a century year without a leap day, and of a leap year.
    EXPECT_EQ(explore::agendaDateMismatch(agendaView("AgenMesForm", 2, 2, 28), { 2100, 2, 28 }), "");
    EXPECT_NE(explore::agendaDateMismatch(agendaView("AgenMesForm", 2, 2, 29), { 2100, 2, 28 }), "");
    EXPECT_EQ(explore::agendaDateMismatch(agendaView("AgenMesForm", 2, 3, 29), { 2000, 2, 29 }), "");
}

TEST(ExploreOracle, TheAgendaIsCheckedWhereItOpensOnTheClocksDay)
{
    platform::ScreenOffer mainMenu;
    mainMenu.form = "MainForm";
    mainMenu.areas = { { "Button", "Agenda", 100, 200, 60, 40 }, { "Button", "GoBack", 300, 10, 32, 32 } };
    EXPECT_TRUE(explore::opensAgendaToday(mainMenu, "click 120 210"));
    EXPECT_TRUE(explore::opensAgendaToday(mainMenu, "dblclick 159 239"));
    EXPECT_FALSE(explore::opensAgendaToday(mainMenu, "click 160 210")) << "outside the button";
    EXPECT_FALSE(explore::opensAgendaToday(mainMenu, "click 310 20")) << "the way back opens the day it keeps";
    EXPECT_FALSE(explore::opensAgendaToday(mainMenu, "key Enter"));
    platform::ScreenOffer search = mainMenu;
    search.form = "BuscaDialog";
    EXPECT_FALSE(explore::opensAgendaToday(search, "click 120 210")) << "a found day opens on itself";

    // The date lines, and the day the clock shows as the run's time goes on.
    auto clock = explore::clockOfDateLine("date 2100-02-28");
    ASSERT_TRUE(clock);
    EXPECT_EQ(explore::dateLine(*clock), "date 2100-02-28");
    EXPECT_EQ(clock->minuteOfDay, 12 * 60);
    EXPECT_FALSE(explore::clockOfDateLine("date 2100-02-29")) << "no leap day in 2100";
    EXPECT_FALSE(explore::clockOfDateLine("date 2100-02-28 24:00"));
    EXPECT_FALSE(explore::clockOfDateLine("wait 100"));
    constexpr int64_t hour = 3600 * 1000;
    auto later = explore::clockDayAfter(*clock, 13 * hour + 60000);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->month, 3) << "the next day of 28 February 2100 is 1 March";
    EXPECT_EQ(later->day, 1);
    EXPECT_FALSE(explore::clockDayAfter(*clock, 12 * hour - 60000)) << "a minute before midnight";
    EXPECT_FALSE(explore::clockDayAfter(*clock, 12 * hour + 60000)) << "a minute after midnight";
}

TEST(ExploreOracle, TheSignalsMomentIsKeptInTheScript)
{
    auto script = explore::ScriptCase::parse("# words: Agenda\n# signal: after 2\ndate 2038-01-20\nwait 1500\nclick 1 2\n");
    ASSERT_TRUE(script.signal);
    EXPECT_FALSE(script.signal->atStart);
    EXPECT_EQ(script.lines, (std::vector<std::string> { "date 2038-01-20", "wait 1500" })) << "no line is sent after the signal";
    EXPECT_EQ(script.text(), "# words: Agenda\n# signal: after 2\ndate 2038-01-20\nwait 1500\n");
    auto atStart = explore::ScriptCase::parse("# signal: at start\ndate 1900-01-01\n");
    ASSERT_TRUE(atStart.signal);
    EXPECT_TRUE(atStart.signal->atStart);
    EXPECT_TRUE(atStart.lines.empty());
    EXPECT_EQ(atStart.text(), "# signal: at start\n");
    EXPECT_FALSE(explore::ScriptCase::parse("wait 1\n").signal);
    // A run whose input ends after its lines, without the quit.
    auto inputEnds = explore::ScriptCase::parse("# input: ends\ndate 2038-01-20\n");
    EXPECT_TRUE(inputEnds.inputEnds);
    EXPECT_EQ(inputEnds.text(), "# input: ends\ndate 2038-01-20\n");
    EXPECT_FALSE(explore::ScriptCase::parse("wait 1\n").inputEnds);
}

TEST(ExploreOracle, ARunSentSigtermMustEndAtOnceWithItsFilesWhole)
{
    // Programs that stand in for velarim, each reading its script and answering SIGTERM its way.
    // A run waits for the end no longer than the grace, the guard after it kills what is left.
    TempFolder folder("velarim-explore-signal");
    struct Case {
        const char* what;
        const char* onSignal; // the shell's trap of TERM
        const char* signature;
    } cases[] = {
        { "ends at once", "exit 0", ": " },
        { "ends at once, its files whole", "cp \"$GOOD\" \"$VELARIM_USER_DIR/Agenda.DTT\"; exit 0", ": " },
        { "killed by it", "-", "signal: exit status 143 after SIGTERM" },
        { "leaves it unanswered", "", "signal: still running when the grace after SIGTERM ran out" },
        { "leaves a file cut short", "printf 0QEL > \"$VELARIM_USER_DIR/Agenda.DTT\"; exit 0",
            "signal: the user file Agenda.DTT does not read back after SIGTERM" },
    };
    // A user file as the program writes it: an archive of one value.
    std::ofstream(folder / "agenda.txt") << "(table (\"0\" \"dia\"))\n";
    ASSERT_EQ(std::system(("'" QEL_QELC "' archive '" + (folder / "good.DTT").string() + "' '" + (folder / "agenda.txt").string()
                              + "' >/dev/null 2>&1")
                              .c_str()),
        0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::path program = folder / ("program-" + std::to_string(n++));
        // The script's lines are read in the background, so that the shell takes the signal
        // between two short sleeps.
        std::ofstream(program) << "#!/bin/sh\nGOOD='" << (folder / "good.DTT").string() << "'\ntrap '" << c.onSignal
                               << "' TERM\necho '@ready 0'\ncat >/dev/null &\nwhile :; do sleep 0.02; done\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        explore::ProgramPlace place;
        place.program = program.string();
        place.disk = folder.string();
        place.qelc = QEL_QELC;
        // Why: long enough for a shell to take a signal between its sleeps, short enough that
        // the cases that never end are given up soon.
        place.signalGraceMs = 1000;
        place.replyTimeoutMs = 2000;
        explore::ProgramRun run(place, {});
        ASSERT_EQ(run.next().kind, explore::Request::Kind::Action);
        run.terminate();
        EXPECT_EQ(faultOf(run.finish()).signature(), c.signature);
    }
}
