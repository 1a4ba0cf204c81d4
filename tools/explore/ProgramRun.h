#pragma once

// One run of the velarim program headless, its script fed a line at a time (velarim --script -):
// the explorer reads what the run asks for (its next action, or the answer to a message box),
// asks what the screen offers, and sends lines, which the run keeps as its script. Each run has a
// user folder of its own, so that no run sees another's files.
//
// A run whose clock was set by a date line reads the screen's offer at every action it asks
// for, so that it sees each agenda view the main menu or the section menu opens, and keeps the
// first one that shows another month than the clock's (Oracle.h). A run may be sent SIGTERM:
// it must end within the grace, and its user files are read back with qelc afterwards. It
// checks the text of every message box it is asked to answer (Oracle.h), and compares the two
// pictures of each pair of shots that show one state reached two ways (SameScreen.h).

#include "platform/gfx/Surface.h"
#include "platform/sys/ChildProcess.h"
#include "platform/window/Script.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace explore {

// Where the program is and how long a reply may take on the real clock.
struct ProgramPlace {
    std::string program;
    std::string disk;
    // A guard, not a wait: a run that does not answer within it is taken as hung.
    int replyTimeoutMs = 60000;
    // User files every run starts with (saved quiz games), and the preferences a run that
    // starts with the intro has; empty when there are none (StartingFiles.h).
    std::string savedGames;
    std::string introPreferences;
    // The value compiler that reads a run's user files back after SIGTERM; none read without it.
    std::string qelc;
    // How long a run sent SIGTERM may take to end, on the real clock: a session's logout sends
    // SIGKILL not long after SIGTERM.
    int signalGraceMs = 1000;
};

// A local date and time of the calendar (month 1-12), as a script's date line sets the clock.
struct CalendarClock {
    int year = 0;
    int month = 0;
    int day = 0;
    int minuteOfDay = 12 * 60;
};

// What the run asks for next.
struct Request {
    enum class Kind { Action, Answer, Ended, Hung };
    Kind kind = Kind::Ended;
    uint32_t now = 0; // Action: the run's clock in ms
    uint32_t boxType = 0; // Answer: the message box's type
    std::string boxCaption; // cp1252
    std::string boxText;
};

// How a run ended.
struct RunOutcome {
    int status = 0;
    bool hung = false;
    std::string errors; // its standard error
    // Its standard error, a file under the run's file-size limit too, reached the limit: a line
    // could not be written, which the program's status 1 says.
    bool errorsCut = false;
    // Sent SIGTERM: whether it ended within the grace, and its user files (.DTT, .DAT) that
    // qelc could not read back afterwards.
    bool terminated = false;
    bool endedAfterSignal = false;
    std::vector<std::string> unreadableUserFiles;
    // The first agenda view opened on the clock's day that showed another month, as
    // agendaDateMismatch tells it, and its form; empty when none did.
    std::string agendaDate;
    std::string agendaView;
    // The run's input ended at a moment the explorer chose, without the quit it ends runs with:
    // what was on the screen then (set by the caller, which stopped feeding it).
    bool inputCut = false;
    std::string cutMoment;
    // The first message box whose text was not whole (double-encoded) or did not fit the window,
    // as boxTextTrouble tells it; empty when none.
    std::string badBox;
    // The first pair of pictures of one state that differed (SameScreen.h), and what was seen.
    std::string screenDifference;
    std::string screenSeen;
    // The form of each pair compared.
    std::vector<std::string> formsCompared;
    // The text of every message box the run showed (cp1252), and, when asked, the dumps of its
    // user files that qelc reads (ProgramRun::userFileDumps).
    std::vector<std::string> boxTexts;
    std::map<std::string, std::string> userFileDumps;
    // Played with a user file held (KeptFiles.h): whether it ended while the file was held, and
    // the texts of the boxes it showed once the file was free again.
    bool endedWhileHeld = false;
    std::vector<std::string> boxTextsOnceFree;
    // The picture of the shot that shows what an answer left (answerShotName), with the offer of
    // the screen then; none when the run took no such shot on a settled screen.
    std::optional<platform::gfx::Surface> answerShot;
    platform::ScreenOffer answerOffer;
    // The line watched (watchFigureLine): the offer of the screen before it was sent, and whether
    // the box after it said the search finds nothing (false when the run asked for its next
    // action instead); none when the line was not sent or another box came (FigureCriteria.h).
    std::optional<platform::ScreenOffer> figureOffer;
    std::optional<bool> figureFoundNothing;
};

// The shot a script answered two ways takes after its answer (TwoAnswers.h).
inline constexpr const char* answerShotName = "two-answers";

// How a run is started besides its words.
struct RunConditions {
    // Its shots and boxes' pictures written to a folder of the run's own (needed for a pair of
    // shots to be compared; a box's picture costs a moment).
    bool screens = false;
    // The largest file it may write, in bytes (0: no limit).
    int64_t fileSizeLimit = 0;
    // Another run's user folder, which this run shares (a second copy of the program on it);
    // empty: a folder of its own.
    std::string userFolder;
};

class ProgramRun {
public:
    // Starts the program with the words after its options ("Agenda"), with the intro when
    // `intro` and the place has its preferences; it reads its script from the explorer.
    ProgramRun(const ProgramPlace& place, const std::vector<std::string>& words, bool intro = false,
        const RunConditions& conditions = {});

    bool started() const { return m_child != nullptr; }
    Request next();
    // Waits for the run's next request, which next() then gives: the run is done with the lines
    // sent (a second copy on its folder plays only while this one waits).
    const Request& awaitNext();
    platform::ScreenOffer offer();
    // Sends the line and keeps it in the script.
    void send(const std::string& line);
    const std::vector<std::string>& script() const { return m_script; }
    // Whether the screen has settled since the last line that was not a wait or a shot (longer
    // than a screen's way out and in): a press sent now reaches the screen offered, not the one
    // a transition brings.
    bool settled() const;
    // The run's user folder (VELARIM_USER_DIR).
    std::string userFolder() const;
    // Sends SIGTERM and waits up to the grace for the end; no line is sent after it.
    void terminate();
    // The same in the run's first moments: as soon as the program catches the signal (its first
    // instructions set the handlers; before them the system is still loading its libraries,
    // where no program can answer a signal).
    void terminateAtStart();
    // Ends the input and waits for the end (killed after the guard).
    RunOutcome finish();
    // The run's user files that qelc reads, each with its dump (file name -> dump); asked after
    // the end.
    std::map<std::string, std::string> userFileDumps() const;
    // Each user file the run wrote, with the lines (indices in the script) after which it was
    // written: seen at the run's next request, so the line is the one that saved it.
    const std::map<std::string, std::vector<size_t>>& userFileWrites() const { return m_writes; }
    // The line of the script (its index) that commits a figure criterion, a "key Enter": the offer
    // before it is sent and what the run answers it with are kept (RunOutcome::figureOffer).
    void watchFigureLine(size_t line) { m_figureLine = line; }

private:
    Request readRequest();
    // The agenda views the offer shows, checked against the clock's day (Oracle.h).
    void watchAgenda(const platform::ScreenOffer& offer, uint32_t now);
    // The user files written since the last request, noted in m_writes.
    void noteWrites();
    // A pair's second shot, once the program took it: the two pictures compared.
    void comparePair();
    // The text with the run's folder named "RUN".
    std::string withoutRunFolder(std::string text) const;

    ProgramPlace m_place;
    TempFolder m_folder;
    std::string m_user;
    std::optional<platform::ScreenOffer> m_answerOffer;
    std::optional<Request> m_awaited;
    RunConditions m_conditions;
    std::unique_ptr<platform::ChildProcess> m_child;
    std::vector<std::string> m_script;
    bool m_hung = false;
    std::string m_startError;
    // The offer of the screen since the last line sent, once asked for.
    std::optional<platform::ScreenOffer> m_offer;
    // The run's clock at its latest action; the calendar clock its date line set, and the
    // run's clock then.
    uint32_t m_now = 0;
    std::optional<CalendarClock> m_clockSet;
    uint32_t m_clockSetAt = 0;
    // A press that opens the agenda on the clock's day was sent; the view it opens is not seen yet.
    bool m_agendaOpening = false;
    // The run's clock when the last line other than a wait was sent.
    uint32_t m_lastActionAt = 0;
    std::string m_agendaDate;
    std::string m_agendaView;
    bool m_terminated = false;
    bool m_endedAfterSignal = false;
    std::string m_badBox;
    std::vector<std::string> m_boxTexts;
    // The offers of the screen at each shot of a pair (SameScreen.h), by pair; the pair whose
    // second shot was sent and is not compared yet.
    std::map<int, platform::ScreenOffer> m_firstShots;
    std::map<int, platform::ScreenOffer> m_secondShots;
    std::optional<int> m_pairDue;
    std::string m_screenDifference;
    std::string m_screenSeen;
    std::vector<std::string> m_formsCompared;
    // Each user file's size and time of its last write as last seen, and the lines that wrote it.
    std::map<std::string, std::pair<uintmax_t, int64_t>> m_fileStamps;
    std::map<std::string, std::vector<size_t>> m_writes;
    std::optional<size_t> m_figureLine;
    bool m_figureAwaited = false;
    std::optional<platform::ScreenOffer> m_figureOffer;
    std::optional<bool> m_figureFoundNothing;
};

} // namespace explore
