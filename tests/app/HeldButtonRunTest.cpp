// A main-menu button held while far more characters are typed than the event queue keeps
// (10,100: the pool and the 10,000 kept behind it) still gets its release: the section opens on
// it, as after a plain click, and the window's close then asks its question, whose answer ends
// the run with status 0. The characters typed are one letter over and over or ten letters in
// turn: either way the newest are refused at the bound, and the release goes in behind them.
//
// In a real window (Xvfb, openbox, keys sent by xdotool as a hand types them), letters typed while
// "Busca" is held, more than the queue keeps, reach the search's field when the button is let go
// as they were typed, from the first and without a gap, a letter typed twice included; the field's
// text is read back from the clipboard ("Procurar" selects it, Control+C copies it).

#include "platform/gfx/Png.h"
#include "platform/sys/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/DisplayWindow.h"
#include "tests/support/FileText.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace heldButtonRunTest {

namespace fs = std::filesystem;

namespace {

    using qel::test::fileText;

    // "Banco de Dados" on the main menu.
    constexpr const char* button = "116 224";
    // The section's screen once it is drawn, then the close and its question's answer.
    constexpr const char* shownAndClosed = "wait 1500\nshot section\nclose\nwait 100\nkey Enter\n";

    // A run of the program headless on the almanac's disk in a folder of its own (user folder,
    // pictures, standard error); its exit status.
    struct Program {
        explicit Program(const std::string& script)
            : folder("velarim-held-button")
        {
            fs::create_directories(folder / "user");
            fs::create_directories(folder / "shots");
            std::ofstream(folder / "input.script") << script;
            std::string command = "VELARIM_USER_DIR='" + (folder / "user").string() + "' LSAN_OPTIONS=suppressions='"
                + std::string(QEL_TEST_DATA) + "/../lsan.supp' '" + std::string(QEL_BUILD_DIR)
                + "/bin/velarim' --headless --disk '" + std::string(QEL_DISK_ROOT) + "/disk' --script '"
                + (folder / "input.script").string() + "' --screens '" + (folder / "shots").string() + "' 2>'"
                + (folder / "err.txt").string() + "'";
            int result = std::system(command.c_str());
            status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        }

        std::string shot(const char* name) const { return fileText(folder / "shots" / (std::string(name) + ".png")); }
        std::string err() const { return fileText(folder / "err.txt"); }

        TempFolder folder;
        int status = -1;
    };

} // namespace

TEST(HeldButtonRun, APressHeldWhileMoreIsTypedThanTheQueueKeepsStillGetsItsRelease)
{
    Program clicked(std::string("wait 1500\nclick ") + button + "\n" + shownAndClosed);
    ASSERT_EQ(clicked.status, 0) << clicked.err();
    const std::string section = clicked.shot("section");
    ASSERT_FALSE(section.empty());
    Program untouched(std::string("wait 1500\nshot section\nclose\nwait 100\nkey Enter\n"));
    ASSERT_NE(untouched.shot("section"), section) << "the click opens the section";

    struct Typed {
        const char* name;
        std::string text;
    };
    std::string turns;
    while (turns.size() < 10100)
        turns += "abcdefghij";
    const Typed typed[] = { { "one letter over and over", std::string(10100, 'a') },
        { "ten letters in turn", turns.substr(0, 10100) } };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.name);
        Program held(std::string("wait 1500\ndown ") + button + "\ntext \"" + t.text + "\"\nup " + button + "\n"
            + shownAndClosed);
        EXPECT_EQ(held.status, 0) << held.err();
        EXPECT_TRUE(held.shot("section") == section) << "the section did not open on the release";
    }
}

TEST(HeldButtonRun, LettersTypedWhileAButtonIsHeldReachTheFieldAsTypedWithoutAGap)
{
    // Why 6,000: the queue keeps 10,050 events (its pool and the 10,000 kept beyond it), and each
    // letter typed is its character and its key's release, so some 5,000 letters fill it; 6,000
    // pass that with a margin that the letters whose releases the window system merges into the
    // next press (a few hundred) cannot take up, and xdotool types them in about a second.
    constexpr size_t typed = 6000;
    // Why: a window's start takes up to 9 s with the tests running side by side (more under the
    // sanitizers), and the field takes its 5,000 letters in some seconds (ten times as many under
    // the sanitizers); a run that takes this long has hung.
    constexpr int limitMs = 120000;
    // "Busca" on the main menu; "Procurar" on the search's dialog.
    constexpr const char* busca = "102 452";
    constexpr const char* procurar = "500 77";

    // Letters as a hand types them, drawn by the sequence of the classic generator from a seed of
    // the test's own; about one in twenty-six is the letter before it again.
    std::string letters;
    for (uint32_t seed = 20261216; letters.size() < typed;) {
        seed = seed * 214013 + 2531011;
        letters += char('a' + (seed >> 16 & 0x7FFF) % 26);
    }

    // The main menu as it shows once drawn, from the program played headless.
    Program twin("wait 1500\nshot inicio\nclose\nwait 100\nkey Enter\n");
    ASSERT_EQ(twin.status, 0) << twin.err();
    std::optional<platform::gfx::Surface> menu
        = platform::gfx::readPng((twin.folder / "shots" / "inicio.png").string());
    ASSERT_TRUE(menu);

    qel::test::PrivateDisplay display("1024x768x24", { "xwininfo", "xdotool", "xwd", "xclip" });
    ASSERT_TRUE(display.ready());
    qel::test::WindowManager manager;
    ASSERT_TRUE(manager.ready());
    TempFolder folder("velarim-held-typing");
    fs::create_directories(folder / "user");
    std::ofstream(folder / "letters.txt") << letters;
    std::string error;
    auto child = platform::ChildProcess::start(
        { std::string(QEL_BUILD_DIR) + "/bin/velarim", "--disk", std::string(QEL_DISK_ROOT) + "/disk" },
        { { "VELARIM_USER_DIR", (folder / "user").string() },
            { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
        folder.string(), (folder / "err.txt").string(), error);
    ASSERT_TRUE(child) << error;
    std::string window = qel::test::shownWindow("Velarim 98", limitMs);
    ASSERT_FALSE(window.empty()) << "the window opens: " << fileText(folder / "err.txt");
    auto xdotool
        = [](const std::string& arguments) { return qel::test::commandOutput("timeout 60 xdotool " + arguments); };
    // The keys go to the window; the pointer starts off it, as in the headless run: over it, it
    // would light what it rests on.
    xdotool("windowactivate --sync " + window);
    xdotool("mousemove 0 0");
    ASSERT_TRUE(
        qel::test::pollUntil([&] { return qel::test::showsAsIn(qel::test::windowPicture(window), *menu); }, limitMs))
        << "the main menu never showed: " << fileText(folder / "err.txt");

    xdotool("mousemove --window " + window + " " + busca + " mousedown 1");
    xdotool("type --delay 0 --file " + qel::test::shellQuoted((folder / "letters.txt").string()));
    xdotool("mouseup 1");
    // "Procurar" and Control+C come behind the letters; while the queue is still full they are
    // refused, and asked for again, until the clipboard holds the field's text.
    std::string field;
    EXPECT_TRUE(qel::test::pollUntil(
        [&] {
            xdotool("mousemove --window " + window + " " + procurar + " click 1 key ctrl+c");
            field = qel::test::commandOutput("timeout 10 xclip -selection clipboard -o 2>/dev/null");
            return !field.empty();
        },
        limitMs))
        << "the field's text never reached the clipboard: " << fileText(folder / "err.txt");

    // Whether the end is refused depends on how fast the program moves the window system's events
    // into its queue while the button is held (a slower build may take them after the release, the
    // bound never reached); the rule at the bound is the queue's own test. Here: nothing is lost
    // from the start, nor from the middle.
    EXPECT_GE(field.size(), 5000u) << "what the queue keeps of what was typed";
    EXPECT_LE(field.size(), typed);
    size_t same = 0;
    while (same < field.size() && field[same] == letters[same])
        ++same;
    EXPECT_EQ(same, field.size()) << "the field's text leaves what was typed at letter " << same + 1 << ": \""
                                  << letters.substr(same > 5 ? same - 5 : 0, 15) << "\" typed, \""
                                  << field.substr(same > 5 ? same - 5 : 0, 15) << "\" in the field";

    // The run ends as at a logout.
    child->terminate();
    child->finish(limitMs);
}

} // namespace heldButtonRunTest
