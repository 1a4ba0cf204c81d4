// Every way the program ends is a status of the README's table, each way one row here, run on the
// real program: a quit, each signal to end (also while a fed run's driver reads none of its
// answers), the display gone and a second start end with 0; what it printed that standard output
// did not take with 1 (a fed run's answers whose reader went away too, after the end's saves);
// each refusal at the start with 2 (and the start after one on the same user folder opens its
// window); a headless run that waits for input its script does not give with 3, after the end's
// saves; a damaged content file with 255. No run ends by a signal it was not sent.
//
// The rows run side by side, each a few lines of shell in a folder of its own under a bound of
// its own (which ends the row's every process); those that show something on the display run one
// after another on one X server, whose second screen has no true colour.

#include "tests/support/FileText.h"
#include "tests/support/MirroredDisk.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace exitStatusRunTest {

namespace fs = std::filesystem;

namespace {

using qel::test::fileText;
using qel::test::shellQuoted;

// What the rows' shell lines share besides the program and the disk: the user folder, and two
// waits (bounded by the row's own bound).
constexpr const char* shared = R"(
export VELARIM_USER_DIR="$PWD/user"
# Until the file holds the text.
holds() { until grep -qF -- "$2" "$1" 2>/dev/null; do sleep 0.05; done; }
# The first window with the title shown on the display, once there is one.
shown() {
    while :; do
        for w in $(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\".*/\1/p"); do
            xwininfo -id "$w" | grep -q IsViewable && { echo "$w"; return; }
        done
        sleep 0.1
    done
}
)";

// The script that opens the first video's page and plays it: on the copy, whose video is
// missing, a box says so.
constexpr const char* firstVideo = "wait 1500\nclick 320 118\nwait 1500\nclick 175 250\nwait 500\n"
                                   "dblclick 160 130\nwait 1500\nclick 445 399\n";

// The agenda from the main menu, PENDENTE typed at 09:30 and Enter; the script then ends, the
// agenda still open.
constexpr const char* typedAppointment = "date 2026-12-14 10:00\nwait 1500\nclick 116 330\nwait 1500\n"
                                         "click 400 257\ntext \"PENDENTE\"\nkey Enter\nwait 100\n";

struct Row {
    const char* way; // as the README's table puts it
    int status;
    // The shell lines, in the row's folder: they write the program's status to status.txt.
    std::string run;
    // What standard error (err.txt) says, when it must say something.
    std::string said;
    // More to check, in the row's folder.
    std::function<void(const fs::path&)> more = {};
    // The script the lines name "s".
    std::string script = "wait 100\n";
};

// How a run ended, from the status its shell saw: a signal that ended it (the shell's 128 and the
// signal's number, up to the system's last, 64), or no end within the row's bound, is named as
// such.
std::string endOf(const std::string& recorded)
{
    if (recorded.empty())
        return "no end within the bound";
    int status = std::atoi(recorded.c_str());
    if (status > 128 && status <= 128 + 64)
        return "ended by signal " + std::to_string(status - 128);
    return "status " + std::to_string(status);
}

// A status a row's shell recorded, for the expectations: the run's end as endOf names it.
std::string statusIn(const fs::path& file)
{
    std::string text = fileText(file);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return endOf(text);
}

std::string statusOf(int status)
{
    return endOf(std::to_string(status));
}

// The box's window inside the screen, from xwininfo's lines.
bool insideScreen(const std::string& geometry, int width, int height)
{
    auto field = [&](const std::string& name) {
        size_t at = geometry.find(name);
        return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + name.size());
    };
    int x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:"), w = field("Width:"),
        h = field("Height:");
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height;
}

} // namespace

TEST(ExitStatusRun, EveryWayTheProgramEndsIsTheStatusTheReadmeNames)
{
    TempFolder scratch("velarim-exit-status");
    const fs::path disk = fs::path(QEL_DISK_ROOT) / "disk";
    // A copy of the disk in a folder whose name is no ASCII, "Almanaque Ação" as the system names it
    // (UTF-8): its first video is missing, and its agenda's content is empty.
    const fs::path copy = scratch.path() / "Meus Discos" / "Almanaque A\xC3\xA7\xC3\xA3o" / "disk";
    qel::test::mirrorDisk(disk, copy, { { "Media/Movies/vd0001.avi", std::nullopt }, { "Media/Agenda.dat", "" } });
    // A content folder with the cursors and no settings, and one with the settings and no cursors.
    fs::create_directories(scratch.path() / "sem-ini");
    fs::create_directory_symlink(disk / "cursors", scratch.path() / "sem-ini" / "cursors");
    fs::create_directories(scratch.path() / "sem-cursores");
    fs::copy_file(disk / "VL98.ini", scratch.path() / "sem-cursores" / "VL98.ini");
    // The screen's size, for the box that must fit it.
    constexpr int screenWidth = 800, screenHeight = 600;
    qel::test::PrivateDisplay display(
        std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24 -screen 1 800x600x8",
        { "xwininfo", "xdotool" });
    ASSERT_TRUE(display.ready());

    const std::string onCopy = "\"$program\" --headless --disk " + shellQuoted(copy.string()) + " ";
    const std::string headless = "\"$program\" --headless --disk \"$disk\" ";
    const std::string window = "\"$program\" --disk \"$disk\" ";
    // The run waits for the line after its first on a pipe that stays open, and is sent the signal.
    auto signalled = [&](const char* signal) {
        return "mkfifo feed\nexec 3<>feed\n" + headless + "--script - Agenda <feed >fed.txt 2>err.txt & pid=$!\n"
            + "echo 'wait 300' >&3\nholds fed.txt '@ready 300'\nkill -" + signal + " $pid\nwait $pid";
    };
    // The script named is a FIFO that no one writes: once the run has it open, and waits for its
    // lines, it is sent the signal.
    auto signalledOnFifo = [&](const char* signal) {
        return "mkfifo fifo\n" + headless + "--script fifo Agenda 2>err.txt & pid=$!\n"
            + "until ls -l /proc/$pid/fd 2>/dev/null | grep -q '/fifo$'; do sleep 0.05; done\nkill -" + signal
            + " $pid\nwait $pid";
    };
    // The driver sends the script and a line the run refuses, whose error tells that every line
    // before it was played; it then closes its end of the answers, and sends one line more.
    const std::string readerGone = "mkfifo feed answers\nexec 3<>feed\n" + headless
        + "--script - <feed >answers 2>err.txt & pid=$!\nexec 4<answers\ncat s >&3\necho refused >&3\n"
          "grep -m1 -q '^@error' <&4\nexec 4<&-\necho 'wait 10' >&3\nwait $pid";
    // The driver sends the script and ten thousand lines more, and reads none of the answers: once
    // the run writes no more (half a pipe's worth written, the same count at the next look), it is
    // sent the signal.
    auto unread = [&](const char* signal) {
        return "mkfifo answers\nexec 4<>answers\n{ cat s; yes 'wait 1' | head -10000; } >lines\n" + headless
            + "--script - <lines >answers 2>err.txt & pid=$!\n"
              "written() { sed -n 's/^wchar: //p' /proc/$pid/io; }\nbefore=-1\n"
              "until now=$(written) && [ \"$now\" -ge 32768 ] && [ \"$now\" = \"$before\" ]; do before=$now; "
              "sleep 0.1; done\nkill -"
            + signal + " $pid\nwait $pid";
    };
    // What the end saves: the appointment, and the preferences.
    auto endSaved = [](const fs::path& folder) {
        EXPECT_NE(fileText(folder / "user" / "Agenda.DTT").find("PENDENTE"), std::string::npos);
        EXPECT_TRUE(fs::exists(folder / "user" / "PREFS.DAT"));
    };
    // The rows that show something on the display, one after another on its one X server, so
    // that each finds the one window there is.
    const Row onTheDisplay[] = {
        { "0: the display gone (the window's connection killed)", 0,
            window + "2>err.txt & pid=$!\nxdotool windowkill \"$(shown 'Velarim 98')\"\nwait $pid",
            "the connection to the display is gone" },
        { "0: a second start, which brings the first window to the front", 0,
            window + "2>first-err.txt & first=$!\nshown 'Velarim 98' >/dev/null\n" + window
                + "2>err.txt\necho $? >status.txt\nkill -TERM $first\nwait $first\necho $? >first.txt\nexit",
            "",
            [](const fs::path& folder) {
                EXPECT_EQ(statusIn(folder / "first.txt"), "status 0")
                    << "the first copy, sent SIGTERM: " << fileText(folder / "first-err.txt");
            } },
        // The next start on the same user folder, with a display, opens its window: SIGTERM then
        // ends it without asking, with status 0, after the quit's saves.
        { "2: no display", 2,
            "env -u DISPLAY -u WAYLAND_DISPLAY " + window + "2>err.txt\necho $? >status.txt\n" + window
                + "2>next-err.txt & pid=$!\nshown 'Velarim 98' >/dev/null\nkill -TERM $pid\nwait $pid\n"
                  "echo $? >next.txt\nexit",
            "no display: set DISPLAY",
            [](const fs::path& folder) {
                EXPECT_EQ(statusIn(folder / "next.txt"), "status 0") << fileText(folder / "next-err.txt");
                EXPECT_TRUE(fs::exists(folder / "user" / "PREFS.DAT")) << "the quit's saves";
            } },
        { "2: a display without true colour", 2, "DISPLAY=\"$DISPLAY.1\" " + window + "2>err.txt",
            "has 8 bits a pixel in a colour map; the program needs true colour, 15 bits a pixel or more" },
        // With a display the refusal is also a box, which wraps its long text and fits the screen.
        { "2: no content folder, told in a box", 2,
            "VELARIM_DISK=\"$PWD/nowhere\" \"$program\" 2>err.txt & pid=$!\nw=$(shown 'Velarim 98')\n"
            "xwininfo -id \"$w\" >box.txt\nxdotool key --window \"$w\" Return\nwait $pid",
            "/nowhere does not exist",
            [&](const fs::path& folder) {
                std::string box = fileText(folder / "box.txt");
                EXPECT_TRUE(insideScreen(box, screenWidth, screenHeight)) << box;
            } },
    };
    // The others side by side.
    const Row sideBySide[] = {
        { "0: a quit", 0, headless + "--script s 2>err.txt", "", {}, "wait 1500\nclose\nwait 300\nkey Enter\n" },
        { "0: SIGTERM", 0, signalled("TERM"), "" },
        { "0: SIGINT", 0, signalled("INT"), "" },
        { "0: SIGHUP", 0, signalled("HUP"), "" },
        { "0: SIGTERM while the script is read from a FIFO no one writes", 0, signalledOnFifo("TERM"), "" },
        { "0: SIGINT while the script is read from a FIFO no one writes", 0, signalledOnFifo("INT"), "" },
        { "0: SIGTERM while the driver reads none of a fed run's answers", 0, unread("TERM"), "", endSaved,
            typedAppointment },
        { "0: SIGINT while the driver reads none of a fed run's answers", 0, unread("INT"), "", endSaved,
            typedAppointment },
        { "0: SIGHUP while the driver reads none of a fed run's answers", 0, unread("HUP"), "", endSaved,
            typedAppointment },
        { "0: a quit, its script written into a FIFO", 0,
            "mkfifo fifo\n" + headless + "--script fifo 2>err.txt & pid=$!\ncat s >fifo\nwait $pid", "", {},
            "wait 1500\nclose\nwait 300\nkey Enter\n" },
        { "1: --help, standard output full", 1, "\"$program\" --help >/dev/full 2>err.txt",
            "standard output: no space left on device" },
        { "1: --version, standard output closed", 1, "\"$program\" --version >&- 2>err.txt", "standard output: " },
        { "1: a fed script's answers, standard output full", 1,
            "printf 'wait 10\\n' | " + headless + "--script - Agenda >/dev/full 2>err.txt", "standard output: " },
        // The run ends as at a signal, after saving what the end saves.
        { "1: a fed script's answers, their reader gone", 1, readerGone, "standard output: no process reads the pipe",
            endSaved, typedAppointment },
        { "2: an unknown option", 2, headless + "--script s --nope 2>err.txt", "unknown option --nope" },
        // Agenda is the one word the program takes; any other word is refused rather than
        // ignored, and the agenda's word is read in any letter case: the agenda on its own ends
        // its run without the almanac's quit question, which would leave this script's run
        // waiting (3).
        { "2: a word other than Agenda", 2, headless + "--script s Foo 2>err.txt", "unknown option Foo" },
        { "0: the agenda on its own, its word in capitals", 0, headless + "--script s AGENDA 2>err.txt", "", {},
            "wait 1500\n" },
        { "0: the agenda on its own, its word in lower case", 0, headless + "--script s agenda 2>err.txt", "", {},
            "wait 1500\n" },
        { "2: an option without its value", 2, "\"$program\" --disk 2>err.txt", "--disk needs a value" },
        { "2: --headless without --script", 2, headless + "2>err.txt", "--headless needs --script" },
        { "2: --script without --headless", 2, window + "--script s 2>err.txt", "--script needs --headless" },
        { "2: no content folder", 2, "VELARIM_DISK=\"$PWD/nowhere\" \"$program\" --headless --script s 2>err.txt",
            "/nowhere does not exist" },
        { "2: a content folder without its settings", 2,
            "\"$program\" --headless --script s --disk " + shellQuoted((scratch.path() / "sem-ini").string())
                + " 2>err.txt",
            "sem-ini holds no VL98.ini" },
        { "2: a content folder without the cursors", 2,
            "\"$program\" --headless --script s --disk " + shellQuoted((scratch.path() / "sem-cursores").string())
                + " 2>err.txt",
            "sem-cursores lacks the program's cursors" },
        { "2: a screens folder that is not there", 2, headless + "--script s --screens nowhere 2>err.txt",
            "the screens folder nowhere is not there" },
        { "2: --script - without a standard input", 2, headless + "--script - <&- 2>err.txt",
            "--script - reads the script from standard input" },
        { "2: a script that cannot be read", 2, headless + "--script nowhere.script 2>err.txt",
            "cannot read the script nowhere.script" },
        { "2: a script with a wrong line", 2, headless + "--script s 2>err.txt", "s:2: ", {}, "wait 10\njump 1 2\n" },
        { "3: the quit question waits after the script's end", 3, headless + "--script s 2>err.txt",
            "the program still runs 60 s after its window was closed; the quit's question (the dialog QuitDlg) "
            "waits for an answer" },
        // The run then ends as at a signal: what its end saves is saved, the appointment typed
        // in the agenda and left open with it.
        { "3: the quit question waits after a script that typed an appointment", 3, headless + "--script s 2>err.txt",
            "the quit's question (the dialog QuitDlg) waits for an answer",
            [](const fs::path& folder) {
                EXPECT_NE(fileText(folder / "user" / "Agenda.DTT").find("PENDENTE"), std::string::npos);
            },
            typedAppointment },
        // And what the end could not save is named on standard error, one line, as at a signal.
        { "3: the quit question waits after a script that typed an appointment, the agenda held", 3,
            "exec 4>>user/Agenda.DTT && flock -x 4\n" + headless + "--script s 4>&- 2>err.txt",
            "the quit's question (the dialog QuitDlg) waits for an answer",
            [](const fs::path& folder) {
                std::string said = fileText(folder / "err.txt");
                size_t at = said.find("N\xC3\xA3o foi poss\xC3\xADvel salvar a agenda");
                ASSERT_NE(at, std::string::npos) << said;
                std::string line = said.substr(at, said.find('\n', at) - at);
                EXPECT_NE(line.find("em uso por outro programa"), std::string::npos) << line;
                EXPECT_NE(line.find("se perderam"), std::string::npos) << line;
                EXPECT_EQ(fileText(folder / "user" / "Agenda.DTT"), "") << "never written over";
            },
            typedAppointment },
        { "3: an answer that no box takes", 3, headless + "--script s 2>err.txt", "answer 1 was never taken", {},
            "answer 1\n" },
        // The box names the missing video as the system names it.
        { "3: a box with no scripted answer", 3, onCopy + "--script s 2>err.txt",
            "a message box has no scripted answer: \"Cannot instantiate movie: " + copy.string()
                + "/Media/Movies/vd0001.avi\" (OK)",
            {}, firstVideo },
        { "3: a script fed on standard input that ends while a box waits", 3,
            onCopy + "--script - <s >fed.txt 2>err.txt", "a message box has no scripted answer",
            [](const fs::path& folder) { EXPECT_NE(fileText(folder / "fed.txt").find("@box "), std::string::npos); },
            firstVideo },
        { "255: a damaged content file", 255, onCopy + "--script s Agenda 2>err.txt",
            "O arquivo Media/Agenda.dat est\xC3\xA1 danificado", {}, "answer 1\n" },
    };

    // Each row under its bound, the display's in one chain.
    std::vector<const Row*> rows;
    std::string runs;
    std::string chain;
    for (std::span<const Row> table : { std::span<const Row>(onTheDisplay), std::span<const Row>(sideBySide) }) {
        for (const Row& row : table) {
            fs::path folder = scratch.path() / ("row" + std::to_string(rows.size()));
            rows.push_back(&row);
            fs::create_directories(folder / "user");
            std::ofstream(folder / "s") << row.script;
            std::ofstream(folder / "run.sh")
                << "cd " << shellQuoted(folder.string()) << " || exit 1\n"
                << "program=" << shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/velarim") << "\ndisk="
                << shellQuoted(disk.string()) << "\nexport LSAN_OPTIONS="
                << shellQuoted("suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp") << shared << row.run
                << "\necho $? >status.txt\n";
            // Why the bound: a row that never ends is a failure of its own, not a hung test; the
            // bound ends every process of its row. A row takes a few seconds, up to 20 under the
            // sanitizers on a loaded machine; the display's five rows in a row stay well within
            // the test runner's limit even when each one hangs.
            std::string bounded = "timeout -k 5 90 sh " + shellQuoted((folder / "run.sh").string()) + "\n";
            (table.data() == onTheDisplay ? chain : runs) += bounded;
        }
    }
    std::ofstream(scratch.path() / "display.sh") << chain;
    runs += "sh " + shellQuoted((scratch.path() / "display.sh").string()) + "\n";
    std::ofstream(scratch.path() / "runs.txt") << runs;
    // Why four at a time: each run is one core's work, and the test runner runs other tests beside.
    unsigned parallel = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::string command = "xargs -P " + std::to_string(parallel) + " -d '\\n' -n 1 sh -c <"
        + shellQuoted((scratch.path() / "runs.txt").string()) + " >/dev/null 2>&1";
    std::system(command.c_str());

    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = *rows[i];
        SCOPED_TRACE(row.way);
        fs::path folder = scratch.path() / ("row" + std::to_string(i));
        std::string said = fileText(folder / "err.txt");
        EXPECT_EQ(statusIn(folder / "status.txt"), statusOf(row.status)) << said;
        if (!row.said.empty()) {
            EXPECT_NE(said.find(row.said), std::string::npos) << said;
        }
        if (row.more)
            row.more(folder);
    }
}

} // namespace exitStatusRunTest
