// The system's request to end a running almanac: SIGTERM (the session ends, `kill`), SIGINT
// (Ctrl+C in its terminal) or SIGHUP (the terminal gone). The program ends without asking, with
// status 0, after saving what a quit saves: the preference changed just before, or the
// appointment just typed in the agenda; a request that comes while the program is still starting,
// before its window layer exists, ends it with status 0 too, with nothing to save. An internal
// error of the program ends it with status 255 after its box, and saves the preferences first too.

#include "app/Startup.h"
#include "app/VelarimApp.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/KeyCodes.h"
#include "tests/support/FileText.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

int signalToSend = 0;

// The almanac whose F12 sends the signal to its own process, as the system would, at a known
// moment of the script; with no signal to send, F12 is a fault of the program (a list's count
// asked of nothing).
class SignalledApp : public VelarimApp {
public:
    using VelarimApp::VelarimApp;
    void onKey(int32_t keyCode, int32_t modifiers) override
    {
        if (keyCode == qelSpecialKey(0x0C)) {
            if (signalToSend)
                std::raise(signalToSend);
            else
                (void)qelCount(qelNil);
            return;
        }
        VelarimApp::onKey(keyCode, modifiers);
    }
};

void createSignalled(const qelValue& commandLine)
{
    velarimRunApplication(new SignalledApp(commandLine));
}

using qel::test::fileText;

// The help menu's "Preferências": "Vídeos em tela cheia" ticked, then OK.
const char* const preferenceChanged = R"(wait 1500
click 412 452
wait 300
click 440 388
wait 300
click 200 192
wait 100
click 240 344
wait 300
key F12
)";

// In PREFS.DAT the key "FullScreenVideo" (a short string) with the boolean true.
const std::string fullScreenVideo = std::string("\x22\x0F") + "FullScreenVideo" + "\x1E";

// The agenda alone, its day view: an appointment typed at 09:00.
const char* const appointmentTyped = R"(date 1998-05-05 10:00
wait 1500
click 336 104
wait 1500
click 400 237
text "Dentista"
key Enter
wait 100
key F12
)";

} // namespace

TEST(EndSignalRun, TheProgramEndsWithoutAskingAndSavesWhatAQuitSaves)
{
    struct Case {
        int signal;
        const char* script;
        std::vector<std::string> words;
        const char* file;
        std::string saved;
    };
    const Case cases[] = {
        { SIGTERM, preferenceChanged, {}, "PREFS.DAT", fullScreenVideo },
        { SIGINT, preferenceChanged, {}, "PREFS.DAT", fullScreenVideo },
        { SIGHUP, appointmentTyped, { "Agenda" }, "Agenda.DTT", "Dentista" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        signalToSend = c.signal;
        HeadlessRun run;
        // A question left on the screen would stop the run: the script answers none.
        EXPECT_EQ(run.play(c.script, createSignalled, c.words), 0);
        EXPECT_NE(fileText(run.root / "user" / c.file).find(c.saved), std::string::npos) << c.file;
    }
}

TEST(EndSignalRun, AnInternalErrorEndsWith255AfterSavingWhatAQuitSaves)
{
    signalToSend = 0;
    HeadlessRun run;
    // The error's box is taken by "answer 1"; the run never comes back.
    std::string script = preferenceChanged;
    script += "answer 1\n";
    EXPECT_EXIT(run.play(script, createSignalled), testing::ExitedWithCode(255),
        "Bad type for argument 1 of qelCount\\(collection\\)\\..*\\[Exiting abnormally");
    EXPECT_NE(fileText(run.root / "user" / "PREFS.DAT").find(fullScreenVideo), std::string::npos);
}

namespace {

// The program's hooks, one of which sends SIGTERM to the program's own process the first time the
// start-up asks it: the short name (asked while the options and the content folder are read) or
// the title (asked as the framework's entry starts, before the window layer is made).
const char* raisingHook = "";

qelValue shortNameThatSignals()
{
    static bool sent = false;
    if (std::string(raisingHook) == "short name" && !std::exchange(sent, true))
        std::raise(SIGTERM);
    return velarimHooks().appShortName();
}

qelValue titleThatSignals()
{
    static bool sent = false;
    if (std::string(raisingHook) == "title" && !std::exchange(sent, true))
        std::raise(SIGTERM);
    return velarimHooks().appTitle();
}

// The whole start-up, as the program's main runs it, headless on the almanac's disk; the process
// ends with its status.
[[noreturn]] void startAndExit(const HeadlessRun& run)
{
    qelAppHooks hooks = velarimHooks();
    hooks.appShortName = shortNameThatSignals;
    hooks.appTitle = titleThatSignals;
    std::vector<std::string> args { "velarim", "--headless", "--disk", std::string(QEL_DISK_ROOT) + "/disk", "--script",
        (run.root / "input.script").string(), "Agenda" };
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    std::exit(velarimStart(int(argv.size()), argv.data(), hooks, velarimContent::Found));
}

} // namespace

TEST(EndSignalRun, ASignalWhileTheProgramStartsEndsItWithStatus0)
{
    for (const char* hook : { "short name", "title" }) {
        SCOPED_TRACE(hook);
        raisingHook = hook;
        HeadlessRun run;
        std::ofstream(run.root / "input.script") << appointmentTyped;
        EXPECT_EXIT(startAndExit(run), testing::ExitedWithCode(0), "");
        EXPECT_FALSE(fs::exists(run.root / "user" / "Agenda.DTT")) << "the application did not run";
    }
}
