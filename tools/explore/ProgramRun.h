#pragma once

// One run of the velarim program headless, its script fed a line at a time (velarim --script -):
// the explorer reads what the run asks for (its next action, or the answer to a message box),
// asks what the screen offers, and sends lines, which the run keeps as its script. Each run has a
// user folder of its own, so that no run sees another's files.

#include "platform/sys/ChildProcess.h"
#include "platform/window/Script.h"
#include "tests/support/TempFolder.h"

#include <memory>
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
};

class ProgramRun {
public:
    // Starts the program with the words after its options ("Agenda"), with the intro when
    // `intro` and the place has its preferences; it reads its script from the explorer.
    ProgramRun(const ProgramPlace& place, const std::vector<std::string>& words, bool intro = false);

    bool started() const { return m_child != nullptr; }
    Request next();
    platform::ScreenOffer offer();
    // Sends the line and keeps it in the script.
    void send(const std::string& line);
    const std::vector<std::string>& script() const { return m_script; }
    // Ends the input and waits for the end (killed after the guard).
    RunOutcome finish();

private:
    ProgramPlace m_place;
    TempFolder m_folder;
    std::unique_ptr<platform::ChildProcess> m_child;
    std::vector<std::string> m_script;
    bool m_hung = false;
    std::string m_startError;
};

} // namespace explore
