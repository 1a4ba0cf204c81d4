// The program with a real window, on an X server of the test's own (Xvfb) (how each way of ending
// a run ends is ExitStatusRunTest's):
// - a damaged content file is told in a box on the screen, in Portuguese, that names the file
//   and the content folder (standard error names them too); the program ends once it is read;
//   a signal to end ends it, and the process that shows the box, while the box shows;
// - the display gone without a signal (the X server ends) is the session's hang-up: the program
//   ends with status 0 after saving what a quit saves (the appointment just typed in the agenda),
//   also when a picture was copied first and the clipboard's own connection meets the loss.

#include "platform/gfx/Png.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FileText.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/DisplayWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace displayRunTest {

namespace fs = std::filesystem;
using qel::test::commandOutput;
using qel::test::pollUntil;
using qel::test::shownWindow;
using qel::test::showsAsIn;
using qel::test::WindowPicture;
using qel::test::windowPicture;

namespace {

using qel::test::fileText;

// A folder of the test's own, with a user folder in it, removed when the test ends.
struct Scratch {
    Scratch()
        : root(fs::temp_directory_path() / ("velarim-display-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(root / "user");
    }
    ~Scratch() { fs::remove_all(root); }
    fs::path user() const { return root / "user"; }
    fs::path root;
};

// The shell's words that run the program on the scratch's user folder: ENVIRONMENT (a command
// such as `env -u DISPLAY`, or nothing) runs it with ARGUMENTS.
std::string programCommand(const Scratch& scratch, const std::string& arguments, const std::string& environment = "")
{
    return "VELARIM_USER_DIR='" + scratch.user().string() + "' LSAN_OPTIONS=suppressions='"
        + std::string(QEL_TEST_DATA) + "/../lsan.supp' " + environment + " '" + std::string(QEL_BUILD_DIR)
        + "/bin/velarim' " + arguments;
}

// The program started in the background, its outputs in files; killed when the test leaves it
// running.
class BackgroundRun {
public:
    // REDIRECTIONS: where its standard input and output go (the shell's words).
    BackgroundRun(const Scratch& scratch, const std::string& arguments, const std::string& redirections = ">/dev/null")
        : m_err(scratch.root / "stderr.txt")
        , m_pidFile(scratch.root / "pid.txt")
        , m_statusFile(scratch.root / "status.txt")
    {
        fs::remove(m_statusFile);
        fs::remove(m_pidFile);
        std::string command = "( " + programCommand(scratch, arguments) + " " + redirections + " 2>'" + m_err.string()
            + "' & echo $! >'" + m_pidFile.string() + "'; wait $!; echo $? >'" + m_statusFile.string() + "' ) &";
        std::system(command.c_str());
        pollUntil([&] { return !fileText(m_pidFile).empty(); }, 10000);
        m_pid = std::atol(fileText(m_pidFile).c_str());
        EXPECT_GT(m_pid, 0) << "the shell names the program's process";
    }
    ~BackgroundRun()
    {
        if (m_pid > 0 && !fs::exists(m_statusFile)) {
            ::kill(pid_t(m_pid), SIGKILL);
            pollUntil([&] { return fs::exists(m_statusFile); }, 5000);
        }
    }
    // Never to process 0: that is the test's whole process group, the test runner with it.
    void signal(int number)
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), number);
    }
    // The exit status once the program has ended, within LIMITMS; nothing while it runs.
    std::optional<int> status(int limitMs)
    {
        if (!pollUntil([&] { return !fileText(m_statusFile).empty(); }, limitMs))
            return std::nullopt;
        return std::atoi(fileText(m_statusFile).c_str());
    }
    std::string errors() const { return fileText(m_err); }
    long pid() const { return m_pid; }

private:
    fs::path m_err;
    fs::path m_pidFile;
    fs::path m_statusFile;
    long m_pid = 0;
};

// Why these bounds: they tell a program that hangs from a slow one, and a passing run never waits
// for them. Under the sanitizers, with 32 tests at once on 8 cores, a start took up to 9 s and an
// end up to 6 s: the end is the rest of the start when the signal comes while the first screen
// still loads, then the saves, then the leak check at exit, which alone took 4 s. A machine
// running the tests with fewer cores takes longer still.
constexpr int startLimitMs = 60000;
constexpr int endLimitMs = 60000;

const std::string disk = std::string(QEL_DISK_ROOT) + "/disk";

} // namespace

// A copy of the disk with one file damaged: Midias.DAT overwritten with other bytes, or
// Atlas.DAT cut short. The copy's settings name no other source disk, so the copy's own files
// are read.
TEST(DisplayRun, ADamagedContentFileIsToldInABoxThatNamesIt)
{
    struct Case {
        const char* file;
        bool cut; // cut to 200 bytes; else overwritten with random bytes
    };
    for (const Case& c : { Case { "Midias.DAT", false }, Case { "Atlas.DAT", true } }) {
        SCOPED_TRACE(c.file);
        // A server for each case, so that a slow first case (a loaded machine, the sanitizers)
        // never leaves the second one a server at the end of its life.
        qel::test::PrivateDisplay display("1024x768x24", { "xwininfo", "xdotool" });
        ASSERT_TRUE(display.ready());
        Scratch scratch;
        fs::path copy = scratch.root / "COPIA";
        fs::create_directories(copy / "Media");
        fs::create_directory_symlink(fs::path(disk) / "cursors", copy / "cursors");
        for (const auto& entry : fs::directory_iterator(fs::path(disk) / "Media"))
            if (entry.path().filename() != c.file)
                fs::create_symlink(entry.path(), copy / "Media" / entry.path().filename());
        std::string original = fileText(fs::path(disk) / "Media" / c.file);
        std::string damaged = original.substr(0, 200);
        if (!c.cut) {
            std::mt19937 random(7);
            for (char& byte : damaged.assign(original.size(), '\0'))
                byte = char(random());
        }
        std::ofstream(copy / "Media" / c.file, std::ios::binary) << damaged;
        std::ofstream(copy / "VL98.ini") << "[QELENVIRONMENT]\nMediaPath=Media\nFullInstall=1\nShowIntro=no\n";

        BackgroundRun run(scratch, "--disk '" + copy.string() + "'");
        std::string box = shownWindow("Velarim 98", startLimitMs);
        ASSERT_FALSE(box.empty()) << "a box shows: " << run.errors();
        std::string said = run.errors();
        EXPECT_NE(said.find(std::string("Media/") + c.file), std::string::npos) << said;
        EXPECT_NE(said.find("est\xC3\xA1 danificado"), std::string::npos) << said;
        EXPECT_NE(said.find("Pasta do disco: " + copy.string()), std::string::npos) << said;
        EXPECT_NE(said.find("Version mismatch -- cannot open archive"), std::string::npos) << said;
        EXPECT_FALSE(run.status(0)) << "the program waits for the box";

        // The box read, the program ends, and says it did not end normally.
        commandOutput("xdotool key --window " + box + " Return");
        std::optional<int> status = run.status(endLimitMs);
        ASSERT_TRUE(status);
        EXPECT_NE(*status, 0);
    }
}

namespace {

// The process's state letter and start time (the 3rd and 22nd fields of its stat line, after the
// name in parentheses); empty when it is gone.
std::string processStat(long pid)
{
    std::string line = fileText("/proc/" + std::to_string(pid) + "/stat");
    size_t name = line.rfind(')');
    if (name == std::string::npos)
        return {};
    std::istringstream fields(line.substr(name + 1));
    std::string state, field, start;
    fields >> state;
    for (int number = 4; number <= 22 && fields >> field; ++number)
        start = field;
    return state + " " + start;
}

// Whether the process that had STAT is gone: ended (reaped or not), or its id another's now.
bool processGone(long pid, const std::string& stat)
{
    std::string now = processStat(pid);
    return now.empty() || now[0] == 'Z' || now[0] == 'X' || now.substr(1) != stat.substr(1);
}

// The processes whose parent is PID.
std::vector<long> childrenOf(long pid)
{
    std::vector<long> children;
    std::istringstream ids(commandOutput("pgrep -P " + std::to_string(pid)));
    for (long id; ids >> id;)
        children.push_back(id);
    return children;
}

} // namespace

// The system's box that tells a damaged file shows before the window, from a process of its own
// that the window library forks and waits for. A signal to end, to the program or to that
// process, ends both, with the status of a damaged file.
TEST(DisplayRun, ASignalToEndEndsTheProgramAndItsBoxWhileTheDamageBoxShows)
{
    struct Case {
        int signal;
        bool toTheBox; // sent to the box's process instead of the program's
    };
    for (const Case& c :
        { Case { SIGTERM, false }, Case { SIGINT, false }, Case { SIGHUP, false }, Case { SIGTERM, true } }) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.toTheBox ? " to the box" : ""));
        qel::test::PrivateDisplay display("1024x768x24", { "xwininfo", "pgrep" });
        ASSERT_TRUE(display.ready());
        Scratch scratch;
        // The disk with an empty arrow cursor, which is read once the window layer runs.
        fs::path copy = scratch.root / "COPIA";
        fs::create_directories(copy / "cursors");
        fs::create_directory_symlink(fs::path(disk) / "Media", copy / "Media");
        for (const auto& entry : fs::directory_iterator(fs::path(disk) / "cursors"))
            if (entry.path().filename() != "102.cur")
                fs::create_symlink(entry.path(), copy / "cursors" / entry.path().filename());
        std::ofstream(copy / "cursors" / "102.cur").flush();
        std::ofstream(copy / "VL98.ini") << "[QELENVIRONMENT]\nMediaPath=Media\nFullInstall=1\nShowIntro=no\n";

        BackgroundRun run(scratch, "--disk '" + copy.string() + "'");
        ASSERT_FALSE(shownWindow("Velarim 98", startLimitMs).empty()) << "the box shows: " << run.errors();
        std::vector<long> children;
        ASSERT_TRUE(pollUntil([&] { return !(children = childrenOf(run.pid())).empty(); }, startLimitMs));
        ASSERT_EQ(children.size(), 1u);
        long box = children[0];
        std::string boxStat = processStat(box);
        EXPECT_NE(run.errors().find("cursors/102.cur"), std::string::npos) << run.errors();

        ::kill(pid_t(c.toTheBox ? box : run.pid()), c.signal);
        EXPECT_EQ(run.status(endLimitMs), 255) << run.errors();
        EXPECT_TRUE(pollUntil([&] { return processGone(box, boxStat); }, endLimitMs)) << "the box's process is gone";
    }
}

// A walk through the program's screens in its window, each step first awaited in the picture the
// window shows, then acted on: a click, a move of the pointer, or text typed and committed.
struct Step {
    const char* shot; // the picture of the step's screen, from a headless run of the same walk
    int x = -1, y = -1; // where the pointer goes (none at the last step)
    // Type: text typed and committed with Enter; Keys: text typed alone.
    enum Act { Click, Move, Type, DoubleClick, Keys } act = Click;
    const char* typed = nullptr;
};

// The pictures of the walk, from a headless run of SCRIPT (which ends by closing the program) with
// ARGUMENTS, into the scratch's "shots" folder; the user files it wrote are removed.
void takeShots(const Scratch& scratch, const std::string& script, const std::string& arguments)
{
    std::ofstream(scratch.root / "steps.script") << script;
    fs::create_directories(scratch.root / "shots");
    std::string headless = programCommand(scratch,
        "--headless --disk '" + disk + "' --script '" + (scratch.root / "steps.script").string() + "' --screens '"
            + (scratch.root / "shots").string() + "' " + arguments + " >/dev/null 2>&1");
    ASSERT_EQ(std::system(headless.c_str()), 0);
    for (const auto& entry : fs::directory_iterator(scratch.user()))
        fs::remove(entry.path());
}

// Follows the steps in WINDOW, each click landing on the screen it was meant for.
void walk(const Scratch& scratch, const std::string& window, const std::vector<Step>& steps, BackgroundRun& run)
{
    // The pointer starts off the window, as in the headless run: over it, it would light what it rests on.
    commandOutput("timeout 10 xdotool mousemove 0 0");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shot);
        std::optional<platform::gfx::Surface> expected
            = platform::gfx::readPng((scratch.root / "shots" / (std::string(step.shot) + ".png")).string());
        ASSERT_TRUE(expected);
        ASSERT_TRUE(pollUntil([&] { return showsAsIn(windowPicture(window), *expected); }, startLimitMs))
            << run.errors();
        // The server's own input (its test extension), as a user's, to the window under the pointer.
        // Why 80 ms between the clicks of a double click: well within the double-click time.
        if (step.x >= 0)
            commandOutput("timeout 10 xdotool mousemove --window " + window + " " + std::to_string(step.x) + " "
                + std::to_string(step.y)
                + (step.act == Step::Move              ? ""
                        : step.act == Step::DoubleClick ? " click --repeat 2 --delay 80 1"
                                                        : " click 1"));
        if (step.act == Step::Type || step.act == Step::Keys)
            commandOutput("timeout 10 xdotool type " + qel::test::shellQuoted(step.typed)
                + (step.act == Step::Type ? " && timeout 10 xdotool key Return" : ""));
    }
}

// The display gone under a running agenda: an appointment typed and committed with Enter, then
// the X server ended. No signal comes: the loss of the connection is the session's hang-up, and
// the appointment is saved. The window is followed step by step against the pictures of the
// same steps played headless, so each click lands on the screen it was meant for.
TEST(DisplayRun, TheDisplayGoneEndsTheProgramAsAHangUpDoes)
{
    Scratch scratch;
    // The agenda alone: the month, then its day view, where an appointment is typed at 09:00 and
    // committed.
    ASSERT_NO_FATAL_FAILURE(takeShots(scratch,
        "wait 1500\nshot mes\nclick 336 104\nwait 1500\nshot dia\nclick 400 237\nwait 300\ntext \"Dentista\"\n"
        "key Enter\nwait 300\nshot lembrete\nclose\n",
        "Agenda"));

    std::optional<qel::test::PrivateDisplay> display;
    display.emplace("1024x768x24", std::initializer_list<const char*> { "xwininfo", "xdotool", "xwd" });
    ASSERT_TRUE(display->ready());
    BackgroundRun run(scratch, "--disk '" + disk + "' Agenda");
    std::string window = shownWindow("Velarim 98", startLimitMs);
    ASSERT_FALSE(window.empty()) << "the window opens: " << run.errors();
    ASSERT_NO_FATAL_FAILURE(walk(
        scratch, window, { { "mes", 336, 104 }, { "dia", 400, 237, Step::Type, "Dentista" }, { "lembrete" } }, run));

    // The X server ends.
    display.reset();
    EXPECT_EQ(run.status(endLimitMs), 0) << run.errors();
    EXPECT_NE(run.errors().find("the connection to the display is gone"), std::string::npos) << run.errors();
    EXPECT_NE(fileText(scratch.user() / "Agenda.DTT").find("Dentista"), std::string::npos);
}

// The display gone after a picture was copied: the clipboard's own connection to the server meets
// the loss too, on its own thread, perhaps before the window's. The program still ends as a quit
// does, with status 0 and the preferences saved.
TEST(DisplayRun, TheDisplayGoneAfterAPictureWasCopiedEndsTheProgramAsAHangUpDoes)
{
    Scratch scratch;
    // The atlas from the first screen, its "Mundo" menu, "Continentes" and then "Europa", whose
    // map "Copiar" puts on the clipboard.
    ASSERT_NO_FATAL_FAILURE(takeShots(scratch,
        "wait 1500\nshot inicio\nclick 524 118\nwait 1500\nshot atlas\nclick 300 460\nwait 500\nshot menu\n"
        "move 380 344\nwait 800\nshot escolha\nclick 200 178\nwait 1500\nshot europa\nclose\nwait 100\nkey Enter\n",
        ""));

    std::optional<qel::test::PrivateDisplay> display;
    display.emplace("1024x768x24", std::initializer_list<const char*> { "xwininfo", "xdotool", "xwd", "xclip" });
    ASSERT_TRUE(display->ready());
    BackgroundRun run(scratch, "--disk '" + disk + "'");
    std::string window = shownWindow("Velarim 98", startLimitMs);
    ASSERT_FALSE(window.empty()) << "the window opens: " << run.errors();
    ASSERT_NO_FATAL_FAILURE(walk(scratch, window,
        { { "inicio", 524, 118 }, { "atlas", 300, 460 }, { "menu", 380, 344, Step::Move }, { "escolha", 200, 178 },
            { "europa", 67, 460 } },
        run));
    EXPECT_TRUE(pollUntil(
        [] {
            return commandOutput("timeout 10 xclip -selection clipboard -t TARGETS -o").find("image/png")
                != std::string::npos;
        },
        startLimitMs))
        << "the map is on the clipboard: " << run.errors();
    EXPECT_FALSE(fs::exists(scratch.user() / "PREFS.DAT")) << "the preferences are saved by the quit";

    // The X server ends.
    display.reset();
    EXPECT_EQ(run.status(endLimitMs), 0) << run.errors();
    EXPECT_NE(run.errors().find("the connection to the display is gone"), std::string::npos) << run.errors();
    EXPECT_TRUE(fs::exists(scratch.user() / "PREFS.DAT"));
}

namespace {

// A copy of the disk whose settings and globals differ: VL98.ini written anew (the intro on or
// off), and the screens' fades lasting FADEMS (up to 32767: the globals' "FadeTime", a 16-bit
// number in the encoding, changed in place).
fs::path diskCopy(const Scratch& scratch, const std::string& name, bool intro, int fadeMs)
{
    fs::path copy = scratch.root / name;
    fs::create_directories(copy / "Media");
    for (const auto& entry : fs::directory_iterator(disk))
        if (entry.is_directory() && entry.path().filename() != "Media")
            fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(disk) / "Media"))
        if (entry.path().filename() != "global.etn")
            fs::create_symlink(entry.path(), copy / "Media" / entry.path().filename());
    std::string globals = fileText(fs::path(disk) / "Media" / "global.etn");
    // The key, then the tag of a 16-bit number (0x21) and its two bytes, low first.
    size_t at = globals.find("FadeTime\x21");
    EXPECT_NE(at, std::string::npos) << "the globals hold the fades' time";
    if (at != std::string::npos) {
        globals[at + 9] = char(fadeMs & 0xFF);
        globals[at + 10] = char((fadeMs >> 8) & 0xFF);
    }
    std::ofstream(copy / "Media" / "global.etn", std::ios::binary) << globals;
    std::ofstream(copy / "VL98.ini") << "[QELENVIRONMENT]\nMediaPath=Media\nFullInstall=1\nShowIntro="
                                     << (intro ? "yes" : "no") << "\n";
    return copy;
}

// Whether two pictures of the window differ in the area.
bool differIn(const WindowPicture& a, const WindowPicture& b, int left, int top, int right, int bottom)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return false;
    for (int y = top; y < std::min(bottom, a.height); ++y)
        for (int x = left; x < std::min(right, a.width); ++x)
            if (a.pixels[size_t(y) * size_t(a.width) + size_t(x)] != b.pixels[size_t(y) * size_t(a.width) + size_t(x)])
                return true;
    return false;
}

} // namespace

// SIGTERM at each kind of modal moment of the program in its window: a message box drawn over a
// dialog (the database's criterion that finds nothing, raised while the click that raised it still
// follows the pressed button in the list under it), the quit dialog, the new search dialog, a cell
// editor open in it, a value list open under a criterion, a menu open, a screen fading out, and the
// intro's movie playing. Each time the program ends within the bound, with status 0, after the
// quit's saves (the preferences written). The box is drawn in the window, as every box is while
// the window shows: its picture is the headless run's. One X server serves the whole table.
TEST(DisplayRun, ASignalToEndEndsTheProgramAtEveryModalMoment)
{
    Scratch scratch;
    // The walks' pictures, from headless runs of the same steps (each script ends the run).
    const std::string database = "wait 1500\nshot inicio\nclick 116 224\nwait 1500\nshot bdados\nclick 180 175\n"
                                 "wait 1500\nshot pesquisas\nclick 386 365\nwait 1500\nshot nova\n"
                                 "dblclick 130 192\nwait 300\nshot campo1\ndblclick 130 294\nwait 300\nshot campo2\n"
                                 "dblclick 130 311\nwait 300\nshot campo3\ndblclick 130 226\nwait 300\nshot campo4\n"
                                 "click 490 200\nwait 300\nshot editor\ntext \"> 100000000\"\nkey Enter\nwait 300\n"
                                 "shot numero\nclick 490 240\nwait 300\nshot valores\ntext \"u\"\nwait 300\n"
                                 "shot lista\nclick 490 180\nanswer 1\nwait 300\nclick 522 420\nwait 1500\n"
                                 "close\nwait 100\nkey Enter\n";
    ASSERT_NO_FATAL_FAILURE(takeShots(scratch, database, ""));
    // The box's picture, kept under a name of its own.
    fs::rename(scratch.root / "shots" / "box-1.png", scratch.root / "shots" / "nula.png");
    const std::string mainMenu = "wait 1500\nclick 412 452\nwait 300\nshot menu\nclick 100 30\nwait 300\n"
                                 "click 536 452\nwait 300\nshot sair\nkey Enter\n";
    ASSERT_NO_FATAL_FAILURE(takeShots(scratch, mainMenu, ""));

    std::optional<qel::test::PrivateDisplay> display;
    display.emplace("1024x768x24", std::initializer_list<const char*> { "xwininfo", "xdotool", "xwd" });
    ASSERT_TRUE(display->ready());
    // Why 20 s: the program keeps its promise within a second; under the sanitizers, with the
    // tests running side by side, the quit's saves and the leak check at exit alone took up to 6
    // s (see the bounds above). A moment that does not take the signal runs on far longer: the
    // fade below lasts 20 s each way, the others wait for the user for ever.
    constexpr int signalLimitMs = 20000;
    const Step toNova[] = { { "inicio", 116, 224 }, { "bdados", 180, 175 }, { "pesquisas", 386, 365 } };
    const Step toCampos[] = { { "nova", 130, 192, Step::DoubleClick }, { "campo1", 130, 294, Step::DoubleClick },
        { "campo2", 130, 311, Step::DoubleClick }, { "campo3", 130, 226, Step::DoubleClick } };
    struct Moment {
        const char* name;
        std::vector<Step> steps; // the last one's picture is the moment's
        // Instead of the steps: a disk of its own, and the moment awaited by its picture changing.
        const char* copy = nullptr;
    };
    auto concat = [](std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    std::vector<Step> nova(std::begin(toNova), std::end(toNova));
    std::vector<Step> campos(std::begin(toCampos), std::end(toCampos));
    const Moment moments[] = {
        { "the criterion box", concat({ nova, campos,
                                   { { "campo4", 490, 200, Step::Type, "> 100000000" }, { "numero", 490, 240 },
                                       { "valores", -1, -1, Step::Keys, "u" }, { "lista", 490, 180 },
                                       { "nula" } } }) },
        { "the quit dialog", { { "inicio", 536, 452 }, { "sair" } } },
        { "the new search dialog", concat({ nova, { { "nova" } } }) },
        { "a cell editor", concat({ nova, campos, { { "campo4", 490, 200 }, { "editor" } } }) },
        { "a value list", concat({ nova, campos,
                              { { "campo4", 490, 200, Step::Type, "> 100000000" }, { "numero", 490, 240 },
                                  { "valores", -1, -1, Step::Keys, "u" }, { "lista" } } }) },
        { "a menu", { { "inicio", 412, 452 }, { "menu" } } },
        { "a fade", {}, "fade" },
        { "a movie", {}, "intro" },
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        fs::remove_all(scratch.user());
        fs::create_directories(scratch.user());
        std::string diskArg = disk;
        if (moment.copy)
            diskArg = diskCopy(scratch, moment.copy, std::string(moment.copy) == "intro", std::string(moment.copy) == "intro" ? 150 : 20000).string();
        BackgroundRun run(scratch, "--disk " + qel::test::shellQuoted(diskArg));
        std::string window = shownWindow("Velarim 98", startLimitMs);
        ASSERT_FALSE(window.empty()) << "the window opens: " << run.errors();
        if (!moment.copy) {
            ASSERT_NO_FATAL_FAILURE(walk(scratch, window, moment.steps, run));
        } else if (std::string(moment.copy) == "fade") {
            // The first screen, then "Banco de Dados": the screen fades out for 20 s.
            ASSERT_NO_FATAL_FAILURE(walk(scratch, window, { { "inicio", 116, 224 } }, run));
            std::optional<platform::gfx::Surface> first
                = platform::gfx::readPng((scratch.root / "shots" / "inicio.png").string());
            ASSERT_TRUE(first);
            ASSERT_TRUE(pollUntil([&] { return !showsAsIn(windowPicture(window), *first); }, startLimitMs))
                << "the fade starts: " << run.errors();
        } else {
            // The intro's movie plays in the middle of the screen: two pictures apart there.
            WindowPicture before = windowPicture(window);
            ASSERT_TRUE(pollUntil(
                [&] {
                    WindowPicture now = windowPicture(window);
                    bool moved = differIn(before, now, 160, 120, 480, 360);
                    before = std::move(now);
                    return moved;
                },
                startLimitMs))
                << "the movie plays: " << run.errors();
        }
        auto signalled = std::chrono::steady_clock::now();
        run.signal(SIGTERM);
        EXPECT_EQ(run.status(signalLimitMs), 0) << run.errors();
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::milliseconds(signalLimitMs));
        EXPECT_TRUE(fs::exists(scratch.user() / "PREFS.DAT")) << "the quit's saves";
    }
}

} // namespace displayRunTest
