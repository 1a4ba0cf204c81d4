// Two copies of the program on one user folder (a headless run beside the reader's window, one
// home on two machines), and another program holding a user file: real processes, as the reader
// meets them. A copy that changed nothing writes nothing; a save writes the file as it stands
// plus that copy's changes; a file that another program holds, or that is too large to be read,
// is never replaced by what one copy typed.
//
// The stress test runs two copies at random offsets, each typing appointments on days of its
// own, saving a search of the database and a tour; after every trial the files hold what both
// saved. VELARIM_STRESS_TRIALS sets how many trials (the Makefile's `make stress` runs many),
// VELARIM_STRESS_SEED the offsets' seed.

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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qel::test::commandOutput;
using qel::test::holdFile;
using qel::test::shellQuoted;

// Why: a headless run of a few screens takes seconds even under the sanitizers; one that takes
// this long has hung.
constexpr int runLimitMs = 120000;

std::string programPath()
{
    return std::string(QEL_BUILD_DIR) + "/bin/velarim";
}

std::string diskPath()
{
    return std::string(QEL_DISK_ROOT) + "/disk";
}

// A copy of the program started on the user folder with the script (a file, or "-": its lines
// are written to it as it asks for them); `words` follow the options.
std::unique_ptr<platform::ChildProcess> startCopy(
    const fs::path& root, const fs::path& user, const std::string& name, const std::string& script,
    const std::vector<std::string>& words = {})
{
    fs::path shots = root / ("shots-" + name);
    fs::create_directories(shots);
    std::string scriptPath = "-";
    if (script != "-") {
        scriptPath = (root / (name + ".script")).string();
        std::ofstream(scriptPath) << script;
    }
    std::vector<std::string> argv { programPath(), "--headless", "--disk", diskPath(), "--script", scriptPath,
        "--screens", shots.string() };
    argv.insert(argv.end(), words.begin(), words.end());
    std::string error;
    auto child = platform::ChildProcess::start(argv,
        { { "VELARIM_USER_DIR", user.string() },
            { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
        root.string(), (root / (name + ".err")).string(), error);
    EXPECT_TRUE(child) << error;
    return child;
}

// A driver of a copy fed its script a line at a time, as the feed's protocol asks: each line is
// given when the copy asks for its next action or a box's answer; a notice (a box whose type holds
// the notice flag) is answered with its OK, and every box the copy told of is kept.
class Driver {
public:
    explicit Driver(platform::ChildProcess& copy)
        : m_copy(copy)
    {
    }

    // Gives the lines, each once the copy asks for one; false when the copy asks no more.
    bool feed(const std::string& script)
    {
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line); m_asked = false)
            if (!awaitAsked() || !m_copy.writeLine(line))
                return false;
        return true;
    }

    // Waits until the copy asks for its next line, having taken those given: the next feed's
    // first line answers it. False when the copy asks no more.
    bool awaitAsked()
    {
        m_asked = m_asked || asked();
        return m_asked;
    }

    // Ends the input, and keeps what the copy told until it ended; its exit status.
    int finish()
    {
        m_copy.closeInput();
        std::string line;
        while (m_copy.readLine(line, runLimitMs) == platform::ChildProcess::Read::Line)
            keep(line);
        return m_copy.finish(runLimitMs);
    }

    // The "@box TYPE CAPTION<tab>TEXT" lines the copy wrote.
    const std::vector<std::string>& boxes() const { return m_boxes; }

private:
    // Reads until the copy asks for a line that is not a notice's OK.
    bool asked()
    {
        std::string line;
        while (m_copy.readLine(line, runLimitMs) == platform::ChildProcess::Read::Line) {
            if (!keep(line))
                continue;
            // Why: the notice flag is the type's highest bit.
            bool notice = line.rfind("@box ", 0) == 0 && (std::stoul(line.substr(5)) & 0x80000000u);
            if (!notice)
                return true;
            if (!m_copy.writeLine("answer 1"))
                return false;
        }
        return false;
    }

    // Keeps a box; whether the line asks for one (a prompt).
    bool keep(const std::string& line)
    {
        if (line.rfind("@box ", 0) == 0)
            m_boxes.push_back(line);
        return line.rfind("@box ", 0) == 0 || line.rfind("@ready ", 0) == 0;
    }

    platform::ChildProcess& m_copy;
    std::vector<std::string> m_boxes;
    bool m_asked = false;
};

// The box lines that hold `part`.
std::string boxesHolding(const std::vector<std::string>& boxes, const std::string& part)
{
    std::string found;
    for (const std::string& box : boxes)
        if (box.find(part) != std::string::npos)
            found += box + "\n";
    return found;
}

// Runs a copy to its end; its exit status.
int runCopy(const fs::path& root, const fs::path& user, const std::string& name, const std::string& script,
    const std::vector<std::string>& words = {})
{
    auto child = startCopy(root, user, name, script, words);
    if (!child)
        return -1;
    child->closeInput();
    return child->finish(runLimitMs);
}

// The user file as qelc shows it.
std::string dump(const fs::path& file)
{
    return commandOutput(shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc") + " dump " + shellQuoted(file.string())
        + " 2>&1");
}

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The agenda alone on 5 May 1998: the day view; TYPED at 09:00 on the day STEPS days later (Next,
// or Previous for a negative count); the script's end closes the window, and the view with it.
std::string agendaScript(const std::string& typed, int steps = 0, const std::string& row = "400 237")
{
    std::string script = "date 1998-05-05 10:00\nwait 1500\nclick 336 104\nwait 1500\n";
    for (int i = 0; i < std::abs(steps); ++i)
        script += steps > 0 ? "click 72 104\nwait 100\n" : "click 36 104\nwait 100\n";
    return script + "click " + row + "\ntext \"" + typed + "\"\nkey Enter\nwait 100\n";
}

// The script's lines, one action each.
std::vector<std::string> linesOf(const std::string& script)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = script.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(script.substr(from, end - from));
    return lines;
}

// A user file holding the one value written in text notation, compiled and archived by qelc;
// the scratch files go in SCRATCH.
void makeUserFile(const fs::path& scratch, const fs::path& file, const std::string& notation)
{
    fs::path text = scratch / (file.filename().string() + ".txt");
    fs::path value = scratch / (file.filename().string() + ".bin");
    std::ofstream(text) << notation;
    std::string qelc = shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc");
    commandOutput(qelc + " compile " + shellQuoted(text.string()) + " -o " + shellQuoted(value.string()) + " && " + qelc
        + " archive " + shellQuoted(file.string()) + " " + shellQuoted(value.string()));
    EXPECT_TRUE(fs::exists(file)) << file;
}

struct SharedUserFolder : ::testing::Test {
    TempFolder root { "velarim-shared-user" };
    fs::path user = root / "user";
    fs::path agenda = user / "Agenda.DTT";

    void SetUp() override { fs::create_directories(user); }

    // The agenda holding SEED on the 5th and OUTRA on the 6th, each saved by a copy of its own.
    void seedTwoDays()
    {
        ASSERT_EQ(runCopy(root.path(), user, "seed", agendaScript("SEED"), { "Agenda" }), 0);
        ASSERT_EQ(runCopy(root.path(), user, "outra", agendaScript("OUTRA", 1), { "Agenda" }), 0);
        std::string days = dump(agenda);
        ASSERT_TRUE(holds(days, "SEED") && holds(days, "OUTRA")) << days;
    }
};

} // namespace

// A copy that opened the agenda and typed nothing quits after another copy saved a day: the
// other copy's day stays.
TEST_F(SharedUserFolder, ACopyThatChangedNothingWritesNothing)
{
    ASSERT_EQ(runCopy(root.path(), user, "seed", agendaScript("SEED"), { "Agenda" }), 0);
    auto idle = startCopy(root.path(), user, "idle", "-", { "Agenda" });
    ASSERT_TRUE(idle);
    // The copy asks for a line once it has taken the one before: after the second ask its
    // agenda is open on what the file held then.
    std::string asked;
    ASSERT_EQ(idle->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
    ASSERT_TRUE(idle->writeLine("wait 500"));
    ASSERT_EQ(idle->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
    ASSERT_EQ(runCopy(root.path(), user, "outra", agendaScript("OUTRA", 1), { "Agenda" }), 0);
    ASSERT_TRUE(holds(dump(agenda), "OUTRA"));
    idle->closeInput();
    EXPECT_EQ(idle->finish(runLimitMs), 0);
    std::string days = dump(agenda);
    EXPECT_TRUE(holds(days, "SEED")) << days;
    EXPECT_TRUE(holds(days, "OUTRA")) << days;
}

namespace {

// The whole almanac on 5 May 1998, reading every user file and changing nothing: the marks menu
// (it counts the marks), the saved searches of the countries, the agenda's day view, the next
// day and the month, the quiz (a new game, which the saved games are read for, then Sair), the
// word search's tour editor (Cancelar), the preferences (OK as they are); then the quit.
const char* const readingEverything = R"(date 1998-05-05 10:00
wait 1500
click 164 452
wait 300
key Escape
wait 300
click 116 224
wait 1500
click 180 175
wait 500
key Escape
wait 300
click 356 28
wait 1500
click 116 330
wait 1500
click 72 104
wait 300
click 412 104
wait 1500
click 356 28
wait 1500
click 524 330
wait 1500
click 560 446
wait 1500
click 220 334
wait 1500
click 320 382
wait 300
click 210 446
wait 1500
click 100 452
wait 300
click 200 73
text "tarsila"
key Enter
wait 100
click 500 247
wait 100
click 280 420
wait 100
click 500 197
wait 300
click 490 380
wait 300
click 500 440
wait 300
click 410 452
wait 300
click 440 388
wait 500
key Enter
wait 300
close
wait 100
key Enter
)";

// The user files in the folder (the running copies' lock aside), each with its modification time.
std::map<std::string, int64_t> userFilesIn(const fs::path& user)
{
    std::map<std::string, int64_t> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(user)) {
        if (entry.is_regular_file() && entry.path().filename() != "velarim-running.lock")
            files[entry.path().filename().string()] = int64_t(entry.last_write_time().time_since_epoch().count());
    }
    return files;
}

} // namespace

// A copy that reads every user file and changes nothing writes nothing: on a folder without
// files it makes only the preferences, which the quit writes where there are none; on a folder
// holding each file, every one stays as it was, the preferences among them.
TEST_F(SharedUserFolder, ARunThatChangesNothingWritesNoFile)
{
    ASSERT_EQ(runCopy(root.path(), user, "empty", readingEverything), 0) << qel::test::fileText(root / "empty.err");
    std::map<std::string, int64_t> made = userFilesIn(user);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(made.count("PREFS.DAT"), 1u);

    makeUserFile(root.path(), user / "MARKLIST.DTT", "(intlist 62)");
    makeUserFile(root.path(), user / "PesqPais.DTT", R"((list (table ("Name" "Pesq X") ("Contents" (list "x")))))");
    makeUserFile(
        root.path(), user / "RotPesq.DTT", R"((table ("ListaDeRoteiros" (list "Viagem")) ("Viagem" (intlist 62 67))))");
    makeUserFile(root.path(), user / "Agenda.DTT",
        R"((table ("124" (table ("Compromissos" (list (list "09:00" "ANTIGO"))) ("Lembretes" (list "   "))))))");
    makeUserFile(root.path(), user / "Jogo.DTT", R"((table ("ABCD" (table ("Tela" 3) ("Score" 10)))))");
    std::ofstream(user / "Registro.dat") << "{\\rtf1\\ansi Nome: Ana}";
    // Every file as it was a year ago: a file written again would be of today.
    for (const fs::directory_entry& entry : fs::directory_iterator(user))
        fs::last_write_time(entry.path(), entry.last_write_time() - std::chrono::hours(24 * 365));
    const std::map<std::string, int64_t> before = userFilesIn(user);
    ASSERT_EQ(before.size(), 7u);
    ASSERT_EQ(runCopy(root.path(), user, "full", readingEverything), 0) << qel::test::fileText(root / "full.err");
    EXPECT_EQ(userFilesIn(user), before);
}

namespace {

// The quiz from the main menu, the saved game CODE resumed ("Próximo", the code typed, "Ok"),
// then "Sair": the offer to keep the game shows the code it would be kept under.
std::string gameLeft(const std::string& code)
{
    return "wait 1500\nclick 524 330\nwait 1500\nclick 560 446\nwait 1500\nclick 330 231\ntext \"" + code
        + "\"\nclick 220 334\nwait 1500\nclick 210 446\nwait 1500\n";
}

// "Sim" keeps the game; then the quit.
const char* const gameKept = "key Enter\nwait 1500\nclose\nwait 100\nkey Enter\n";

// The saved game of CODE as qelc dumps the games: its screen and score, empty when not there.
std::string savedGame(const std::string& games, const std::string& code)
{
    size_t at = games.find("(\"" + code + "\" (table ");
    if (at == std::string::npos)
        return std::string();
    size_t end = games.find("))", at);
    std::string entry = games.substr(at, end - at);
    std::string shown;
    for (const char* key : { "(\"Tela\" ", "(\"Score\" " }) {
        size_t from = entry.find(key);
        if (from != std::string::npos)
            shown += entry.substr(from + std::strlen(key), entry.find(')', from) - from - std::strlen(key)) + " ";
    }
    return shown;
}

} // namespace

// Two copies offer to keep their games under the same code (headless runs draw their codes alike),
// and both keep them: the first copy's game stays under its code, and the second's goes under a
// code the file does not hold, which its reader is told, and the driver that feeds it its script;
// no game replaces another.
TEST_F(SharedUserFolder, AResumeCodeAnotherCopySavedFirstIsNeverReplaced)
{
    makeUserFile(root.path(), user / "Jogo.DTT",
        R"((table ("ABCD" (table ("Tela" 10) ("Score" 40))) ("WXYZ" (table ("Tela" 20) ("Score" 90)))))");
    auto first = startCopy(root.path(), user, "first", "-");
    auto second = startCopy(root.path(), user, "second", "-");
    ASSERT_TRUE(first && second);
    // Each copy's lines given as it asks for them: once it asks for the last, it has taken the
    // ones before.
    Driver firstDriver(*first), secondDriver(*second);
    // Both offers open, then each copy keeps its game in turn.
    ASSERT_TRUE(firstDriver.feed(gameLeft("ABCD"))) << qel::test::fileText(root / "first.err");
    ASSERT_TRUE(secondDriver.feed(gameLeft("WXYZ"))) << qel::test::fileText(root / "second.err");
    ASSERT_TRUE(firstDriver.feed(gameKept)) << qel::test::fileText(root / "first.err");
    ASSERT_EQ(firstDriver.finish(), 0) << qel::test::fileText(root / "first.err");
    ASSERT_TRUE(secondDriver.feed(gameKept)) << qel::test::fileText(root / "second.err");
    ASSERT_EQ(secondDriver.finish(), 0) << qel::test::fileText(root / "second.err");

    const std::string games = dump(user / "Jogo.DTT");
    EXPECT_EQ(savedGame(games, "ABCD"), "10 40 ") << games;
    EXPECT_EQ(savedGame(games, "WXYZ"), "20 90 ") << games;
    // The first copy's game under the code both offered.
    EXPECT_EQ(savedGame(games, "AOFV"), "10 40 ") << games;
    EXPECT_FALSE(holds(qel::test::fileText(root / "shots-first" / "boxes.txt"), "senha")) << "told nothing";
    // The second's under the code its reader was told.
    const std::string told = qel::test::fileText(root / "shots-second" / "boxes.txt");
    const std::string said = "A sua foi salva com a senha ";
    size_t at = told.find(said);
    ASSERT_NE(at, std::string::npos) << told;
    const std::string code = told.substr(at + said.size(), 4);
    EXPECT_TRUE(holds(told, "senha AOFV por outra c\xC3\xB3pia")) << told;
    EXPECT_NE(code, "AOFV");
    EXPECT_EQ(savedGame(games, code), "20 90 ") << code << "\n" << games;
    // The second copy's driver is told the code in the notice's box line, the first's nothing.
    EXPECT_EQ(boxesHolding(firstDriver.boxes(), "senha"), "");
    std::string toldDriver = boxesHolding(secondDriver.boxes(), "A sua foi salva com a senha " + code + ":");
    EXPECT_EQ(toldDriver.rfind("@box 2147483696 ", 0), 0u) << toldDriver;
}

// The saved games held by another program (flock -x) when the reader asks for a kept game by its
// code: the reader is told that the file is in use by another program, never that the code is not
// found, and the dialog stays; once the file is free the same code resumes the game, which then
// leaves with its screen and score (the file read back by qelc).
TEST_F(SharedUserFolder, AKeptGameAsAskedForWhileAnotherProgramHoldsItsFileResumesOnceFree)
{
    const fs::path games = user / "Jogo.DTT";
    makeUserFile(root.path(), games, R"((table ("AAAA" (table ("Tela" 10) ("Score" 40)))))");
    auto holder = holdFile(games, root.path());
    auto copy = startCopy(root.path(), user, "held", "-");
    ASSERT_TRUE(copy);
    Driver driver(*copy);
    const std::string asked = "wait 1500\nclick 524 330\nwait 1500\nclick 560 446\nwait 1500\nclick 330 231\n"
                              "text \"AAAA\"\nclick 220 334\n";
    ASSERT_TRUE(driver.feed(asked)) << qel::test::fileText(root / "held.err");
    // The box the Ok brought up asks for its answer; the file is let go while it is up.
    ASSERT_TRUE(driver.awaitAsked()) << qel::test::fileText(root / "held.err");
    holder->stop();
    ASSERT_TRUE(driver.feed("answer 1\nclick 220 334\nwait 1500\nclick 210 446\nwait 1500\n"))
        << qel::test::fileText(root / "held.err");
    ASSERT_TRUE(driver.feed(gameKept)) << qel::test::fileText(root / "held.err");
    ASSERT_EQ(driver.finish(), 0) << qel::test::fileText(root / "held.err");

    EXPECT_EQ(boxesHolding(driver.boxes(), "Senha n"), "");
    const std::string held = boxesHolding(driver.boxes(), "O arquivo est");
    EXPECT_NE(held.find("em uso por outro programa"), std::string::npos) << held;
    EXPECT_NE(held.find("Jogo.DTT"), std::string::npos) << held;
    const std::string kept = dump(games);
    EXPECT_EQ(savedGame(kept, "AAAA"), "10 40 ") << kept;
    // The game resumed at screen 10 with its 40 points, and kept again from there under its new code.
    EXPECT_EQ(savedGame(kept, "AOFV"), "10 40 ") << kept;
}

// A copy with a window beside a headless one, both offering to keep the same game at once: the
// window draws its code from a seed of its own, so the two offers differ in their codes alone, and
// both games are kept, each under the code its reader was shown. The window walks the headless
// copy's pictures, awaiting each before the same action.
TEST_F(SharedUserFolder, ACopyWithAWindowDrawsResumeCodesOfItsOwn)
{
    qel::test::PrivateDisplay display("1024x768x24", { "xwininfo", "xdotool", "xwd", "python3" });
    ASSERT_TRUE(display.ready());
    makeUserFile(root.path(), user / "Jogo.DTT", R"((table ("WXYZ" (table ("Tela" 20) ("Score" 90)))))");
    // The headless copy's pictures, named for the moment each shows, and the window's action at it.
    const std::vector<std::pair<std::string, std::string>> steps = { { "menu", "click 524 330" },
        { "quiz", "click 560 446" }, { "resume", "click 330 231" }, { "field", "type WXYZ" },
        { "code", "click 220 334" }, { "screen", "click 210 446" } };
    std::string script;
    for (const auto& [shot, action] : steps) {
        script += "wait 1500\nshot " + shot + "\n";
        script += action.rfind("click ", 0) == 0 ? action + "\n" : "text \"WXYZ\"\n";
    }
    script += "wait 1500\nshot offer\n";
    auto headless = startCopy(root.path(), user, "headless", "-");
    ASSERT_TRUE(headless);
    std::string asked;
    bool prompted = false;
    // The lines given as the copy asks for them; it then asks again, having taken the last.
    auto feed = [&](const std::string& lines) {
        for (const std::string& line : linesOf(lines)) {
            if (!std::exchange(prompted, false)) {
                ASSERT_EQ(headless->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line)
                    << qel::test::fileText(root / "headless.err");
            }
            ASSERT_TRUE(headless->writeLine(line));
        }
        ASSERT_EQ(headless->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
        prompted = true;
    };
    feed(script);
    const fs::path shots = root / "shots-headless";

    std::string error;
    const std::string suppressions = "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp";
    auto windowed = platform::ChildProcess::start({ programPath(), "--disk", diskPath() },
        { { "VELARIM_USER_DIR", user.string() }, { "LSAN_OPTIONS", suppressions } }, root.string(),
        (root / "window.err").string(), error);
    ASSERT_TRUE(windowed) << error;
    const std::string window = qel::test::shownWindow("Velarim 98", runLimitMs);
    ASSERT_FALSE(window.empty()) << qel::test::fileText(root / "window.err");
    auto xdotool = [&](const std::string& words) { commandOutput("timeout 10 xdotool " + words); };
    // The pointer off the window, as in the headless copy before its first click: over a button
    // it would light it.
    xdotool("mousemove 0 0");
    // Whether the window came to show the headless copy's picture SHOT, as SHOWS compares them.
    using Shows = std::function<bool(const qel::test::WindowPicture&, const platform::gfx::Surface&)>;
    auto awaited = [&](const std::string& shot, const Shows& shows) {
        auto expected = platform::gfx::readPng((shots / (shot + ".png")).string());
        EXPECT_TRUE(expected) << shot;
        auto shown = [&] { return shows(qel::test::windowPicture(window), *expected); };
        bool seen = expected && qel::test::pollUntil(shown, runLimitMs);
        EXPECT_TRUE(seen) << "the window never showed " << shot << ": " << qel::test::fileText(root / "window.err");
        return seen;
    };
    for (const auto& [shot, action] : steps) {
        ASSERT_TRUE(awaited(shot, qel::test::showsAsIn));
        if (action.rfind("click ", 0) == 0)
            xdotool("mousemove --window " + window + " " + action.substr(6) + " click 1");
        else
            xdotool(action);
    }
    // The offer: the headless copy's picture but for the line that gives the code (its second
    // line of text, "partida: AOFV").
    const int codeTop = 226;
    const int codeBottom = 250;
    auto outsideTheCode = [&](const qel::test::WindowPicture& shown, const platform::gfx::Surface& offer) {
        if (shown.width != offer.width() || shown.height != offer.height())
            return false;
        int differ = 0;
        int differInCode = 0;
        for (int y = 0; y < offer.height(); ++y) {
            for (int x = 0; x < offer.width(); ++x) {
                bool same = shown.pixels[size_t(y) * shown.width + x] == (offer.pixel(x, y) & 0xFFFFFF);
                (y >= codeTop && y < codeBottom ? differInCode : differ) += same ? 0 : 1;
            }
        }
        // Why: as showsAsIn allows, a few pixels for a caret.
        constexpr int caretPixels = 200;
        return differ < caretPixels && differInCode >= caretPixels;
    };
    ASSERT_TRUE(awaited("offer", outsideTheCode));

    // The headless copy keeps its game first, then the window.
    feed("key Enter\nwait 1500\nshot kept\nclose\nwait 100\nshot quit\nkey Enter\n");
    headless->closeInput();
    ASSERT_EQ(headless->finish(runLimitMs), 0) << qel::test::fileText(root / "headless.err");
    xdotool("key Return");
    ASSERT_TRUE(awaited("kept", qel::test::showsAsIn));
    EXPECT_TRUE(qel::test::askWindowToClose(window));
    ASSERT_TRUE(awaited("quit", qel::test::showsAsIn));
    xdotool("key Return");
    EXPECT_EQ(windowed->finish(runLimitMs), 0) << qel::test::fileText(root / "window.err");

    // Three games: the one resumed, the headless copy's under the code of the generator's first
    // seed, and the window's under a code of its own.
    const std::string games = dump(user / "Jogo.DTT");
    EXPECT_EQ(savedGame(games, "AOFV"), "20 90 ") << games;
    size_t count = 0;
    for (size_t at = games.find("(\"Tela\" 20)"); at != std::string::npos; at = games.find("(\"Tela\" 20)", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << games;
}

namespace {

// The pixels in the box of the screenshot NAME.png under SHOTS that FITS takes (0x00RRGGBB).
int pixelsIn(const fs::path& shots, const std::string& name, int left, int top, int width, int height,
    const std::function<bool(uint32_t)>& fits)
{
    auto picture = platform::gfx::readPng((shots / (name + ".png")).string());
    EXPECT_TRUE(picture) << name;
    int count = 0;
    for (int y = top; picture && y < top + height; ++y) {
        for (int x = left; x < left + width; ++x)
            count += fits(picture->pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

// The day view's texts as a reader sees them: a row's text (the appointment rows are 20 pixels
// apart from 07:00 at 148), and the red line below the reminders that says the agenda could not
// be read.
int rowInk(const fs::path& shots, const std::string& name, int row)
{
    return pixelsIn(shots, name, 296, 148 + 20 * row, 300, 18, [](uint32_t c) { return c < 0x606060; });
}
int unreadNotice(const fs::path& shots, const std::string& name)
{
    return pixelsIn(shots, name, 240, 436, 254, 32, [](uint32_t c) {
        uint32_t red = c >> 16, green = (c >> 8) & 0xFF;
        return red > 0x80 && green < red / 2;
    });
}

} // namespace

// Another program holds the agenda (flock) while a copy opens the day view of 5 May: the day
// says it could not be read, and shows what the copy types there, at 09:00, where the file holds
// an appointment the copy could not see. Once the lock goes, the next day shows its appointment
// and the 5th both texts of 09:00, as the file then holds them. An agenda too large to be read
// is kept as it is, and the reader told.
TEST_F(SharedUserFolder, AFileNotReadIsNeverWrittenOver)
{
    seedTwoDays();
    const fs::path shots = root / "shots-novo";
    {
        auto holder = holdFile(agenda, root.path());
        ASSERT_TRUE(fs::exists(root / "taken"));
        // The copy is fed its script a line at a time: the day view opens (and reads the agenda)
        // while the file is held, and the lock goes once the day has been left and shown again.
        auto novo = startCopy(root.path(), user, "novo", "-");
        ASSERT_TRUE(novo);
        const std::string held = "date 1998-05-05 10:00\nwait 1500\nclick 116 330\nwait 1500\nshot held\n"
                                 "click 400 237\ntext \"NOVO\"\nkey Enter\nwait 100\n"
                                 "click 72 104\nwait 300\nclick 36 104\nwait 300\nshot held-again\n";
        const std::string freed = "click 72 104\nwait 300\nshot next\nclick 36 104\nwait 300\nshot freed\n"
                                  "click 356 28\nwait 1500\nclose\nwait 100\nkey Enter\n";
        const size_t heldLines = linesOf(held).size();
        std::string asked;
        size_t fed = 0;
        for (const std::string& line : linesOf(held + freed)) {
            // The copy asks for a line once it has taken the one before: the shot is written.
            ASSERT_EQ(novo->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
            if (fed++ == heldLines)
                holder->stop();
            ASSERT_TRUE(novo->writeLine(line));
        }
        novo->closeInput();
        EXPECT_EQ(novo->finish(runLimitMs), 0) << qel::test::fileText(root / "novo.err");
    }
    EXPECT_GT(unreadNotice(shots, "held"), 0);
    EXPECT_EQ(rowInk(shots, "held", 4), 0) << "SEED at 09:00 shown while the file was held";
    EXPECT_GT(unreadNotice(shots, "held-again"), 0);
    const int typedInk = rowInk(shots, "held-again", 4);
    EXPECT_GT(typedInk, 0) << "NOVO at 09:00";
    EXPECT_EQ(unreadNotice(shots, "next"), 0);
    EXPECT_GT(rowInk(shots, "next", 4), 0) << "OUTRA at 09:00 of the 6th";
    EXPECT_EQ(unreadNotice(shots, "freed"), 0);
    EXPECT_GT(rowInk(shots, "freed", 4), typedInk) << "SEED / NOVO at 09:00";
    std::string days = dump(agenda);
    for (const char* typed : { "SEED / NOVO", "OUTRA" })
        EXPECT_TRUE(holds(days, typed)) << typed << "\n" << days;

    // 2 GiB and one byte, sparse: an archive's offsets cannot reach its end.
    const uintmax_t huge = (uintmax_t(1) << 31) + 1;
    fs::resize_file(agenda, huge);
    EXPECT_EQ(runCopy(root.path(), user, "grande", agendaScript("GRANDE") + "click 412 104\nanswer 1\nwait 1500\nclose\nanswer 2\n", { "Agenda" }), 0)
        << qel::test::fileText(root / "grande.err");
    EXPECT_EQ(fs::file_size(agenda), huge);
    std::string boxes = qel::test::fileText(root / "shots-grande" / "boxes.txt");
    EXPECT_TRUE(holds(boxes, "salvar a agenda")) << boxes;
    EXPECT_TRUE(holds(boxes, "grande demais")) << boxes;
}

namespace {

// The agenda alone on 5 May 1998, its day view, and its rows 08:30, 09:00, 11:00 and 11:30 (20
// pixels apart from 07:00 at 148); the reminders' first entry.
const char* const agendaDay = "date 1998-05-05 10:00\nwait 1500\nclick 336 104\nwait 1500\n";
const char* const at0830 = "400 217";
const char* const at0900 = "400 237";
const char* const at1100 = "400 317";
const char* const at1130 = "400 337";
const char* const firstReminder = "410 399";

// The day view of 5 May 1998 in the whole almanac, fed a line at a time: its date is set before
// the agenda opens.
const char* const almanacDay = "date 1998-05-05 10:00\nwait 1500\nclick 116 330\nwait 1500\n";

// TEXT typed at the place (a row or a reminder) and kept by Enter.
std::string typedAt(const char* place, const std::string& text)
{
    return std::string("click ") + place + "\ntext \"" + text + "\"\nkey Enter\nwait 100\n";
}

// Gives the copy the script's lines, each once it asks for one.
void feed(platform::ChildProcess& copy, const std::string& script)
{
    std::string asked;
    for (const std::string& line : linesOf(script)) {
        ASSERT_EQ(copy.readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
        ASSERT_TRUE(copy.writeLine(line));
    }
}

} // namespace

namespace {

// The red line that says the agenda could not be read, in the month view (in the grid's sixth
// row, right of its cells) and in the week view (under its last day).
int monthNotice(const fs::path& shots, const std::string& name)
{
    return pixelsIn(shots, name, 210, 420, 262, 40, [](uint32_t c) {
        uint32_t red = c >> 16, green = (c >> 8) & 0xFF;
        return red > 0x80 && green < red / 2;
    });
}
int weekNotice(const fs::path& shots, const std::string& name)
{
    return pixelsIn(shots, name, 106, 460, 514, 20, [](uint32_t c) {
        uint32_t red = c >> 16, green = (c >> 8) & 0xFF;
        return red > 0x80 && green < red / 2;
    });
}
// The mark of a day with appointments in the month view: the green dot at the top left of the
// 5th's cell in May 1998 (a Tuesday in its second week).
int monthMarkOfThe5th(const fs::path& shots, const std::string& name)
{
    return pixelsIn(shots, name, 203, 207, 12, 12, [](uint32_t c) {
        uint32_t red = c >> 16, green = (c >> 8) & 0xFF, blue = c & 0xFF;
        return green > 0x80 && red < green / 2 && blue < green / 2;
    });
}
// The 5th's appointments in the week view's user tab: its first text, right of its cell.
int weekTextOfThe5th(const fs::path& shots, const std::string& name)
{
    return pixelsIn(shots, name, 110, 222, 236, 46, [](uint32_t c) { return c < 0x606060; });
}

} // namespace

// Another program holds the agenda while a copy shows its month view, then its week view: each
// says, as the day view does, that the agenda could not be read, and shows no appointment; the
// lock gone, the view's next draw (a day chosen) reads the file again and shows the marks and
// texts of the days with appointments, the line gone.
TEST_F(SharedUserFolder, TheMonthAndWeekViewsSayTheAgendaWasNotRead)
{
    seedTwoDays();
    auto novo = startCopy(root.path(), user, "novo", "-");
    ASSERT_TRUE(novo);
    // The whole almanac fed a line at a time: the agenda's day view, then its month view.
    feed(*novo, "date 1998-05-05 10:00\nwait 1500\nclick 116 330\nwait 1500\n");
    {
        auto holder = holdFile(agenda, root.path());
        ASSERT_TRUE(fs::exists(root / "taken"));
        feed(*novo, "click 412 104\nwait 1500\nshot mes-held\n");
        std::string asked;
        ASSERT_EQ(novo->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
        holder->stop();
        ASSERT_TRUE(novo->writeLine("wait 100"));
    }
    // The 5th chosen; then the week view (its user tab), held again, and the 5th chosen there.
    feed(*novo, "click 240 230\nwait 300\nshot mes-freed\n");
    {
        auto holder = holdFile(agenda, root.path());
        ASSERT_TRUE(fs::exists(root / "taken"));
        feed(*novo, "click 486 104\nwait 1500\nclick 243 104\nwait 300\nshot semana-held\n");
        std::string asked;
        ASSERT_EQ(novo->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
        holder->stop();
        ASSERT_TRUE(novo->writeLine("wait 100"));
    }
    feed(*novo, "click 60 245\nwait 300\nshot semana-freed\nclose\nwait 100\nkey Enter\n");
    novo->closeInput();
    EXPECT_EQ(novo->finish(runLimitMs), 0) << qel::test::fileText(root / "novo.err");
    const fs::path shots = root / "shots-novo";
    EXPECT_GT(monthNotice(shots, "mes-held"), 0);
    EXPECT_EQ(monthMarkOfThe5th(shots, "mes-held"), 0);
    EXPECT_EQ(monthNotice(shots, "mes-freed"), 0);
    EXPECT_GT(monthMarkOfThe5th(shots, "mes-freed"), 0) << "SEED on the 5th";
    EXPECT_GT(weekNotice(shots, "semana-held"), 0);
    EXPECT_EQ(weekTextOfThe5th(shots, "semana-held"), 0);
    EXPECT_EQ(weekNotice(shots, "semana-freed"), 0);
    EXPECT_GT(weekTextOfThe5th(shots, "semana-freed"), 0) << "SEED on the 5th";
}

// A row longer than the row editor's field (80 characters), joined from two copies' texts by a
// save: opened and left in another copy, it stays in the file as it was, and the file is not
// written. The row's two texts are each typed by a copy of their own: one saves its text, the
// other types its own on the same row while another program holds the file, and leaves once the
// file is free.
TEST_F(SharedUserFolder, ARowLongerThanItsEditorIsKeptWholeWhenOpenedAndLeft)
{
    const std::string meeting = "REUNIAO COM O CONSELHO FISCAL E A DIRETORIA NA SALA 12";
    const std::string dentist = "DENTISTA NO CONSULTORIO DO CENTRO SALA 5";
    const std::string joined = meeting + " / " + dentist;
    ASSERT_GT(joined.size(), 80u);
    ASSERT_EQ(runCopy(root.path(), user, "um",
                  std::string(agendaDay) + "click " + at0830 + "\ntext \"" + meeting + "\"\nkey Enter\nwait 100\n",
                  { "Agenda" }),
        0);
    ASSERT_TRUE(holds(dump(agenda), meeting)) << dump(agenda);
    {
        auto holder = holdFile(agenda, root.path());
        ASSERT_TRUE(fs::exists(root / "taken"));
        // The whole almanac, fed a line at a time (its date set before the agenda opens): the
        // file is freed once the row is typed, before the quit.
        auto dois = startCopy(root.path(), user, "dois", "-");
        ASSERT_TRUE(dois);
        std::string asked;
        for (const std::string& line : linesOf("date 1998-05-05 10:00\nwait 1500\nclick 116 330\nwait 1500\nclick "
                 + std::string(at0830) + "\ntext \"" + dentist + "\"\nkey Enter\nwait 100\n")) {
            ASSERT_EQ(dois->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
            ASSERT_TRUE(dois->writeLine(line));
        }
        ASSERT_EQ(dois->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
        holder->stop();
        ASSERT_TRUE(dois->writeLine("close"));
        ASSERT_EQ(dois->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
        ASSERT_TRUE(dois->writeLine("wait 100"));
        ASSERT_EQ(dois->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line);
        ASSERT_TRUE(dois->writeLine("key Enter"));
        dois->closeInput();
        EXPECT_EQ(dois->finish(runLimitMs), 0) << qel::test::fileText(root / "dois.err");
    }
    ASSERT_TRUE(holds(dump(agenda), joined)) << dump(agenda);
    const auto longAgo = fs::last_write_time(agenda) - std::chrono::hours(24 * 365);
    fs::last_write_time(agenda, longAgo);

    // The first copy again: a click on the 08:30 row opens it, a click on 09:00 leaves it.
    const std::string openedAndLeft
        = std::string(agendaDay) + "click " + at0830 + "\nwait 100\nshot aberta\nclick " + at0900 + "\nwait 100\n";
    ASSERT_EQ(runCopy(root.path(), user, "um-de-novo", openedAndLeft, { "Agenda" }), 0)
        << qel::test::fileText(root / "um-de-novo.err");
    // Inside the editor's frame, which lies over the row.
    auto dark = [](uint32_t c) { return c < 0x606060; };
    EXPECT_GT(pixelsIn(root / "shots-um-de-novo", "aberta", 300, 210, 290, 12, dark), 0) << "the row's text in its editor";
    EXPECT_TRUE(holds(dump(agenda), joined)) << dump(agenda);
    EXPECT_EQ(fs::last_write_time(agenda), longAgo);
}

// Two copies on the day view of 5 May, the day read before either types: the first types a row
// and a reminder, Enter, and stays; the second types its own on the same row, another over a row
// both read (11:00), and a reminder, and quits (saved); then the first quits. Each row both
// changed keeps both texts, the other copy's first, as a row typed over one the copy could not
// see; both reminders stay. The file is read back after each step.
TEST_F(SharedUserFolder, ARowBothCopiesChangedKeepsBothTexts)
{
    ASSERT_EQ(runCopy(root.path(), user, "seed", std::string(agendaDay) + typedAt(at1100, "ALMOCO"), { "Agenda" }), 0);
    ASSERT_TRUE(holds(dump(agenda), "ALMOCO")) << dump(agenda);
    auto um = startCopy(root.path(), user, "um", "-");
    auto dois = startCopy(root.path(), user, "dois", "-");
    ASSERT_TRUE(um && dois);
    feed(*um, almanacDay);
    feed(*dois, almanacDay);
    feed(*um,
        typedAt(at1130, "JANELA DA SALA") + typedAt(at1100, "ALMOCO ADIADO") + typedAt(firstReminder, "LEMBRETE UM"));
    std::string days = dump(agenda);
    EXPECT_TRUE(holds(days, "ALMOCO") && !holds(days, "JANELA") && !holds(days, "ADIADO")) << days;
    feed(*dois, typedAt(at1130, "LINHA DO OUTRO") + typedAt(at1100, "ALMOCO CANCELADO")
            + typedAt(firstReminder, "LEMBRETE DOIS") + "close\nwait 100\nkey Enter\n");
    dois->closeInput();
    EXPECT_EQ(dois->finish(runLimitMs), 0) << qel::test::fileText(root / "dois.err");
    days = dump(agenda);
    for (const char* typed : { "LINHA DO OUTRO", "ALMOCO CANCELADO", "LEMBRETE DOIS" })
        EXPECT_TRUE(holds(days, typed)) << typed << "\n" << days;
    EXPECT_FALSE(holds(days, "JANELA")) << days;
    feed(*um, "close\nwait 100\nkey Enter\n");
    um->closeInput();
    EXPECT_EQ(um->finish(runLimitMs), 0) << qel::test::fileText(root / "um.err");
    days = dump(agenda);
    for (const char* typed : { "\"LINHA DO OUTRO / JANELA DA SALA\"", "\"ALMOCO CANCELADO / ALMOCO ADIADO\"",
             "LEMBRETE DOIS", "LEMBRETE UM" })
        EXPECT_TRUE(holds(days, typed)) << typed << "\n" << days;
}

namespace {

// The day view of 31 December 2004: in the agenda alone, and in the whole almanac fed a line at a
// time (its date is set before the agenda opens).
const char* const leapYearsLastDay = "date 2004-12-31 10:00\nwait 1500\nclick 336 104\nwait 1500\n";
const char* const almanacLeapYearsLastDay = "date 2004-12-31 10:00\nwait 1500\nclick 116 330\nwait 1500\n";

// A day's record in text notation: its 34 rows with the texts TEXTS give their times ("09:00"),
// and the reminders REMINDERS (a blank entry where there is none), as a program keeping the
// agenda's format writes it.
std::string agendaDayNotation(
    const std::map<std::string, std::string>& texts, const std::string& reminders = "\"    \"")
{
    std::string rows = "(list";
    for (int hour = 7; hour <= 23; ++hour) {
        for (const char* minutes : { ":00", ":30" }) {
            std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + minutes;
            auto text = texts.find(time);
            rows += " (list \"" + time + "\" \"" + (text == texts.end() ? "" : text->second) + "\")";
        }
    }
    return "(table (\"Compromissos\" " + rows + ")) (\"Lembretes\" (list " + reminders + ")))";
}

// An agenda file holding the one day KEY, its 34 rows with the texts TEXTS give their times
// ("09:00") and no reminder, as a program keeping the agenda's format writes it.
void makeAgendaDay(const fs::path& scratch, const fs::path& file, const std::string& key,
    const std::map<std::string, std::string>& texts)
{
    makeUserFile(scratch, file, "(table (\"" + key + "\" " + agendaDayNotation(texts) + "))");
}

// How many pixels of the screenshot NAME differ between two runs' pictures (-1: one is missing or
// of another size).
int pixelsApart(const fs::path& shots, const fs::path& others, const std::string& name)
{
    auto a = platform::gfx::readPng((shots / (name + ".png")).string());
    auto b = platform::gfx::readPng((others / (name + ".png")).string());
    if (!a || !b || a->width() != b->width() || a->height() != b->height())
        return -1;
    int apart = 0;
    for (int y = 0; y < a->height(); ++y) {
        for (int x = 0; x < a->width(); ++x)
            apart += (a->pixel(x, y) & 0xFFFFFF) != (b->pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    }
    return apart;
}

} // namespace

// 31 December as a program counting the days of a leap year saves it, under "365": a copy shows
// it on 31 December 2004; meanwhile that program saves another row there; the copy types its own
// row on the day and ends (saved). The day now lies under "364", with all the copy showed and
// typed, and "365" keeps what the other program wrote since; 31 December shows all three rows, as
// a run given them in one record "364" does.
TEST_F(SharedUserFolder, TheLeapYearsLastDayKeepsWhatAnotherProgramSavedUnderItsKeyMeanwhile)
{
    makeAgendaDay(root.path(), agenda, "365", { { "09:00", "CEIA" } });
    auto um = startCopy(root.path(), user, "um", "-");
    ASSERT_TRUE(um);
    feed(*um, almanacLeapYearsLastDay);
    makeAgendaDay(root.path(), agenda, "365", { { "09:00", "CEIA" }, { "12:00", "OUTRO PROGRAMA" } });
    feed(*um, typedAt("400 317", "NOVO") + "close\nwait 100\nkey Enter\n");
    um->closeInput();
    ASSERT_EQ(um->finish(runLimitMs), 0) << qel::test::fileText(root / "um.err");
    const std::string days = dump(agenda);
    const std::string day364 = qel::test::qelcDumpedEntry(days, "364");
    const std::string day365 = qel::test::qelcDumpedEntry(days, "365");
    EXPECT_TRUE(holds(day364, "CEIA") && holds(day364, "NOVO")) << days;
    EXPECT_TRUE(holds(day365, "OUTRO PROGRAMA") && !holds(day365, "CEIA")) << days;

    fs::path together = root / "together";
    fs::create_directories(together);
    makeAgendaDay(root.path(), together / "Agenda.DTT", "364",
        { { "09:00", "CEIA" }, { "11:00", "NOVO" }, { "12:00", "OUTRO PROGRAMA" } });
    const std::string shown = std::string(leapYearsLastDay) + "shot day\n";
    ASSERT_EQ(runCopy(root.path(), user, "depois", shown, { "Agenda" }), 0);
    ASSERT_EQ(runCopy(root.path(), together, "junto", shown, { "Agenda" }), 0);
    EXPECT_EQ(pixelsApart(root / "shots-depois", root / "shots-junto", "day"), 0);
}

// 31 December as a program counting the days of a leap year keeps it beside the common year's
// record: "364" with a row at 09:00, "365" with another there, a row at 10:00 and a reminder. Two
// copies show the day joined, on 31 December 2004; the first types over the joined 09:00, empties
// 10:00 and changes the reminder; the second types a row at 11:00 and ends (saved); then the
// first ends. What the first copy saw was the day it showed: its edits replace what it showed,
// the other copy's row stays, and nothing it took out comes back.
TEST_F(SharedUserFolder, AnEditOfTheJoinedLastDayReplacesWhatTheCopyShowed)
{
    makeUserFile(root.path(), agenda,
        "(table (\"364\" " + agendaDayNotation({ { "09:00", "A" } }) + ") (\"365\" "
            + agendaDayNotation({ { "09:00", "B" }, { "10:00", "APAGAR" } }, "\"LEMBRETE B\" \"    \"") + "))");
    auto um = startCopy(root.path(), user, "um", "-");
    auto dois = startCopy(root.path(), user, "dois", "-");
    ASSERT_TRUE(um && dois);
    feed(*um, almanacLeapYearsLastDay);
    feed(*dois, almanacLeapYearsLastDay);
    feed(*um, typedAt(at0900, "X") + "click 400 277\nkey Backspace\nkey Enter\nwait 100\n"
            + typedAt(firstReminder, "LEMBRETE C"));
    feed(*dois, typedAt(at1100, "b1") + "close\nwait 100\nkey Enter\n");
    dois->closeInput();
    ASSERT_EQ(dois->finish(runLimitMs), 0) << qel::test::fileText(root / "dois.err");
    ASSERT_TRUE(holds(dump(agenda), "\"b1\"")) << dump(agenda);
    feed(*um, "close\nwait 100\nkey Enter\n");
    um->closeInput();
    ASSERT_EQ(um->finish(runLimitMs), 0) << qel::test::fileText(root / "um.err");
    const std::string days = dump(agenda);
    // The entry on one line: each break and the indent after it a blank.
    std::string day364;
    for (char c : qel::test::qelcDumpedEntry(days, "364")) {
        if (c == '\n')
            day364 += ' ';
        else if (c != ' ' || day364.empty() || day364.back() != ' ')
            day364 += c;
    }
    EXPECT_TRUE(holds(day364, "(list \"09:00\" \"X\")")) << days;
    EXPECT_TRUE(holds(day364, "(list \"10:00\" \"\")")) << days;
    EXPECT_TRUE(holds(day364, "(list \"11:00\" \"b1\")")) << days;
    EXPECT_TRUE(holds(day364, "LEMBRETE C")) << days;
    EXPECT_FALSE(holds(days, "LEMBRETE B")) << days;
    EXPECT_EQ(qel::test::qelcDumpedEntry(days, "365"), "") << days;
}

// A copy shows 5 May, with no record, and types a row at 09:00; meanwhile a program keeping the
// agenda's format stores the day with one row, at 12:00; the copy ends (saved). The merged day
// holds each text at its own time, as a run given both rows in one record shows them.
TEST_F(SharedUserFolder, ARowAnotherProgramStoredAloneIsMergedAtItsTime)
{
    auto um = startCopy(root.path(), user, "um", "-");
    ASSERT_TRUE(um);
    feed(*um, almanacDay);
    feed(*um, typedAt(at0900, "UM"));
    makeUserFile(root.path(), agenda,
        R"((table ("124" (table ("Compromissos" (list (list "12:00" "OUTRO"))) ("Lembretes" (list "    "))))))");
    feed(*um, "close\nwait 100\nkey Enter\n");
    um->closeInput();
    ASSERT_EQ(um->finish(runLimitMs), 0) << qel::test::fileText(root / "um.err");
    std::string day;
    for (char c : qel::test::qelcDumpedEntry(dump(agenda), "124")) {
        if (c == '\n')
            day += ' ';
        else if (c != ' ' || day.empty() || day.back() != ' ')
            day += c;
    }
    EXPECT_NE(day.find("(list \"09:00\" \"UM\")"), std::string::npos) << day;
    EXPECT_NE(day.find("(list \"12:00\" \"OUTRO\")"), std::string::npos) << day;
}

namespace {

// The whole almanac's word search for WORD, its results' tour editor (which offers the new tour
// "Meu Roteiro") and a second new tour named "Viagem" there; the editor stays open.
std::string twoNewTours(const std::string& word)
{
    return "wait 1500\nclick 100 452\nwait 300\nclick 200 73\ntext \"" + word
        + "\"\nkey Enter\nwait 100\nclick 500 247\nwait 100\nclick 280 420\nwait 100\nclick 500 197\nwait 300\n"
          "click 166 348\nwait 300\ntext \"Viagem\"\nkey Enter\nwait 300\n";
}

// The editor's OK, then the quit.
const char* const toursSaved = "click 490 348\nwait 300\nclose\nwait 100\nkey Enter\n";

// The text of the tour NAME as qelc dumps the tour file: from its name to the end of its ids.
std::string tourEntry(const std::string& tours, const std::string& name)
{
    size_t from = tours.find("(\"" + name + "\" (intlist");
    return from == std::string::npos ? std::string() : tours.substr(from, tours.find(')', from) - from);
}

} // namespace

// Two copies make tours under the same names, the one the editor offers and one typed, and the
// later save meets the earlier's in the file: the earlier copy's tours stay as it saved them,
// the later's are saved under the next names of their series, and a renamed typed name is told.
TEST_F(SharedUserFolder, ATourAnotherCopySavedFirstIsNeverReplaced)
{
    auto later = startCopy(root.path(), user, "later", "-");
    ASSERT_TRUE(later);
    const std::string opened = twoNewTours("tarsila");
    const size_t openLines = linesOf(opened).size();
    std::string asked;
    std::string earlier;
    size_t fed = 0;
    for (const std::string& line : linesOf(opened + toursSaved)) {
        ASSERT_EQ(later->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line)
            << qel::test::fileText(root / "later.err");
        // Its editor open on the names it offered, the other copy saves the same names first.
        if (fed++ == openLines) {
            ASSERT_EQ(runCopy(root.path(), user, "earlier", twoNewTours("exceto") + toursSaved), 0)
                << qel::test::fileText(root / "earlier.err");
            earlier = dump(user / "RotPesq.DTT");
        }
        ASSERT_TRUE(later->writeLine(line));
    }
    later->closeInput();
    EXPECT_EQ(later->finish(runLimitMs), 0) << qel::test::fileText(root / "later.err");
    std::string tours = dump(user / "RotPesq.DTT");
    for (const char* name : { "Meu Roteiro", "Viagem" }) {
        EXPECT_FALSE(tourEntry(earlier, name).empty()) << name << "\n" << earlier;
        EXPECT_EQ(tourEntry(tours, name), tourEntry(earlier, name)) << tours;
    }
    EXPECT_FALSE(tourEntry(tours, "Meu Roteiro 1").empty()) << tours;
    EXPECT_FALSE(tourEntry(tours, "Viagem 1").empty()) << tours;
    std::string boxes = qel::test::fileText(root / "shots-later" / "boxes.txt");
    EXPECT_TRUE(holds(boxes, "salvo como \"Viagem 1\"")) << boxes;
    EXPECT_FALSE(holds(boxes, "Meu Roteiro")) << boxes;
}

namespace {

// The entries' home, its tours ("Roteiros": "Caminho" shown) and the entry of Caminho's row ROW
// (a double click), whose marks menu opens the tour editor offering it; "Norte" (the editor's
// second tour) chosen there.
std::string editorOnNorte(int row)
{
    const std::string at = "click 340 " + std::to_string(157 + 19 * row) + "\n";
    return "date 1998-05-05 10:00\nwait 1500\nclick 116 117\nwait 1500\nclick 120 294\nwait 500\n" + at + at
        + "wait 1500\nclick 476 28\nwait 300\nclick 510 134\nwait 500\nclick 150 156\nwait 300\n";
}

// The editor's "Incluir verbete", its first entry chosen and "Excluir verbete", "Excluir roteiro";
// its "OK"; the quit.
const char* const entryIncluded = "click 346 349\nwait 300\n";
const char* const firstEntryExcluded = "click 346 137\nwait 300\nclick 346 381\nwait 300\n";
const char* const tourExcluded = "click 166 381\nwait 300\n";
const char* const editorOk = "click 495 349\nwait 300\n";
const char* const quitAnswered = "close\nwait 100\nkey Enter\n";

} // namespace

// Two copies edit the tour "Norte" (Brasil) in their tour editors, each opened on an entry of
// "Caminho": the second adds S\xe3o Paulo and saves while the first's editor is open, then the
// first adds Bras\xedlia, removes Brasil or deletes the tour, and saves. The tour is merged step by
// step: what the first copy added is added and what it removed is removed, S\xe3o Paulo staying;
// a tour changed by the other copy since the first read it is not deleted, and the first copy
// says so in a box.
TEST_F(SharedUserFolder, ATourIsMergedStepByStepAndADeleteTakesOnlyWhatItShowed)
{
    struct Case {
        const char* name;
        const char* edit;
        const char* tour;
        const char* told;
    };
    const Case cases[] = {
        { "added", entryIncluded, "(\"Norte\" (intlist 1 3 2))", nullptr },
        { "removed", firstEntryExcluded, "(\"Norte\" (intlist 3))", nullptr },
        { "deleted", tourExcluded, "(\"Norte\" (intlist 1 3))", "\"Norte\" n\xC3\xA3o foi exclu\xC3\xAD" "do" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = user / c.name;
        fs::create_directories(folder);
        makeUserFile(root.path(), folder / "RotPesq.DTT",
            "(table (\"ListaDeRoteiros\" (list \"Caminho\" \"Norte\")) (\"Caminho\" (intlist 2 3))"
            " (\"Norte\" (intlist 1)))");
        const std::string first = std::string("um-") + c.name;
        auto um = startCopy(root.path(), folder, first, "-");
        ASSERT_TRUE(um);
        feed(*um, editorOnNorte(0) + "wait 100\n");
        const std::string second = std::string("dois-") + c.name;
        ASSERT_EQ(runCopy(root.path(), folder, second, editorOnNorte(1) + entryIncluded + editorOk + quitAnswered), 0)
            << qel::test::fileText(root / (second + ".err"));
        std::string tours = dump(folder / "RotPesq.DTT");
        ASSERT_TRUE(holds(tours, "(\"Norte\" (intlist 1 3))")) << tours;
        feed(*um, std::string(c.edit) + editorOk + quitAnswered);
        um->closeInput();
        EXPECT_EQ(um->finish(runLimitMs), 0) << qel::test::fileText(root / (first + ".err"));
        tours = dump(folder / "RotPesq.DTT");
        EXPECT_TRUE(holds(tours, c.tour)) << tours;
        EXPECT_TRUE(holds(tours, "(\"Caminho\" (intlist 2 3))")) << tours;
        std::string boxes = qel::test::fileText(root / ("shots-" + first) / "boxes.txt");
        if (c.told)
            EXPECT_TRUE(holds(boxes, c.told)) << boxes;
        else
            EXPECT_EQ(boxes, "");
    }
}

namespace {

// The editor's entries ("Verbetes do roteiro") as a reader sees them in the picture NAME, each
// pixel as drawn; how many differ between two pictures (-1: one is missing).
int entriesApart(const fs::path& shots, const std::string& name, const fs::path& others, const std::string& other)
{
    auto a = platform::gfx::readPng((shots / (name + ".png")).string());
    auto b = platform::gfx::readPng((others / (other + ".png")).string());
    if (!a || !b)
        return -1;
    int apart = 0;
    for (int y = 128; y < 330; ++y) {
        for (int x = 276; x < 546; ++x)
            apart += (a->pixel(x, y) & 0xFFFFFF) != (b->pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    }
    return apart;
}

// The editor's entries with their first row chosen, pictured as NAME.
std::string entriesShown(const std::string& name)
{
    return "click 346 137\nwait 300\nshot " + name + "\n";
}

// The entry "Brasil" from the word search; then "Marcar" from the menu bar's marks menu.
const char* const entryBrasil = "wait 1500\nclick 100 452\nwait 300\nclick 200 73\ntext \"exceto\"\nkey Enter\n"
                                "wait 100\nclick 500 247\nwait 100\nclick 280 420\nwait 100\nclick 150 110\nwait 100\n"
                                "click 500 117\nwait 1500\n";
// The marks menu opened, and its "Marcar".
const char* const marksMenu = "click 476 28\nwait 300\n";
const char* const markChosen = "click 550 58\nwait 300\n";

// The ids of an int list as qelc dumps it ("(intlist 1 2)"), in order.
std::vector<std::string> dumpedInts(const std::string& dumped)
{
    std::vector<std::string> ints;
    size_t from = dumped.find("(intlist");
    if (from == std::string::npos)
        return ints;
    std::istringstream words(dumped.substr(from + 8, dumped.find(')', from) - from - 8));
    for (std::string word; words >> word;)
        ints.push_back(word);
    return ints;
}

} // namespace

// One copy edits the tour "Norte" in the tour editor opened on Brasil's page (the first entry of
// "Caminho"): an entry taken out and put back at the end ("Excluir verbete", "Incluir verbete"),
// one of two taken out, the last taken out and put back, the entry added to an empty tour. After
// "OK" the file holds the tour as the editor's list showed it before "OK", and the editor opened
// again shows that list.
TEST_F(SharedUserFolder, TheTourSavedIsTheOneTheEditorShowed)
{
    const char* const secondEntryChosen = "click 346 156\nwait 300\n";
    const char* const entryExcluded = "click 346 381\nwait 300\n";
    struct Case {
        const char* name;
        const char* stored;
        std::string edit;
        const char* saved;
    };
    const Case cases[] = {
        { "moved", "1 2", std::string(firstEntryExcluded) + entryIncluded, "(\"Norte\" (intlist 2 1))" },
        { "one-of-two", "1 2", std::string(secondEntryChosen) + entryExcluded, "(\"Norte\" (intlist 1))" },
        { "back-again", "2 1", std::string(secondEntryChosen) + entryExcluded + entryIncluded,
            "(\"Norte\" (intlist 2 1))" },
        { "to-empty", "", entryIncluded, "(\"Norte\" (intlist 1))" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = user / c.name;
        fs::create_directories(folder);
        makeUserFile(root.path(), folder / "RotPesq.DTT",
            "(table (\"ListaDeRoteiros\" (list \"Caminho\" \"Norte\")) (\"Caminho\" (intlist 1 3))"
            " (\"Norte\" (intlist "
                + std::string(c.stored) + ")))");
        const std::string edited = std::string("edit-") + c.name;
        ASSERT_EQ(runCopy(root.path(), folder, edited,
                      editorOnNorte(0) + c.edit + entriesShown("shown") + editorOk + quitAnswered),
            0)
            << qel::test::fileText(root / (edited + ".err"));
        std::string tours = dump(folder / "RotPesq.DTT");
        EXPECT_TRUE(holds(tours, c.saved)) << tours;
        EXPECT_TRUE(holds(tours, "(\"Caminho\" (intlist 1 3))")) << tours;
        const std::string reopened = std::string("again-") + c.name;
        ASSERT_EQ(runCopy(root.path(), folder, reopened,
                      editorOnNorte(0) + entriesShown("reopened") + "key Escape\nwait 300\n" + quitAnswered),
            0)
            << qel::test::fileText(root / (reopened + ".err"));
        EXPECT_EQ(entriesApart(root / ("shots-" + edited), "shown", root / ("shots-" + reopened), "reopened"), 0);
        EXPECT_EQ(qel::test::fileText(root / ("shots-" + edited) / "boxes.txt"), "");
    }
}

// Two copies edit the tour "Norte" (Brasil, Bras\xedlia): the first, on Brasil's page, takes Brasil
// out and puts it back at the end; the second adds S\xe3o Paulo and saves meanwhile; then the first
// saves. The tour keeps the first copy's order and the second copy's entry.
TEST_F(SharedUserFolder, ATourMovedHereKeepsItsOrderAndTheOtherCopysEntry)
{
    makeUserFile(root.path(), user / "RotPesq.DTT",
        "(table (\"ListaDeRoteiros\" (list \"Caminho\" \"Norte\")) (\"Caminho\" (intlist 1 3))"
        " (\"Norte\" (intlist 1 2)))");
    auto um = startCopy(root.path(), user, "um", "-");
    ASSERT_TRUE(um);
    feed(*um, editorOnNorte(0) + firstEntryExcluded + entryIncluded + "wait 100\n");
    ASSERT_EQ(runCopy(root.path(), user, "dois", editorOnNorte(1) + entryIncluded + editorOk + quitAnswered), 0)
        << qel::test::fileText(root / "dois.err");
    std::string tours = dump(user / "RotPesq.DTT");
    ASSERT_TRUE(holds(tours, "(\"Norte\" (intlist 1 2 3))")) << tours;
    feed(*um, std::string(editorOk) + quitAnswered);
    um->closeInput();
    EXPECT_EQ(um->finish(runLimitMs), 0) << qel::test::fileText(root / "um.err");
    tours = dump(user / "RotPesq.DTT");
    EXPECT_TRUE(holds(tours, "(\"Norte\" (intlist 2 1 3))")) << tours;
    EXPECT_TRUE(holds(tours, "(\"Caminho\" (intlist 1 3))")) << tours;
    EXPECT_EQ(qel::test::fileText(root / "shots-um" / "boxes.txt"), "");
}

// A copy types the name the editor offers a search's results, "Meu Roteiro", for a new tour of its
// own and adds Brasil to it; meanwhile another copy saves its search's results under that offered
// name. The first copy's OK saves its tour as "Meu Roteiro 1" and tells it, as it tells any name
// the reader typed, while the other copy's tour keeps its name.
TEST_F(SharedUserFolder, ATypedNameThatReadsAsTheOfferedOneIsToldWhenItChanges)
{
    makeUserFile(root.path(), user / "RotPesq.DTT",
        "(table (\"ListaDeRoteiros\" (list \"Caminho\" \"Norte\")) (\"Caminho\" (intlist 1 3))"
        " (\"Norte\" (intlist 2)))");
    auto typing = startCopy(root.path(), user, "typing", "-");
    ASSERT_TRUE(typing);
    feed(*typing,
        editorOnNorte(0) + "click 166 349\nwait 300\ntext \"Meu Roteiro\"\nkey Enter\nwait 300\n" + entryIncluded
            + "wait 100\n");
    const std::string offered = "wait 1500\nclick 100 452\nwait 300\nclick 200 73\ntext \"exceto\"\nkey Enter\n"
                                "wait 100\nclick 500 247\nwait 100\nclick 280 420\nwait 100\nclick 500 197\nwait 300\n";
    ASSERT_EQ(runCopy(root.path(), user, "offered", offered + toursSaved), 0)
        << qel::test::fileText(root / "offered.err");
    const std::string earlier = dump(user / "RotPesq.DTT");
    ASSERT_FALSE(tourEntry(earlier, "Meu Roteiro").empty()) << earlier;
    feed(*typing, std::string(editorOk) + quitAnswered);
    typing->closeInput();
    EXPECT_EQ(typing->finish(runLimitMs), 0) << qel::test::fileText(root / "typing.err");
    std::string tours = dump(user / "RotPesq.DTT");
    EXPECT_EQ(tourEntry(tours, "Meu Roteiro"), tourEntry(earlier, "Meu Roteiro")) << tours;
    EXPECT_EQ(tourEntry(tours, "Meu Roteiro 1"), "(\"Meu Roteiro 1\" (intlist 1") << tours;
    std::string boxes = qel::test::fileText(root / "shots-typing" / "boxes.txt");
    EXPECT_TRUE(holds(boxes, "salvo como \"Meu Roteiro 1\"")) << boxes;
}

// Two copies show one entry unmarked, and each marks it, neither having seen the other's mark:
// the one opening its marks menu after the other's mark, or both menus open before either
// marks; with no marks before, or another entry's. The marks merge as a set, and the file marks
// the entry once, beside the mark it held.
TEST_F(SharedUserFolder, AnEntryBothCopiesMarkIsMarkedOnce)
{
    struct Case {
        const char* name;
        bool otherMark;
        bool bothMenusOpen;
    };
    const Case cases[] = {
        { "sem-marcas", false, false },
        { "outra-marca", true, false },
        { "menus-abertos", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = user / c.name;
        const fs::path marks = folder / "MARKLIST.DTT";
        fs::create_directories(folder);
        if (c.otherMark)
            makeUserFile(root.path(), marks, "(intlist 62)");
        const std::string um = std::string(c.name) + "-um", dois = std::string(c.name) + "-dois";
        auto first = startCopy(root.path(), folder, um, "-");
        auto second = startCopy(root.path(), folder, dois, "-");
        ASSERT_TRUE(first && second);
        feed(*first, std::string(entryBrasil) + marksMenu);
        feed(*second, std::string(entryBrasil) + (c.bothMenusOpen ? marksMenu : ""));
        feed(*first, std::string(markChosen) + quitAnswered);
        first->closeInput();
        EXPECT_EQ(first->finish(runLimitMs), 0) << qel::test::fileText(root / (um + ".err"));
        const std::vector<std::string> marked = dumpedInts(dump(marks));
        ASSERT_EQ(marked.size(), c.otherMark ? 2u : 1u) << dump(marks);
        feed(*second, (c.bothMenusOpen ? "" : marksMenu) + std::string(markChosen) + quitAnswered);
        second->closeInput();
        EXPECT_EQ(second->finish(runLimitMs), 0) << qel::test::fileText(root / (dois + ".err"));
        EXPECT_EQ(dumpedInts(dump(marks)), marked) << dump(marks);
    }
}

namespace {

// The whole almanac's saved searches of the countries: the database's home, then "Países".
const char* const searchList = "click 116 224\nwait 1500\nclick 180 175\nwait 500\n";

// The text of the saved search in row ROW of the list, as a reader sees it (rows 20 pixels apart;
// the first one shows selected, the others dark on white).
int searchRowInk(const fs::path& shots, const std::string& name, int row)
{
    return pixelsIn(shots, name, 66, 150 + 20 * row, 214, 16, [](uint32_t c) { return c < 0x808080; });
}

} // namespace

// Another copy deletes saved searches while this one shows them: the list opened again shows
// what the file holds, and a search chosen there that the other copy then deletes is told, the
// list read again, rather than deleted a second time without a word.
TEST_F(SharedUserFolder, ASearchAnotherCopyDeletedIsToldAndTheListReadAgain)
{
    makeUserFile(root.path(), user / "PesqPais.DTT",
        R"((list (table ("Name" "Pesq X") ("Contents" (list "x"))) (table ("Name" "Pesq Y") ("Contents" (list "y")))
                 (table ("Name" "Pesq Z") ("Contents" (list "z")))))");
    // The other copy: the list, row ROW chosen and deleted, then the quit.
    auto deleteRow = [&](const std::string& name, int row) {
        std::string script = std::string("wait 1500\n") + searchList + "click 100 " + std::to_string(158 + 20 * row)
            + "\nwait 100\nclick 518 364\nwait 300\nkey Escape\nwait 300\nclose\nwait 100\nkey Enter\n";
        ASSERT_EQ(runCopy(root.path(), user, name, script), 0) << qel::test::fileText(root / (name + ".err"));
    };
    auto shows = startCopy(root.path(), user, "shows", "-");
    ASSERT_TRUE(shows);
    // Its list read once and closed; opened again once "Pesq Z" is gone; "Pesq Y" chosen, deleted
    // by the other copy meanwhile, and "Excluir".
    const std::string firstLook = std::string("wait 1500\n") + searchList + "key Escape\nwait 500\n";
    const std::string again = "click 180 175\nwait 500\nshot reopened\n";
    const std::string chosen = "click 100 178\nwait 100\nclick 518 364\nwait 300\nshot told\n"
                               "key Escape\nwait 300\nclose\nwait 100\nkey Enter\n";
    const size_t zGone = linesOf(firstLook).size();
    const size_t yGone = zGone + linesOf(again).size();
    std::string asked;
    size_t fed = 0;
    for (const std::string& line : linesOf(firstLook + again + chosen)) {
        ASSERT_EQ(shows->readLine(asked, runLimitMs), platform::ChildProcess::Read::Line)
            << qel::test::fileText(root / "shows.err");
        if (fed == zGone)
            deleteRow("z", 2);
        if (fed == yGone)
            deleteRow("y", 1);
        ++fed;
        ASSERT_TRUE(shows->writeLine(line));
    }
    shows->closeInput();
    EXPECT_EQ(shows->finish(runLimitMs), 0) << qel::test::fileText(root / "shows.err");
    const fs::path shots = root / "shots-shows";
    EXPECT_GT(searchRowInk(shots, "reopened", 1), 0) << "Pesq Y";
    EXPECT_EQ(searchRowInk(shots, "reopened", 2), 0) << "Pesq Z, deleted, still listed";
    EXPECT_EQ(searchRowInk(shots, "told", 1), 0) << "Pesq Y, deleted, still listed";
    std::string boxes = qel::test::fileText(shots / "boxes.txt");
    EXPECT_TRUE(holds(boxes, "\"Pesq Y\" n\xC3\xA3o est\xC3\xA1 mais salva")) << boxes;
    std::string searches = dump(user / "PesqPais.DTT");
    EXPECT_TRUE(holds(searches, "Pesq X") && !holds(searches, "Pesq Y") && !holds(searches, "Pesq Z")) << searches;
}

namespace {

// A database of the database's home, and how a new search of it is saved: its button, the OK of
// the choice it asks first (a region, a bloc; none for the countries and the states), where
// "Área" and "Densidade demográfica" lie in its field list, and the file of its searches.
struct SearchDatabase {
    const char* name;
    const char* button;
    const char* choiceOk;
    int areaRow;
    int densityRow;
    const char* file;
};

const SearchDatabase searchDatabases[] = {
    { "Pa\xC3\xADses", "180 175", nullptr, 311, 328, "PesqPais.DTT" },
    { "Estados", "460 175", nullptr, 277, 294, "PesqEsta.DTT" },
    { "Regi\xC3\xA3o", "180 305", "253 347", 277, 294, "PesqRegi.DTT" },
    { "Bloco econ\xC3\xB4mico", "460 305", "253 359", 311, 328, "PesqBloc.DTT" },
};

// The database's home, the database chosen and its "Nova Pesquisa" (named "Minha Pesquisa").
std::string newSearchOf(const SearchDatabase& database)
{
    std::string script = std::string("wait 1500\nclick 116 224\nwait 1500\nclick ") + database.button
        + "\nwait 500\nclick 386 365\nwait 500\n";
    if (database.choiceOk)
        script += std::string("click ") + database.choiceOk + "\nwait 500\n";
    return script;
}

// The field of that row added by a double click, then "Salvar".
std::string fieldSaved(int row)
{
    return "dblclick 100 " + std::to_string(row) + "\nwait 600\nclick 250 420\n";
}

// The criteria dialog closed, then the quit.
const char* const searchLeft = "wait 300\nkey Escape\nwait 500\nclose\nwait 100\nkey Enter\n";

// The saved search NAME as qelc dumps the search file: its table, from its opening to its close.
std::string searchEntry(const std::string& searches, const std::string& name)
{
    const std::string key = "(\"Name\" \"" + name + "\")";
    // The searches are the tables in the file's one list: the parentheses two deep.
    int depth = 0;
    bool quoted = false;
    size_t from = 0;
    for (size_t i = 0; i < searches.size(); ++i) {
        char c = searches[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            if (++depth == 2)
                from = i;
        } else if (c == ')' && depth-- == 2) {
            std::string entry = searches.substr(from, i + 1 - from);
            if (holds(entry, key))
                return entry;
        }
    }
    return std::string();
}

} // namespace

// Two copies save a new search under the name the criteria dialog offers, the later one's dialog
// opened before the earlier's save: the earlier copy's search stays as it saved it, and the
// later's is saved under the next name of its series, which the reader is told, and the driver
// that feeds the later copy its script is told too. For each of the four databases, each keeping
// its searches in a file of its own.
TEST_F(SharedUserFolder, ASearchNameAnotherCopySavedFirstIsNeverReplaced)
{
    for (const SearchDatabase& database : searchDatabases) {
        SCOPED_TRACE(database.name);
        const std::string tag = std::string(database.file).substr(0, 8);
        const fs::path file = user / database.file;
        auto later = startCopy(root.path(), user, "later-" + tag, "-");
        ASSERT_TRUE(later);
        Driver driver(*later);
        ASSERT_TRUE(driver.feed(newSearchOf(database)) && driver.awaitAsked())
            << qel::test::fileText(root / ("later-" + tag + ".err"));
        // Its dialog open, the other copy (a script run from a file) saves a search of the same
        // name first.
        const std::string name = "earlier-" + tag;
        ASSERT_EQ(runCopy(root.path(), user, name,
                      newSearchOf(database) + fieldSaved(database.areaRow) + "answer 1\n" + searchLeft),
            0)
            << qel::test::fileText(root / (name + ".err"));
        std::string earlier = dump(file);
        ASSERT_TRUE(holds(searchEntry(earlier, "Minha Pesquisa"), "\"\\xc1rea\"")) << earlier;
        EXPECT_TRUE(driver.feed(fieldSaved(database.densityRow) + searchLeft));
        EXPECT_EQ(driver.finish(), 0) << qel::test::fileText(root / ("later-" + tag + ".err"));
        std::string searches = dump(file);
        EXPECT_EQ(searchEntry(searches, "Minha Pesquisa"), searchEntry(earlier, "Minha Pesquisa")) << searches;
        EXPECT_TRUE(holds(searchEntry(searches, "Minha Pesquisa 1"), "\"Densidade demogr\\xe1fica\"")) << searches;
        std::string boxes = qel::test::fileText(root / ("shots-later-" + tag) / "boxes.txt");
        EXPECT_TRUE(holds(boxes, "salva como \"Minha Pesquisa 1\"")) << boxes;
        EXPECT_FALSE(holds(boxes, "\"Minha Pesquisa\" foi salva")) << boxes;
        // The driver is told the name too, in the notice's box line (OK its one button).
        std::string told = boxesHolding(driver.boxes(), "salva como \"Minha Pesquisa 1\"");
        EXPECT_EQ(told.rfind("@box 2147483696 ", 0), 0u) << told;
    }
}

namespace {

// The states' saved searches from the main menu: the database's home, then "Estados".
const char* const stateSearchList = "wait 1500\nclick 116 224\nwait 1500\nclick 460 175\nwait 500\n";
// In the list: row ROW chosen, then "Excluir".
std::string searchDeleted(int row)
{
    return "click 100 " + std::to_string(158 + 20 * row) + "\nwait 100\nclick 518 364\nwait 300\n";
}
// The yes of the question whether a saved search of that name is replaced, and the box that
// says it was saved.
const char* const replaceYes = "wait 300\nclick 240 308\nanswer 1\nwait 300\n";

} // namespace

// This copy's list shows "Minha Pesquisa" when another copy puts a search of its own under that
// name, over it or after deleting it; "Excluir" here then deletes nothing the reader did not see:
// the other copy's search stays, the reader is told, and the list shows it.
TEST_F(SharedUserFolder, ADeleteTakesOnlyTheSearchTheListShowed)
{
    const SearchDatabase& states = searchDatabases[1];
    struct Case {
        const char* what;
        std::string other;
    };
    const Case cases[] = {
        { "replaced", newSearchOf(states) + fieldSaved(states.areaRow) + replaceYes + searchLeft },
        { "deleted, then saved anew",
            stateSearchList + searchDeleted(0) + "click 386 365\nwait 500\n" + fieldSaved(states.areaRow)
                + "answer 1\n" + searchLeft },
    };
    const fs::path file = user / states.file;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(n++);
        makeUserFile(root.path(), file, R"((list (table ("Name" "Minha Pesquisa") ("Contents" (list "Estado")))))");
        auto shows = startCopy(root.path(), user, "shows" + tag, "-");
        ASSERT_TRUE(shows);
        feed(*shows, stateSearchList);
        ASSERT_EQ(runCopy(root.path(), user, "other" + tag, c.other), 0)
            << qel::test::fileText(root / ("other" + tag + ".err"));
        const std::string saved = searchEntry(dump(file), "Minha Pesquisa");
        ASSERT_TRUE(holds(saved, "\"\\xc1rea\"")) << saved;
        feed(*shows, searchDeleted(0) + "shot told\nkey Escape\nwait 300\nclose\nwait 100\nkey Enter\n");
        shows->closeInput();
        EXPECT_EQ(shows->finish(runLimitMs), 0) << qel::test::fileText(root / ("shows" + tag + ".err"));
        EXPECT_EQ(searchEntry(dump(file), "Minha Pesquisa"), saved);
        const fs::path shots = root / ("shots-shows" + tag);
        EXPECT_GT(searchRowInk(shots, "told", 0), 0) << "the other copy's search, not listed";
        std::string boxes = qel::test::fileText(shots / "boxes.txt");
        EXPECT_TRUE(holds(boxes, "\"Minha Pesquisa\" foi modificada depois que a lista foi mostrada")) << boxes;
    }
}

// A copy's "Salvar" is refused while another program holds the states' searches, its search
// waiting for a later save; another copy then saves its own under the same name. The list shows
// both, and deleting one of them deletes that one only: the other copy's, or the one that waited,
// which goes to the file in no form.
TEST_F(SharedUserFolder, ADeleteTakesOneOfTwoSearchesOfAName)
{
    const SearchDatabase& states = searchDatabases[1];
    const fs::path file = user / states.file;
    struct Case {
        const char* what;
        int row;
        const char* kept;
        const char* gone;
    };
    // The list: "Outra", then the file's "Minha Pesquisa" (the other copy's, with "Densidade
    // demográfica"), then the one waiting here (with "Área").
    const Case cases[] = {
        { "the other copy's", 1, "\"\\xc1rea\"", "\"Densidade demogr\\xe1fica\"" },
        { "the one waiting", 2, "\"Densidade demogr\\xe1fica\"", "\"\\xc1rea\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(c.row);
        makeUserFile(root.path(), file, R"((list (table ("Name" "Outra") ("Contents" (list "Estado")))))");
        auto waits = startCopy(root.path(), user, "waits" + tag, "-");
        ASSERT_TRUE(waits);
        feed(*waits, std::string(stateSearchList) + "click 386 365\nwait 500\n");
        {
            auto holder = holdFile(file, root.path());
            feed(*waits, fieldSaved(states.areaRow) + "answer 1\nwait 300\nkey Escape\nwait 500\n");
        }
        ASSERT_EQ(runCopy(root.path(), user, "saves" + tag,
                      newSearchOf(states) + fieldSaved(states.densityRow) + "answer 1\n" + searchLeft),
            0)
            << qel::test::fileText(root / ("saves" + tag + ".err"));
        feed(*waits, "click 460 175\nwait 500\nshot both\n" + searchDeleted(c.row) + "key Escape\nwait 300\n"
                + "close\nwait 100\nkey Enter\n");
        waits->closeInput();
        EXPECT_EQ(waits->finish(runLimitMs), 0) << qel::test::fileText(root / ("waits" + tag + ".err"));
        const fs::path shots = root / ("shots-waits" + tag);
        ASSERT_GT(searchRowInk(shots, "both", 2), 0) << "the search waiting, not listed beside the other";
        std::string boxes = qel::test::fileText(shots / "boxes.txt");
        ASSERT_TRUE(holds(boxes, "PesqEsta.DTT")) << "the save was not refused: " << boxes;
        std::string searches = dump(file);
        std::string kept = searchEntry(searches, "Minha Pesquisa");
        EXPECT_TRUE(holds(kept, c.kept) && !holds(kept, c.gone)) << searches;
        EXPECT_TRUE(holds(searchEntry(searches, "Outra"), "Estado")) << searches;
        EXPECT_FALSE(holds(searches, "Minha Pesquisa 1")) << searches;
    }
}

// This copy's list shows "Minha Pesquisa" and its criteria dialog makes a new search; another copy
// then puts a search of its own in place of "Minha Pesquisa". This copy saves its search as "Outra"
// (or saves nothing yet), then under "Minha Pesquisa", "Sim" to replacing the one its list showed:
// the other copy's search, which this copy never showed, stays, and this copy's goes under the next
// free name, which the reader is told. A save of another search does not make every search the file
// then holds one this copy showed.
TEST_F(SharedUserFolder, ASaveOfAnotherSearchDoesNotMakeTheOtherCopysSearchOneThisCopyShowed)
{
    const SearchDatabase& states = searchDatabases[1];
    const fs::path file = user / states.file;
    // The name field's text at its end, and COUNT of its last characters taken back.
    auto nameCut = [](int count) {
        std::string keys = "click 350 110\nkey End\n";
        for (int i = 0; i < count; ++i)
            keys += "key Backspace\n";
        return keys;
    };
    struct Case {
        const char* what;
        std::string between;
        const char* outra;
    };
    const Case cases[] = {
        { "another search saved between",
            nameCut(14) + "text \"Outra\"\nclick 250 420\nanswer 1\nwait 300\n" + nameCut(5),
            "\"Densidade demogr\\xe1fica\"" },
        { "nothing saved between", nameCut(14), nullptr },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(n++);
        makeUserFile(root.path(), file, R"((list (table ("Name" "Minha Pesquisa") ("Contents" (list "Estado")))))");
        auto um = startCopy(root.path(), user, "um" + tag, "-");
        ASSERT_TRUE(um);
        Driver driver(*um);
        // Its list shown, "Nova Pesquisa", "Densidade demográfica" added.
        ASSERT_TRUE(driver.feed(std::string(stateSearchList) + "click 386 365\nwait 500\ndblclick 100 "
                        + std::to_string(states.densityRow) + "\nwait 600\n")
            && driver.awaitAsked())
            << qel::test::fileText(root / ("um" + tag + ".err"));
        ASSERT_EQ(runCopy(root.path(), user, "dois" + tag,
                      newSearchOf(states) + fieldSaved(states.areaRow) + replaceYes + searchLeft),
            0)
            << qel::test::fileText(root / ("dois" + tag + ".err"));
        const std::string theOthers = searchEntry(dump(file), "Minha Pesquisa");
        ASSERT_TRUE(holds(theOthers, "\"\\xc1rea\"")) << theOthers;
        // "Sim": the notice that names the free name is answered by the driver.
        EXPECT_TRUE(driver.feed(c.between + "text \"Minha Pesquisa\"\nclick 250 420\nwait 300\nclick 240 308\nwait 300\n"
            + searchLeft));
        EXPECT_EQ(driver.finish(), 0) << qel::test::fileText(root / ("um" + tag + ".err"));
        const std::string searches = dump(file);
        EXPECT_EQ(searchEntry(searches, "Minha Pesquisa"), theOthers) << searches;
        EXPECT_TRUE(holds(searchEntry(searches, "Minha Pesquisa 1"), "\"Densidade demogr\\xe1fica\"")) << searches;
        if (c.outra) {
            EXPECT_TRUE(holds(searchEntry(searches, "Outra"), c.outra)) << searches;
        }
        const std::string boxes = qel::test::fileText(root / ("shots-um" + tag) / "boxes.txt");
        EXPECT_TRUE(holds(boxes, "salva como \"Minha Pesquisa 1\"")) << boxes;
        EXPECT_FALSE(holds(boxes, "\"Minha Pesquisa\" foi salva")) << boxes;
    }
}

// Preferences that another program holds all through a copy's start are not taken for missing:
// the copy runs on the shipped ones and does not write them over the reader's at its end.
TEST_F(SharedUserFolder, PreferencesNotReadAtTheStartAreNotWrittenOver)
{
    const std::string quit = "wait 1500\nclose\nwait 100\nkey Enter\n";
    ASSERT_EQ(runCopy(root.path(), user, "first", quit), 0);
    fs::path prefs = user / "PREFS.DAT";
    ASSERT_TRUE(fs::exists(prefs));
    const auto longAgo = fs::last_write_time(prefs) - std::chrono::hours(24 * 365);
    fs::last_write_time(prefs, longAgo);
    auto holder = holdFile(prefs, root.path());
    ASSERT_TRUE(fs::exists(root / "taken"));
    EXPECT_EQ(runCopy(root.path(), user, "second", quit), 0) << qel::test::fileText(root / "second.err");
    holder->stop();
    EXPECT_EQ(fs::last_write_time(prefs), longAgo);
}

namespace {

// A copy of the whole almanac on 5 May 1998: appointments typed on DAYS days of its own (STEP
// days apart from the 5th on), a search of the countries saved as "Pesquisa NAME" and a tour
// made in the tour editor as "Roteiro NAME"; then the quit.
std::string almanacScript(const std::string& name, int step, int days)
{
    std::string script = "date 1998-05-05 10:00\nwait 1500\nclick 116 330\nwait 1500\n";
    for (int i = 0; i < days; ++i) {
        for (int k = 0; k < std::abs(step); ++k)
            script += step > 0 ? "click 72 104\nwait 100\n" : "click 36 104\nwait 100\n";
        script += "click 400 237\ntext \"Dia " + name + std::to_string(i) + "\"\nkey Enter\nwait 100\n";
    }
    // Back to the main menu, which closes the agenda.
    script += "click 356 28\nwait 1500\n";
    // The database: the countries, a new search of South America, named and saved.
    script += "click 116 224\nwait 1500\nclick 180 175\nwait 500\nclick 386 365\nwait 500\n"
              "dblclick 140 192\nwait 600\nclick 490 180\nwait 600\ndblclick 490 249\nwait 600\n"
              "dblclick 300 110\nkey End\n";
    for (int i = 0; i < 40; ++i)
        script += "key Backspace\n";
    script += "text \"Pesquisa " + name + "\"\nclick 250 420\nanswer 1\nwait 300\nkey Escape\nwait 1000\n";
    // The main menu's word search, its tour editor, a new tour named and the editor's OK.
    script += "click 356 28\nwait 1500\nclick 100 452\nwait 300\nclick 200 73\ntext \"tarsila\"\nkey Enter\nwait 100\nclick 500 247\n"
              "wait 100\nclick 280 420\nwait 100\nclick 500 197\nwait 300\nclick 166 348\nwait 300\n"
              "text \"Roteiro "
        + name + "\"\nkey Enter\nwait 300\nclick 490 348\nwait 300\n";
    return script + "close\nwait 100\nkey Enter\n";
}

int trialCount()
{
    // Why 4: enough interleavings for every test run to meet some overlap, while the run stays
    // within seconds; `make stress` asks for many more.
    constexpr int everyRun = 4;
    const char* asked = std::getenv("VELARIM_STRESS_TRIALS");
    int trials = asked ? std::atoi(asked) : everyRun;
    return trials > 0 ? trials : everyRun;
}

} // namespace

// Each copy is given its script a line at a time, as it asks for them: the two copies' actions
// are interleaved in an order drawn from the seed, the second starting after a number of the
// first's drawn too, so that every trial runs each copy's reading and saving of a file between
// the other's in another order.
TEST(SharedUserFolderStress, TwoCopiesAtOnceLoseNothing)
{
    const char* seedText = std::getenv("VELARIM_STRESS_SEED");
    std::mt19937 random(seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 1998u);
    // Why 3: a few days each keep a trial short, and give each copy several days to save whose
    // saving meets the other's.
    constexpr int days = 3;
    const int trials = trialCount();
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempFolder root("velarim-stress");
        fs::path user = root / "user";
        fs::create_directories(user);
        const char* names[] = { "A", "B" };
        std::vector<std::string> scripts[] = { linesOf(almanacScript("A", -1, days)),
            linesOf(almanacScript("B", 1, days)) };
        std::unique_ptr<platform::ChildProcess> copies[] = { startCopy(root.path(), user, "A", "-"),
            startCopy(root.path(), user, "B", "-") };
        ASSERT_TRUE(copies[0] && copies[1]);
        size_t given[] = { 0, 0 };
        // The first copy's lines given before the second's start.
        size_t head = std::uniform_int_distribution<size_t>(0, scripts[0].size())(random);
        bool flowing = true;
        while (flowing && (given[0] < scripts[0].size() || given[1] < scripts[1].size())) {
            int which = given[0] < head ? 0 : int(std::uniform_int_distribution<int>(0, 1)(random));
            if (given[which] == scripts[which].size())
                which = 1 - which;
            std::string asked;
            flowing = copies[which]->readLine(asked, runLimitMs) == platform::ChildProcess::Read::Line
                && copies[which]->writeLine(scripts[which][given[which]]);
            ++given[which];
        }
        EXPECT_TRUE(flowing);
        for (int c = 0; c < 2; ++c) {
            copies[c]->closeInput();
            EXPECT_EQ(copies[c]->finish(runLimitMs), 0) << qel::test::fileText(root / (std::string(names[c]) + ".err"));
        }
        std::string agenda = dump(user / "Agenda.DTT");
        std::string searches = dump(user / "PesqPais.DTT");
        std::string tours = dump(user / "RotPesq.DTT");
        for (const char* name : names) {
            for (int i = 0; i < days; ++i) {
                std::string typed = "Dia " + std::string(name) + std::to_string(i);
                EXPECT_TRUE(holds(agenda, typed)) << typed << " (head " << head << ")\n" << agenda;
            }
            EXPECT_TRUE(holds(searches, "Pesquisa " + std::string(name))) << head << "\n" << searches;
            EXPECT_TRUE(holds(tours, "Roteiro " + std::string(name))) << head << "\n" << tours;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("%d trials\n", trials);
}
