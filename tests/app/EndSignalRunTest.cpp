// The system's request to end a running almanac: SIGTERM (the session ends, `kill`), SIGINT
// (Ctrl+C in its terminal) or SIGHUP (the terminal gone). The program ends without asking, with
// status 0, after saving what a quit saves: the preference changed just before, or the
// appointment just typed in the agenda; a request that comes while the program is still starting,
// before its window layer exists, ends it with status 0 too, with nothing to save. An internal
// error of the program ends it with status 255 after its box, and saves the preferences first too.
// The work of the tour editor left open (a tour made and an entry added, no "OK") is saved at the
// end of the real program signalled while it waits for its next line, under a free name when
// another program saved the name meanwhile.

#include "app/Startup.h"
#include "app/VelarimApp.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/KeyCodes.h"
#include "platform/sys/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/QelcDump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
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

namespace {

// Why: a headless run of a few screens takes seconds even under the sanitizers; one that takes
// this long has hung.
constexpr int runLimitMs = 120000;

// The entries' home, its tours ("Roteiros": "Caminho"), the entry of Caminho's first row (a
// double click), its marks menu's tour editor; there a new tour "Viagem" ("Novo roteiro", its name
// typed) and the entry added to it ("Incluir verbete"), no "OK".
const char* const tourLeftOpen = R"(date 1998-05-05 10:00
wait 1500
click 116 117
wait 1500
click 120 294
wait 500
click 340 157
click 340 157
wait 1500
click 476 28
wait 300
click 510 134
wait 500
click 166 348
wait 300
text "Viagem"
key Enter
wait 300
click 346 349
wait 300
)";

} // namespace

// The real program, fed the script line by line, signalled while the tour editor holds a tour it
// made and did not save: the end saves the tour. When another program saved a tour of that name
// meanwhile, that one stays and the editor's is saved under the next name of its series, which
// standard error names.
TEST(EndSignalRun, TheTourEditorsWorkLeftOpenIsSavedAtTheEnd)
{
    struct Case {
        int signal;
        bool nameTaken;
    };
    for (const Case c : { Case { SIGTERM, false }, Case { SIGHUP, true } }) {
        SCOPED_TRACE(c.signal);
        TempFolder root("velarim-tour-left-open");
        fs::path user = root / "user";
        fs::create_directories(user);
        const fs::path tours = user / "RotPesq.DTT";
        const std::string caminho = "(\"Caminho\" (intlist 2 3))";
        qel::test::qelcArchive(tours, "(table (\"ListaDeRoteiros\" (list \"Caminho\")) " + caminho + ")");
        std::string error;
        auto copy = platform::ChildProcess::start(
            { std::string(QEL_BUILD_DIR) + "/bin/velarim", "--headless", "--disk", std::string(QEL_DISK_ROOT) + "/disk",
                "--script", "-" },
            { { "VELARIM_USER_DIR", user.string() },
                { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
            root.path().string(), (root / "err.txt").string(), error);
        ASSERT_TRUE(copy) << error;
        // Each line once the program asks for it; the last asked for is never given.
        std::istringstream lines(tourLeftOpen);
        std::string asked;
        for (std::string line; std::getline(lines, line);) {
            ASSERT_EQ(copy->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line)
                << fileText(root / "err.txt");
            ASSERT_TRUE(copy->writeLine(line));
        }
        ASSERT_EQ(copy->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line) << fileText(root / "err.txt");
        const std::string other = "(\"Viagem\" (intlist 1))";
        if (c.nameTaken) {
            qel::test::qelcArchive(
                tours, "(table (\"ListaDeRoteiros\" (list \"Caminho\" \"Viagem\")) " + caminho + " " + other + ")");
        }
        ASSERT_EQ(::kill(copy->pid(), c.signal), 0);
        EXPECT_EQ(copy->finish(runLimitMs), 0) << fileText(root / "err.txt");
        const std::string saved = qel::test::qelcDump(tours);
        EXPECT_EQ(qel::test::qelcDumpedEntry(saved, "Caminho"), caminho) << saved;
        const std::string made = c.nameTaken ? "Viagem 1" : "Viagem";
        EXPECT_EQ(qel::test::qelcDumpedEntry(saved, made), "(\"" + made + "\" (intlist 2))") << saved;
        if (c.nameTaken) {
            EXPECT_EQ(qel::test::qelcDumpedEntry(saved, "Viagem"), other) << saved;
            EXPECT_NE(fileText(root / "err.txt").find("salvo como \"Viagem 1\""), std::string::npos)
                << fileText(root / "err.txt");
        }
    }
}
