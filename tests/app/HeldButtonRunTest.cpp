// A main-menu button held while far more characters are typed than the event queue keeps
// (10,100: the pool and the 10,000 kept behind it) still gets its release: the section opens on
// it, as after a plain click, and the window's close then asks its question, whose answer ends
// the run with status 0. The characters typed are one letter over and over (what the queue may
// shed as repeats) or ten letters in turn (nothing repeats: the newest are refused instead).

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

} // namespace heldButtonRunTest
