// What the reader typed reaches the file, or the reader is told it did not: real processes of the
// program, each typing an appointment in the agenda and leaving the screen, which saves it, while
// the save is refused or fails (another program holds Agenda.DTT and lets it go, or holds it all
// through; the file-size limit; a full file system), then ending in each way a run ends: another
// screen left, Sair, the window's close, the agenda alone closed, SIGTERM, the display gone.
//
// Each case asserts what the file holds (the appointment, or the earlier file whole) and what the
// reader was told: the box of the refused save, then, when the file is still refused at the end,
// a box that names what will not be saved and offers to try again (answered: quit without it), or
// at a signal or the display's loss a line on standard error. The window's cases run in a real
// window (Xvfb) and walk the pictures of a headless twin of the same case, on the same user
// folder: each screen and each box they show is the twin's, whose boxes' texts the case asserts.

#include "platform/gfx/Png.h"
#include "platform/sys/ChildProcess.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/DisplayWindow.h"
#include "tests/support/FileText.h"
#include "tests/support/HeldFile.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/QelcDump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace refusedSaveRun {

namespace fs = std::filesystem;

namespace {

using qel::test::commandOutput;
using qel::test::fileText;
using qel::test::qelcDump;
using qel::test::shellQuoted;

// Why: a headless run of a few screens takes seconds even under the sanitizers, and a window's
// start up to 9 s with the tests running side by side; a run that takes this long has hung.
constexpr int runLimitMs = 120000;
// Why: a picture the window takes this long to show (its start under the sanitizers, a save
// waiting 5 s for a held file) is one it will never show.
constexpr int pictureLimitMs = 60000;

enum class Ending { ScreenLeft, Sair, WindowClose, AloneClosed, Terminated, DisplayGone };
enum class Trouble { HeldThenFreed, HeldThroughout, SizeLimit, FullDisk };

const char* nameOf(Ending ending)
{
    const char* names[] = { "another screen left", "Sair", "the window's close", "the agenda alone closed", "SIGTERM",
        "the display gone" };
    return names[int(ending)];
}

const char* nameOf(Trouble trouble)
{
    const char* names[] = { "held, then freed", "held throughout", "the file-size limit", "a full file system" };
    return names[int(trouble)];
}

bool inWindow(Ending ending)
{
    return ending == Ending::WindowClose || ending == Ending::AloneClosed || ending == Ending::DisplayGone;
}

// The agenda alone for its own close and for the display gone (as a desk diary left open); the
// whole almanac otherwise.
bool agendaAlone(Ending ending)
{
    return ending == Ending::AloneClosed || ending == Ending::DisplayGone;
}

// What a case plays: script lines, and the moments the test acts at: "@trouble" (another program
// takes the file, or the file system fills up), "@free" (the file is let go), "@check" (the file
// looked at while the program runs) and "@end" (SIGTERM, or the display gone).
std::vector<std::string> flowOf(Ending ending)
{
    // The day view, PENDENTE typed at 09:30, then the screen left: the save is refused (its box
    // is answered), and the appointment waits.
    std::vector<std::string> lines { "wait 1500", agendaAlone(ending) ? "click 336 104" : "click 116 330", "wait 1500",
        "click 400 257", "text \"PENDENTE\"", "key Enter", "wait 100", "@trouble",
        agendaAlone(ending) ? "click 412 104" : "click 356 28", "wait 1500", "@free" };
    std::vector<std::string> end;
    switch (ending) {
    case Ending::ScreenLeft:
        // The database, then the main menu again; the run then quits.
        end = { "click 116 224", "wait 1500", "click 356 28", "wait 1500", "@check", "close", "wait 300", "key Enter" };
        break;
    case Ending::Sair:
        end = { "click 536 452", "wait 300", "key Enter" };
        break;
    case Ending::WindowClose:
        end = { "close", "wait 300", "key Enter" };
        break;
    case Ending::AloneClosed:
        end = { "close" };
        break;
    case Ending::Terminated:
    case Ending::DisplayGone:
        end = { "@end" };
        break;
    }
    lines.insert(lines.end(), end.begin(), end.end());
    return lines;
}

// The agenda every run starts from: ANTIGO at 09:00 on 1 January, and forty other days of long
// texts, so that the file is larger than anything else a run writes under the file-size limit
// (its standard error, the twin's pictures), and the next save is larger still.
std::string seedNotation()
{
    auto day = [](int key, const std::string& text) {
        std::string rows;
        for (int hour = 7; hour <= 23; ++hour)
            for (const char* minutes : { ":00", ":30" }) {
                std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + minutes;
                rows += "(list \"" + time + "\" \"" + (time == "09:00" || key != 0 ? text : "") + "\") ";
            }
        return "(\"" + std::to_string(key) + "\" (table (\"Compromissos\" (list " + rows
            + ")) (\"Lembretes\" (list \"   \"))))";
    };
    std::string table = "(table " + day(0, "ANTIGO");
    for (int key = 100; key < 140; ++key)
        table += " " + day(key, std::string(300, 'x'));
    return table + ")";
}


bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A moment of a headless run: a picture taken before the next action or moment of the flow (the
// action's line, or the moment), or a box with its text and the answer given.
struct Event {
    enum Kind { Shot, Box } kind;
    std::string text;
    int answer = 0;
};

// What a run told the reader, and how it ended.
struct Told {
    std::vector<std::string> boxes; // as a fed run keeps them (FedRun)
    std::string errors;
    int status = -1;
};

class Case {
public:
    Case(Ending ending, Trouble trouble, const fs::path& seed)
        : ending(ending)
        , trouble(trouble)
        , m_root("velarim-refused")
        , m_seed(seed)
    {
        fs::create_directories(user());
        fs::create_directories(shots());
    }
    ~Case()
    {
        m_holder.reset();
        if (m_mounted)
            std::system(("umount -l " + shellQuoted(user().string())).c_str());
    }

    // A full file system's case: the user folder becomes a small one of its own. False when that
    // cannot be (mounting needs the superuser).
    bool mountSmallFileSystem()
    {
        // Why 2 MiB: room for the agenda and the run's other files, filled at "@trouble".
        m_mounted = commandOutput("mount -t tmpfs -o size=2m tmpfs " + shellQuoted(user().string())
                        + " 2>/dev/null && echo mounted")
            == "mounted\n";
        return m_mounted;
    }

    // The user folder as a run starts on it: the seed agenda alone; nothing held.
    void reset()
    {
        m_holder.reset();
        for (const auto& entry : fs::directory_iterator(user()))
            fs::remove_all(entry.path());
        fs::copy_file(m_seed, agenda());
        fs::remove(m_root / "err.txt");
    }

    fs::path user() const { return m_root / "user"; }
    fs::path agenda() const { return user() / "Agenda.DTT"; }
    fs::path shots() const { return m_root / "shots"; }
    // What the last run wrote on its standard error.
    std::string errors() const { return fileText(m_root / "err.txt"); }

    // The program's command line.
    std::vector<std::string> command(bool headless, bool pictures) const
    {
        std::vector<std::string> argv { std::string(QEL_BUILD_DIR) + "/bin/velarim" };
        if (headless)
            argv.insert(argv.end(), { "--headless", "--script", "-" });
        argv.insert(argv.end(), { "--disk", std::string(QEL_DISK_ROOT) + "/disk" });
        if (pictures)
            argv.insert(argv.end(), { "--screens", shots().string() });
        if (agendaAlone(ending))
            argv.push_back("Agenda");
        return argv;
    }

    std::unique_ptr<platform::ChildProcess> start(bool headless, bool pictures) const
    {
        std::string error;
        auto child = platform::ChildProcess::start(command(headless, pictures),
            { { "VELARIM_USER_DIR", user().string() },
                { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
            m_root.string(), (m_root / "err.txt").string(), error);
        EXPECT_TRUE(child) << error;
        return child;
    }

    // What the test does at a moment of the flow, to the program's process PID.
    void act(const std::string& moment, const Told& told, int pid)
    {
        bool held = trouble == Trouble::HeldThenFreed || trouble == Trouble::HeldThroughout;
        if (moment == "@trouble" && held)
            m_holder = qel::test::holdFile(agenda(), m_root.path());
        // The limit below the size of the next save: the agenda's size now.
        if (moment == "@trouble" && trouble == Trouble::SizeLimit) {
            EXPECT_EQ(commandOutput("prlimit --pid " + std::to_string(pid) + " --fsize="
                          + std::to_string(fs::file_size(agenda())) + " && echo limited"),
                "limited\n");
        }
        if (moment == "@trouble" && trouble == Trouble::FullDisk) {
            std::ofstream filler(user() / "filler", std::ios::binary);
            std::string block(4096, 'x');
            while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
            }
        }
        if (moment == "@free" && trouble == Trouble::HeldThenFreed)
            m_holder.reset();
        if (moment == "@check") {
            // Another screen was left: the appointment is saved when the file is free, and the
            // save tried again said nothing.
            expectFile();
            EXPECT_EQ(told.boxes.size(), 1u);
        }
    }

    // The file as the case leaves it: the appointment with the earlier one when the file was let
    // go, else the earlier file whole.
    void expectFile() const
    {
        if (trouble == Trouble::HeldThenFreed) {
            std::string days = qelcDump(agenda());
            EXPECT_TRUE(holds(days, "PENDENTE") && holds(days, "ANTIGO")) << days;
        } else {
            EXPECT_EQ(fileText(agenda()), fileText(m_seed));
        }
    }

    // What the reader was told: the refused save's box, with its reason; nothing more about the
    // agenda when a later save point wrote it; else, at the end, a box that asks whether to try
    // again or a line on standard error (ERRORS: the run whose end it was).
    void expectTold(const Told& told, const std::string& errors) const
    {
        const char* reason = trouble == Trouble::SizeLimit ? "passaria do tamanho que o sistema permite"
            : trouble == Trouble::FullDisk                 ? "O disco est\xC3\xA1 cheio"
                                                           : "em uso por outro programa";
        std::vector<std::string> aboutAgenda;
        for (const std::string& box : told.boxes)
            if (holds(box, "salvar a agenda"))
                aboutAgenda.push_back(box);
        ASSERT_FALSE(aboutAgenda.empty()) << errors;
        EXPECT_TRUE(holds(aboutAgenda[0], reason)) << aboutAgenda[0];
        EXPECT_TRUE(holds(aboutAgenda[0], "A c\xC3\xB3pia gravada antes foi mantida")) << aboutAgenda[0];
        if (trouble == Trouble::HeldThenFreed) {
            EXPECT_EQ(aboutAgenda.size(), 1u) << aboutAgenda.back();
            EXPECT_FALSE(holds(errors, "salvar a agenda")) << errors;
        } else if (ending == Ending::Terminated || ending == Ending::DisplayGone) {
            EXPECT_EQ(aboutAgenda.size(), 1u) << aboutAgenda.back();
            std::string line = errors.substr(std::min(errors.size(), errors.rfind("salvar a agenda")));
            line = line.substr(0, line.find('\n'));
            EXPECT_TRUE(holds(line, reason) && holds(line, "se perderam")) << errors;
        } else {
            ASSERT_EQ(aboutAgenda.size(), 2u);
            EXPECT_TRUE(holds(aboutAgenda[1], reason)) << aboutAgenda[1];
            EXPECT_TRUE(holds(aboutAgenda[1], "tentar de novo")) << aboutAgenda[1];
        }
    }

    const Ending ending;
    const Trouble trouble;

private:
    TempFolder m_root;
    fs::path m_seed;
    std::unique_ptr<qel::test::BackgroundProcess> m_holder;
    bool m_mounted = false;
};

// A headless run fed its script a line at a time as it asks for one (--script -): each box it
// shows is answered OK, or Cancel when it has it (the quit's question: quit without the changes),
// and its text kept; with LOG, each box is logged with its answer.
class FedRun {
public:
    FedRun(std::unique_ptr<platform::ChildProcess> child, std::vector<Event>* log = nullptr)
        : m_child(std::move(child))
        , m_log(log)
    {
    }

    // Waits until the program asks for its next line, answering the boxes meanwhile; false once
    // it has ended.
    bool ready()
    {
        std::string line;
        while (m_child && !m_asked && m_child->readLine(line, runLimitMs) == platform::ChildProcess::Read::Line) {
            if (line.rfind("@box ", 0) == 0) {
                // The type's number holds the notice flag, its highest bit: beyond an int.
                unsigned long type = std::strtoul(line.c_str() + 5, nullptr, 10);
                int answer = (type & 0xF) == 1 ? 2 : 1;
                boxes.push_back(line.substr(line.find('\t') + 1));
                if (m_log)
                    m_log->push_back({ Event::Box, boxes.back(), answer });
                m_child->writeLine("answer " + std::to_string(answer));
            } else if (line.rfind("@ready", 0) == 0) {
                m_asked = true;
            }
        }
        return m_asked;
    }

    // The next line, once the program asks for it.
    void give(const std::string& line)
    {
        if (ready())
            m_child->writeLine(line);
        m_asked = false;
    }

    // The run to its end: the boxes it still shows answered, and the waits it asks for after the
    // script given (the dark screen's moment as the program ends) up to a bound, then no more
    // lines. The exit status.
    int finish()
    {
        if (!m_child)
            return -1;
        for (int waits = 0; ready(); ++waits) {
            if (waits < 20)
                m_child->writeLine("wait 100");
            else
                m_child->closeInput();
            m_asked = false;
        }
        return m_child->finish(runLimitMs);
    }

    platform::ChildProcess* process() { return m_child.get(); }

    // The boxes' texts, as the feed gives them: UTF-8, a line break as "\n".
    std::vector<std::string> boxes;

private:
    std::unique_ptr<platform::ChildProcess> m_child;
    std::vector<Event>* m_log;
    bool m_asked = false;
};

// Plays the case's flow headless. With LOG, a twin of a window's run: a picture before each
// action and each moment, logged with the boxes in the order they came.
Told playHeadless(Case& c, std::vector<Event>* log)
{
    FedRun run(c.start(true, log != nullptr), log);
    Told told;
    int shots = 0;
    for (const std::string& line : flowOf(c.ending)) {
        if (!run.process())
            break;
        if (log && line.rfind("wait", 0) != 0) {
            std::string name = "s" + std::to_string(shots++);
            run.give("shot " + name);
            log->push_back({ Event::Shot, name + "\t" + line });
        }
        if (line[0] != '@') {
            run.give(line);
            continue;
        }
        if (!run.ready())
            break;
        if (line == "@end") {
            run.process()->terminate();
            break;
        }
        told.boxes = run.boxes;
        c.act(line, told, run.process()->pid());
    }
    told.status = run.finish();
    told.boxes = run.boxes;
    told.errors = c.errors();
    return told;
}

// The window's run of the case: its twin's pictures awaited one by one, each acted on as the
// twin was (a click, typed text, a key, the window's close, a moment of the test; a box answered
// with Return for OK, Escape for Cancel). DISPLAY is the server, which the display's loss ends.
Told playInWindow(Case& c, const std::vector<Event>& log, std::optional<qel::test::PrivateDisplay>& display)
{
    Told told;
    auto child = c.start(false, false);
    if (!child)
        return told;
    std::string window = qel::test::shownWindow("Velarim 98", pictureLimitMs);
    EXPECT_FALSE(window.empty()) << "the window opens";
    commandOutput("timeout 10 xdotool mousemove 0 0");
    auto xdotool = [&](const std::string& words) { commandOutput("timeout 10 xdotool " + words); };
    int boxes = 0;
    for (const Event& event : log) {
        if (window.empty() || ::testing::Test::HasFatalFailure())
            break;
        std::string shot = event.kind == Event::Box ? "box-" + std::to_string(++boxes)
                                                    : event.text.substr(0, event.text.find('\t'));
        std::optional<platform::gfx::Surface> expected = platform::gfx::readPng((c.shots() / (shot + ".png")).string());
        EXPECT_TRUE(expected) << shot;
        auto shown = [&] { return qel::test::showsAsIn(qel::test::windowPicture(window), *expected); };
        if (!expected || !qel::test::pollUntil(shown, pictureLimitMs)) {
            ADD_FAILURE() << "the window never showed " << shot << ": " << c.errors();
            break;
        }
        if (event.kind == Event::Box) {
            xdotool(event.answer == 1 ? "key Return" : "key Escape");
            continue;
        }
        std::string line = event.text.substr(event.text.find('\t') + 1);
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "click") {
            int x = 0, y = 0;
            words >> x >> y;
            xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        } else if (verb == "text") {
            xdotool("type " + shellQuoted(line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1)));
        } else if (verb == "key") {
            std::string key;
            words >> key;
            xdotool("key " + (key == "Enter" ? std::string("Return") : key));
        } else if (verb == "close") {
            EXPECT_TRUE(qel::test::askWindowToClose(window));
        } else if (line == "@end") {
            display.reset();
        } else {
            c.act(line, told, child->pid());
        }
    }
    told.status = child->finish(runLimitMs);
    told.errors = c.errors();
    return told;
}

} // namespace

TEST(RefusedSaveRun, TheAppointmentReachesTheFileOrTheReaderIsToldAtEveryEnding)
{
    TempFolder seedFolder("velarim-refused-seed");
    fs::path seed = seedFolder / "Agenda.DTT";
    std::ofstream(seedFolder / "seed.txt") << seedNotation();
    commandOutput(shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc") + " archive " + shellQuoted(seed.string()) + " "
        + shellQuoted((seedFolder / "seed.txt").string()));
    ASSERT_TRUE(holds(qelcDump(seed), "ANTIGO"));

    std::vector<std::unique_ptr<Case>> cases;
    bool mounts = true;
    for (Ending ending : { Ending::ScreenLeft, Ending::Sair, Ending::WindowClose, Ending::AloneClosed,
             Ending::Terminated, Ending::DisplayGone })
        for (Trouble trouble :
            { Trouble::HeldThenFreed, Trouble::HeldThroughout, Trouble::SizeLimit, Trouble::FullDisk }) {
            auto c = std::make_unique<Case>(ending, trouble, seed);
            if (trouble == Trouble::FullDisk && !c->mountSmallFileSystem()) {
                mounts = false;
                continue;
            }
            c->reset();
            cases.push_back(std::move(c));
        }

    // Every headless run at once: the cases that end without a window, and the twins of those
    // that end in one.
    struct Played {
        Told told;
        std::vector<Event> log;
    };
    std::vector<std::future<Played>> headless;
    for (auto& c : cases)
        headless.push_back(std::async(std::launch::async, [&c] {
            Played played;
            played.told = playHeadless(*c, inWindow(c->ending) ? &played.log : nullptr);
            return played;
        }));
    std::vector<Played> played;
    for (auto& run : headless)
        played.push_back(run.get());

    for (size_t i = 0; i < cases.size(); ++i) {
        Case& c = *cases[i];
        SCOPED_TRACE(std::string(nameOf(c.ending)) + ", " + nameOf(c.trouble));
        const Told& told = played[i].told;
        EXPECT_EQ(told.status, 0) << told.errors;
        if (inWindow(c.ending)) {
            // The twin's pictures and boxes, then the same in the window, on the same folder.
            c.reset();
            std::optional<qel::test::PrivateDisplay> display;
            display.emplace(
                "1024x768x24", std::initializer_list<const char*> { "xwininfo", "xdotool", "xwd", "python3" });
            ASSERT_TRUE(display->ready());
            Told window = playInWindow(c, played[i].log, display);
            EXPECT_EQ(window.status, 0) << window.errors;
            c.expectTold(told, c.ending == Ending::DisplayGone ? window.errors : told.errors);
        } else {
            c.expectTold(told, told.errors);
        }
        c.expectFile();
    }
    if (!mounts)
        GTEST_SKIP() << "the cases of a full file system did not run: a small file system cannot be mounted here "
                        "(mounting needs the superuser)";
}

// A printout that the file-size limit (`ulimit -f`) cuts short is a failed print, told in a box;
// the run goes on, and its end saves the preferences.
TEST(RefusedSaveRun, APrintoutPastTheFileSizeLimitIsToldAndTheRunGoesOn)
{
    TempFolder root("velarim-printout");
    fs::path user = root / "user";
    fs::create_directories(user);
    std::string prlimit = commandOutput("command -v prlimit");
    // Why 8 KiB: room for the agenda, the preferences and what the run says on standard error;
    // the day's printout takes more than three times that.
    std::vector<std::string> argv { prlimit.substr(0, prlimit.find('\n')), "--fsize=8192",
        std::string(QEL_BUILD_DIR) + "/bin/velarim", "--headless", "--script", "-", "--disk",
        std::string(QEL_DISK_ROOT) + "/disk", "Agenda" };
    std::string error;
    FedRun run(platform::ChildProcess::start(argv,
        { { "VELARIM_USER_DIR", user.string() },
            { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
        root.string(), (root / "err.txt").string(), error));
    ASSERT_TRUE(run.process()) << error;
    // The day view, an appointment, and "Imprimir" to the file the print set-up proposes.
    for (const char* line : { "wait 1500", "click 336 104", "wait 1500", "click 400 237", "text \"Dentista\"",
             "key Enter", "wait 100", "click 558 452", "text \"agenda\"", "key Enter", "wait 100", "close" })
        run.give(line);
    EXPECT_EQ(run.finish(), 0) << fileText(root / "err.txt");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_TRUE(holds(run.boxes[0], "Erro de impress\xC3\xA3o") && holds(run.boxes[0], "grande demais"))
        << run.boxes[0];
    EXPECT_FALSE(fs::exists(user / "agenda.pdf"));
    EXPECT_TRUE(fs::exists(user / "PREFS.DAT"));
    EXPECT_TRUE(holds(qelcDump(user / "Agenda.DTT"), "Dentista"));
}

// Another program holds Agenda.DTT when the agenda is left: the save waits for the file (up to
// 5 s), and SIGTERM comes during that wait. The request ends the wait, and the program ends as the
// README says of a signal: it tries once more for up to a second, names on standard error what it
// could not save, and ends with status 0. Its end takes no longer than the same run's end when
// SIGTERM comes while the file is held and no save waits (before the agenda is left), which is
// that second and the program's own end.
TEST(RefusedSaveRun, AnEndRequestDuringTheWaitForAHeldFileEndsTheProgramWithinTheSecond)
{
    // Why 3 s: the cut comes within a few milliseconds, but the screen left still opens the month
    // view (its reading waits 250 ms for the held file) before the end, and the program's end
    // varies with the machine's load (0.7 s more under the sanitizers). The wait it cuts had up to
    // 5 s left.
    constexpr int marginMs = 3000;
    // Why 10 s: the save starts waiting at once after the click; this long means it never did.
    constexpr int waitLimitMs = 10000;
    enum class When { DuringTheWait, BeforeLeaving };
    auto endWithTheFileHeld = [&](When when, int& status) -> int64_t {
        TempFolder root("velarim-held-wait");
        fs::path user = root / "user";
        fs::create_directories(user);
        std::string error;
        FedRun run(platform::ChildProcess::start({ std::string(QEL_BUILD_DIR) + "/bin/velarim", "--headless",
                                                     "--script", "-", "--disk", std::string(QEL_DISK_ROOT) + "/disk",
                                                     "Agenda" },
            { { "VELARIM_USER_DIR", user.string() },
                { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
            root.path().string(), (root / "err.txt").string(), error));
        EXPECT_TRUE(run.process()) << error;
        if (!run.process())
            return -1;
        // The day view, PENDENTE typed at 09:30; then another program takes the file, and the
        // month view leaves the day.
        for (const char* line : { "wait 1500", "click 336 104", "wait 1500", "click 400 257", "text \"PENDENTE\"",
                 "key Enter", "wait 100" })
            run.give(line);
        EXPECT_TRUE(run.ready());
        auto holder = qel::test::holdFile(user / "Agenda.DTT", root.path());
        if (when == When::DuringTheWait) {
            run.give("click 412 104");
            // A headless run never waits on the real clock but for a file another holds: its
            // main thread asleep is the save's wait.
            fs::path wchan = "/proc/" + std::to_string(run.process()->pid()) + "/task/"
                + std::to_string(run.process()->pid()) + "/wchan";
            EXPECT_TRUE(qel::test::pollUntil(
                [&] { return fileText(wchan).find("nanosleep") != std::string::npos; }, waitLimitMs))
                << "the save never waited: " << fileText(wchan);
        }
        auto sent = std::chrono::steady_clock::now();
        run.process()->terminate();
        status = run.process()->finish(runLimitMs);
        auto ended = std::chrono::steady_clock::now();
        std::string errors = fileText(root / "err.txt");
        EXPECT_TRUE(holds(errors, "salvar a agenda") && holds(errors, "se perderam")) << errors;
        EXPECT_EQ(fileText(user / "Agenda.DTT"), "") << "the file another program holds is not written";
        return std::chrono::duration_cast<std::chrono::milliseconds>(ended - sent).count();
    };
    int statusBefore = -1;
    int statusDuring = -1;
    int64_t before = endWithTheFileHeld(When::BeforeLeaving, statusBefore);
    int64_t during = endWithTheFileHeld(When::DuringTheWait, statusDuring);
    EXPECT_EQ(statusBefore, 0);
    EXPECT_EQ(statusDuring, 0);
    // The end tried the held file for its second.
    EXPECT_GE(before, 1000);
    EXPECT_LE(during, before + marginMs) << "SIGTERM during the wait ended the program " << during
                                         << " ms after it came; with no save waiting, " << before << " ms";
}

} // namespace refusedSaveRun
