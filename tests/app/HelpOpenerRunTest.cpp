// The help asked for in a real window (an X server of the test's own, with a window manager that
// closes the window as its close button does) while the desktop's opener takes its time: a
// stand-in opener first on the search path records its start and ends only when the test lets
// it, with the status the test gives. What the program does meanwhile is judged from outside:
// the processes the system lists and the descriptors each holds, the user folder's locks taken
// by this test as another program takes them, and the window's picture against a headless run's
// picture of the same moment.
//
// The watcher of the opener's verdict lives on after the program quit, up to a quarter of a
// minute, and holds nothing of the program's: once the program ended, no process holds a file of
// the user folder and its locks are free. F1 pressed again while the page is being opened starts
// no second opener, while F1 on another screen meanwhile opens that screen's section with an
// opener of its own. The opener, and what it starts, get the signals as the program found them
// at its start. A verdict that no program could show the page, coming while the quit's
// question is up, shows no box and the question's answer ends the run; coming while a word is
// typed into the word search, it takes none of its letters, and its box comes once the dialog
// has closed.

#include "platform/gfx/Png.h"
#include "platform/sys/ChildProcess.h"
#include "tests/support/DisplayWindow.h"
#include "tests/support/FileText.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ProcessFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace helpOpenerRunTest {

namespace fs = std::filesystem;

namespace {

using qel::test::commandOutput;
using qel::test::fileText;
using qel::test::pollUntil;
using qel::test::procText;
using qel::test::processIds;

// Why: a window's start takes up to 9 s with the tests running side by side, and the end's saves
// and leak check up to 6 s under the sanitizers; a run or a picture that takes this long has
// hung.
constexpr int limitMs = 60000;

std::string programPath()
{
    return std::string(QEL_BUILD_DIR) + "/bin/velarim";
}

// Runs the program headless in FOLDER on SCRIPT, its shots and its list of launches in
// FOLDER/shots, with the variables given over the run's own; whether it ended well.
bool playHeadless(const fs::path& folder, const std::string& script,
    const std::vector<std::pair<std::string, std::string>>& variables)
{
    fs::create_directories(folder / "user");
    fs::create_directories(folder / "shots");
    std::ofstream(folder / "input.script") << script;
    std::vector<std::pair<std::string, std::string>> all { { "VELARIM_USER_DIR", (folder / "user").string() },
        { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } };
    all.insert(all.end(), variables.begin(), variables.end());
    std::string error;
    auto child = platform::ChildProcess::start({ programPath(), "--disk", std::string(QEL_DISK_ROOT) + "/disk",
                                                   "--headless", "--script", (folder / "input.script").string(),
                                                   "--screens", (folder / "shots").string() },
        all, folder.string(), (folder / "err.txt").string(), error);
    EXPECT_TRUE(child) << error;
    int status = child ? child->finish(limitMs) : -1;
    EXPECT_EQ(status, 0) << fileText(folder / "err.txt");
    return status == 0;
}

// The headless run's pictures of the moments the window is compared with: the main menu, the word
// search's dialog open ("busca") and with "portugal" typed ("typed"), the main menu again once it
// closed ("back"), the box over it that tells that no program can show the help page ("box-1":
// the run's launches answer so), and the quit's question ("quit"). Made once; empty when the run
// failed.
const fs::path& headlessShots()
{
    static TempFolder folder("velarim-help-opener-shots");
    static const fs::path shots = playHeadless(folder.path(),
                                      "wait 2000\nshot main\nclick 102 452\nwait 1500\nshot busca\ntext \"portugal\"\n"
                                      "wait 1500\nshot typed\nkey Escape\nwait 1000\nshot back\nkey F1\nanswer 1\n"
                                      "wait 500\nclose\nwait 100\nshot quit\nkey Enter\n",
                                      { { "QEL_DESKTOP_OPENS", "no-program" } })
        ? folder / "shots"
        : fs::path();
    return shots;
}

// A headless run that asks for help on the main menu and then on the atlas (its button at
// (524, 118)): the pictures of the atlas ("atlas") and of the quit's question over it
// ("atlas-quit"), and the pages asked for, in launches.txt. Made once; empty when the run failed.
const fs::path& atlasShots()
{
    static TempFolder folder("velarim-help-opener-atlas");
    static const fs::path shots = playHeadless(folder.path(),
                                      "wait 2000\nkey F1\nwait 500\nclick 524 118\nwait 1500\nshot atlas\nkey F1\n"
                                      "wait 500\nclose\nwait 100\nshot atlas-quit\nkey Enter\n",
                                      {})
        ? folder / "shots"
        : fs::path();
    return shots;
}

// The program in its window on a user folder of its own, with the stand-in opener first on its
// search path.
class HelpOpenerRun : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(user());
        fs::create_directories(root / "opener");
        // The opener notes its process and target, and the signals it ignores and those a
        // program it starts ignores (grep, of its own status), then waits until the test gives it
        // a status (half a minute at most, should the test end first) and ends with it.
        const fs::path opener = root / "opener" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\necho \"$$ $1\" >> '" << (root / "opened.txt").string()
                              << "'\ngrep -h SigIgn /proc/$$/status /proc/self/status >> '"
                              << (root / "signals.txt").string() << "'\ni=0\nwhile [ ! -s '" << (root / "status").string()
                              << "' ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\nexit $(cat '"
                              << (root / "status").string() << "' 2>/dev/null || echo 1)\n";
        fs::permissions(opener, fs::perms::owner_all);
    }
    void TearDown() override
    {
        // An opener still waiting ends now, whatever the case did.
        release(1);
    }

    fs::path user() const { return root / "user"; }

    // Starts the program and waits for its window, which then has the keyboard. The program is
    // started by the command BEFORE when one is given, which ends by running its arguments (the
    // program's) in its place.
    void start(const std::vector<std::string>& before = {})
    {
        ASSERT_TRUE(display.ready());
        ASSERT_TRUE(manager.ready());
        ASSERT_FALSE(headlessShots().empty());
        const char* path = std::getenv("PATH");
        std::string error;
        std::vector<std::string> command = before;
        command.insert(command.end(), { programPath(), "--disk", std::string(QEL_DISK_ROOT) + "/disk" });
        child = platform::ChildProcess::start(command,
            { { "VELARIM_USER_DIR", user().string() },
                { "PATH", (root / "opener").string() + ":" + (path ? path : "/usr/bin:/bin") },
                { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
            root.string(), errors().string(), error);
        ASSERT_TRUE(child) << error;
        window = qel::test::shownWindow("Velarim 98", limitMs);
        ASSERT_FALSE(window.empty()) << "the window opens: " << fileText(errors());
        xdotool("windowactivate --sync " + window);
        // The pointer off the window, as in the headless run: over a button it would light it.
        xdotool("mousemove 0 0");
        await("main");
    }

    fs::path errors() const { return root / "err.txt"; }

    void xdotool(const std::string& words) { commandOutput("timeout 10 xdotool " + words); }
    void click(int x, int y)
    {
        xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }

    // Whether the window shows the headless run's picture SHOT (of the run whose shots are in
    // SHOTS).
    bool shows(const std::string& shot, const fs::path& shots = headlessShots())
    {
        std::optional<platform::gfx::Surface> expected = platform::gfx::readPng((shots / (shot + ".png")).string());
        EXPECT_TRUE(expected) << shot;
        return expected && qel::test::showsAsIn(qel::test::windowPicture(window), *expected);
    }
    void await(const std::string& shot, const fs::path& shots = headlessShots())
    {
        ASSERT_TRUE(pollUntil([&] { return shows(shot, shots); }, limitMs)) << shot << ": " << fileText(errors());
    }

    // The openers started so far, by the lines they noted.
    int openersStarted() const
    {
        std::string lines = fileText(root / "opened.txt");
        return int(std::count(lines.begin(), lines.end(), '\n'));
    }
    // The targets the openers started so far were given, a line each.
    std::string targetsOpened() const
    {
        std::istringstream lines(fileText(root / "opened.txt"));
        std::string targets;
        for (std::string line; std::getline(lines, line);)
            targets += line.substr(line.find(' ') + 1) + "\n";
        return targets;
    }
    // The openers running now: processes whose command line runs the stand-in.
    int openersRunning() const
    {
        const std::string script = (root / "opener" / "xdg-open").string();
        int running = 0;
        for (const std::string& pid : processIds())
            if (procText(pid, "cmdline").find(script) != std::string::npos)
                ++running;
        return running;
    }
    // Lets the openers end, with STATUS.
    void release(int status)
    {
        std::ofstream(root / "status.part") << status << "\n";
        std::error_code ignored;
        fs::rename(root / "status.part", root / "status", ignored);
    }
    // The processes of this program's image on this user folder other than the program itself:
    // the watchers of the opener, which the program forked and which tell its verdict.
    int watchersRunning() const
    {
        const std::string image = programPath() + std::string(1, '\0');
        const std::string folder = "VELARIM_USER_DIR=" + user().string() + std::string(1, '\0');
        int running = 0;
        for (const std::string& pid : processIds()) {
            if (pid == std::to_string(child->pid()) || procText(pid, "cmdline").rfind(image, 0) != 0)
                continue;
            if (procText(pid, "environ").find(folder) != std::string::npos)
                ++running;
        }
        return running;
    }
    // Each descriptor of any process that names a file of the user folder: "PID: path".
    std::string heldInTheUserFolder() const
    {
        const std::string folder = fs::weakly_canonical(user()).string() + "/";
        return qel::test::filesHeld([&](const fs::path& file) { return file.string().rfind(folder, 0) == 0; });
    }
    // The user folder's lock files that another program (flock -x, without waiting) cannot take
    // alone now.
    std::string locksTaken() const
    {
        std::string taken;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(user(), error)) {
            if (entry.path().extension() != ".lock")
                continue;
            if (commandOutput("flock -xn " + qel::test::shellQuoted(entry.path().string()) + " echo free") != "free\n")
                taken += entry.path().filename().string() + "\n";
        }
        return taken;
    }

    // F1, and the opener it started.
    void askForHelp()
    {
        int before = openersStarted();
        xdotool("key F1");
        ASSERT_TRUE(pollUntil([&] { return openersStarted() == before + 1; }, limitMs)) << fileText(errors());
    }
    // The window closed through the manager: the quit's question shows (as the headless run's
    // picture SHOT of the run whose shots are in SHOTS).
    void closeWindow(const std::string& shot = "quit", const fs::path& shots = headlessShots())
    {
        ASSERT_TRUE(manager.close(window));
        await(shot, shots);
    }
    // The question answered "Sim": the program ends, and ends well.
    void quit()
    {
        xdotool("key Return");
        EXPECT_EQ(child->finish(limitMs), 0) << fileText(errors());
    }

    TempFolder root { "velarim-help-opener" };
    qel::test::PrivateDisplay display { "1024x768x24", { "xwininfo", "xdotool", "xwd" } };
    qel::test::WindowManager manager;
    std::unique_ptr<platform::ChildProcess> child;
    std::string window;
};

} // namespace

// The program quits while the opener still decides (it gives up only later): once the program
// has ended, no process holds a file of the user folder, and another program takes each of its
// locks alone, as a later start of the program on the folder does.
TEST_F(HelpOpenerRun, OnceTheProgramEndedNothingHoldsTheUserFolder)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(openersRunning(), 1) << "the opener decides still";
    EXPECT_EQ(heldInTheUserFolder(), "");
    EXPECT_EQ(locksTaken(), "");
}

// F1 twice more while the opener decides starts no other opener; once it has taken the page, F1
// opens the page again.
TEST_F(HelpOpenerRun, F1AgainWhileThePageIsBeingOpenedStartsNoSecondOpener)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    xdotool("key F1");
    xdotool("key F1");
    // The keys taken: the window shows the main menu still, and a word typed into the word
    // search's dialog, opened after them, reaches it whole.
    click(102, 452);
    ASSERT_NO_FATAL_FAILURE(await("busca"));
    xdotool("type portugal");
    ASSERT_NO_FATAL_FAILURE(await("typed"));
    xdotool("key Escape");
    ASSERT_NO_FATAL_FAILURE(await("back"));
    EXPECT_EQ(openersRunning(), 1);
    EXPECT_EQ(openersStarted(), 1) << fileText(root / "opened.txt");

    // The page taken (the opener ended well): F1 opens it again.
    release(0);
    ASSERT_TRUE(pollUntil([&] { return openersRunning() == 0 && watchersRunning() == 0; }, limitMs));
    std::filesystem::remove(root / "status");
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    EXPECT_EQ(openersStarted(), 2);
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    ASSERT_NO_FATAL_FAILURE(quit());
}

// F1 on the atlas while the opener still decides on the main menu's page asks for the atlas's
// own section of the page: a second opener gets it, the pages asked for are those a headless run
// of the same steps asks for, and F1 again on the atlas meanwhile starts no third.
TEST_F(HelpOpenerRun, F1OnAnotherScreenWhileThePageIsBeingOpenedAsksForThatScreensSection)
{
    ASSERT_FALSE(atlasShots().empty());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    click(524, 118);
    ASSERT_NO_FATAL_FAILURE(await("atlas", atlasShots()));
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    xdotool("key F1");
    ASSERT_NO_FATAL_FAILURE(closeWindow("atlas-quit", atlasShots()));
    ASSERT_NO_FATAL_FAILURE(quit());
    // Every opener ended, and with it what it noted.
    release(0);
    ASSERT_TRUE(pollUntil([&] { return openersRunning() == 0 && watchersRunning() == 0; }, limitMs));
    std::string asked;
    std::istringstream launches(fileText(atlasShots() / "launches.txt"));
    for (std::string line; std::getline(launches, line);)
        asked += line.substr(std::string("open ").size()) + "\n";
    EXPECT_EQ(targetsOpened(), asked);
}

// The program started with the hang-up signal ignored, as nohup starts it (it catches that
// signal for itself, and ignores others for itself): the opener, and a program the opener
// starts, ignore exactly the signals the program's process ignored as the program started.
TEST_F(HelpOpenerRun, TheOpenerAndWhatItStartsGetTheSignalsAsTheProgramFoundThem)
{
    const fs::path found = root / "start-signals.txt";
    ASSERT_NO_FATAL_FAILURE(start({ "/bin/sh", "-c",
        "trap '' HUP; grep SigIgn /proc/$$/status > " + qel::test::shellQuoted(found.string()) + "; exec \"$@\"",
        "sh" }));
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    ASSERT_TRUE(pollUntil([&] { return std::ranges::count(fileText(root / "signals.txt"), '\n') == 2; }, limitMs));
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    ASSERT_NO_FATAL_FAILURE(quit());
    // The signals ignored, as /proc shows them, but the two the C library keeps for its threads
    // (32 and 33), which no program sees or sets through it: whatever a process's starter left
    // there, the library's own starts may change.
    auto ignored = [](const std::string& lines) {
        std::vector<uint64_t> masks;
        std::istringstream in(lines);
        for (std::string word, hex; in >> word >> hex;)
            masks.push_back(word == "SigIgn:" ? std::stoull(hex, nullptr, 16) & ~uint64_t(0x180000000) : ~uint64_t(0));
        return masks;
    };
    const std::string atStart = fileText(found);
    ASSERT_EQ(atStart.rfind("SigIgn:", 0), 0u) << atStart;
    EXPECT_EQ(ignored(fileText(root / "signals.txt")), ignored(atStart + atStart))
        << "the opener's, then what it started's: " << fileText(root / "signals.txt") << "at the start: " << atStart;
}

// The opener says that no program can show the page while the quit's question is up: no box
// comes over the question, and its "Sim" ends the run.
TEST_F(HelpOpenerRun, NoVerdictBoxOnceTheQuitIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    // The opener's refusal, and the watcher gone once it has told it.
    release(3);
    ASSERT_TRUE(pollUntil([&] { return openersRunning() == 0 && watchersRunning() == 0; }, limitMs));
    // Why a wait for what must not come: the program looks at the verdicts between its waits,
    // which last a tenth of a second while a verdict is awaited; a box would be there well
    // within this.
    EXPECT_FALSE(pollUntil([&] { return !shows("quit"); }, 1500)) << "a box came over the question";
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The opener says that no program can show the page while a word is being typed into the word
// search's dialog: every letter reaches the dialog, and the box that tells it comes once the
// dialog has closed.
TEST_F(HelpOpenerRun, KeysTypedWhileTheVerdictComesAllReachTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForHelp());
    click(102, 452);
    ASSERT_NO_FATAL_FAILURE(await("busca"));
    xdotool("type port");
    release(3);
    ASSERT_TRUE(pollUntil([&] { return openersRunning() == 0 && watchersRunning() == 0; }, limitMs));
    xdotool("type ugal");
    ASSERT_NO_FATAL_FAILURE(await("typed"));
    // The dialog closed: the box comes over the main menu, and its OK takes it away.
    xdotool("key Escape");
    ASSERT_NO_FATAL_FAILURE(await("box-1"));
    xdotool("key Return");
    ASSERT_NO_FATAL_FAILURE(await("back"));
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace helpOpenerRunTest
