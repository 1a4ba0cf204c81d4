// Where the program finds its content, and the one clear message of a folder that cannot carry a
// start: the search order over folders made for the test, each first-run problem, and the
// program itself refusing such folders with status 2 before it opens anything.

#include "app/ContentFolder.h"
#include "platform/sys/ProcessId.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A scratch folder named after the process and the test.
struct Scratch {
    Scratch()
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path()
            / ("velarim-content-" + std::to_string(platform::processId()) + "-" + test->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto& entry : fs::recursive_directory_iterator(root, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root);
    }
    std::string path(const std::string& relative) const { return (root / relative).lexically_normal().string(); }

    // A content folder: the settings file and, unless told otherwise, the program's cursors.
    std::string disk(const std::string& relative, bool cursors = true) const
    {
        fs::path folder = root / relative;
        fs::create_directories(folder / "cursors");
        std::ofstream(folder / "VL98.ini") << "[QELENVIRONMENT]\nMediaPath=Media\n";
        if (cursors) {
            for (const char* id : { "102", "104" })
                std::ofstream(folder / "cursors" / (std::string(id) + ".cur")) << "cursor";
        }
        return path(relative);
    }

    fs::path root;
};

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the built program with the environment words in front (no display, no content variable
// unless the words give one) and captures what it prints on both streams.
Outcome runProgram(const std::string& environment, const std::string& arguments)
{
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u VELARIM_DISK " + environment + " '"
        + std::string(QEL_BUILD_DIR) + "/bin/velarim' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char chunk[256];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        outcome.output.append(chunk, n);
    int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(ContentFolder, TheSearchTakesTheFirstPlaceThatHoldsTheSettings)
{
    Scratch scratch;
    std::string given = scratch.path("given-but-empty");
    std::string variable = scratch.path("variable-but-empty");
    std::string beside = scratch.disk("beside");
    std::string treeBin = scratch.path("tree/bin");
    std::string treeDisk = scratch.disk("tree/disk");
    std::string stagedBin = scratch.path("staged/bin");
    std::string stagedDisk = scratch.disk("staged/share/velarim/disk");
    std::string installed = scratch.disk("prefix/share/velarim/disk");
    std::string nowhere = scratch.path("nowhere/bin");
    fs::create_directories(treeBin);
    fs::create_directories(stagedBin);

    struct Case {
        const char* what;
        velarimContentPlaces places;
        std::string folder;
    } cases[] = {
        // The folders the user names are taken as they are, good or not.
        { "--disk first", { given, variable, beside, installed }, given },
        { "then the variable", { "", variable, beside, installed }, variable },
        { "the program's folder when it holds VL98.ini", { "", "", beside, installed }, beside },
        { "the build tree's disk", { "", "", treeBin, installed }, treeDisk },
        { "the data folder beside the program's bin", { "", "", stagedBin, installed }, stagedDisk },
        { "the configured data folder", { "", "", nowhere, installed }, installed },
        { "nothing", { "", "", nowhere, scratch.path("no-prefix/share/velarim/disk") }, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(velarimFindContent(c.places, "VL98.ini").folder, c.folder) << c.what;

    // A failed search can say where it looked, in order.
    velarimContentPlaces none { "", "", nowhere, installed };
    EXPECT_EQ(velarimContentCandidates(none),
        (std::vector<std::string> { nowhere, scratch.path("nowhere/disk"), scratch.path("nowhere/share/velarim/disk"),
            installed }));
}

TEST(ContentFolder, EachFirstRunProblemNamesTheFolderAndWhatIsMissing)
{
    Scratch scratch;
    std::string good = scratch.disk("good");
    std::string noCursors = scratch.disk("no-cursors", false);
    std::string oneCursor = scratch.disk("one-cursor", false);
    std::ofstream(fs::path(oneCursor) / "cursors" / "102.cur") << "cursor";
    std::string noSettings = scratch.path("no-settings");
    fs::create_directories(noSettings);
    std::string file = scratch.path("a-file");
    std::ofstream(file) << "not a folder";

    struct Case {
        std::string folder;
        std::string problem; // empty: the folder carries a start
    } cases[] = {
        { good, "" },
        { scratch.path("missing"), scratch.path("missing") + " does not exist" },
        { file, file + " is not a folder" },
        { noSettings, noSettings + " holds no VL98.ini (the content's settings file)" },
        { noCursors, noCursors + " lacks the program's cursors: cursors/102.cur, cursors/104.cur" },
        { oneCursor, oneCursor + " lacks the program's cursors: cursors/104.cur" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(velarimContentProblem(c.folder, "VL98.ini"), c.problem) << c.folder;

    // A folder that cannot be listed. The superuser reads every folder, so the case can only be
    // made for other users.
    std::string locked = scratch.disk("locked");
    fs::permissions(locked, fs::perms::none);
    std::error_code error;
    fs::directory_iterator probe(locked, error);
    if (error) {
        EXPECT_EQ(velarimContentProblem(locked, "VL98.ini").rfind(locked + " cannot be read", 0), 0u);
    }
}

TEST(ContentFolder, TheProgramRefusesAFolderThatCannotCarryAStartWithStatusTwo)
{
    Scratch scratch;
    std::string noCursors = scratch.disk("no-cursors", false);
    std::string empty = scratch.path("empty");
    fs::create_directories(empty);
    std::string missing = scratch.path("missing");
    struct Case {
        std::string environment, arguments;
        std::vector<std::string> named; // what the message must name
    } cases[] = {
        { "", "--disk '" + missing + "'", { missing + " does not exist", "VL98.ini", "--disk" } },
        { "", "--headless --script /dev/null --disk '" + empty + "'", { empty + " holds no VL98.ini" } },
        { "VELARIM_DISK='" + noCursors + "'", "", { noCursors + " lacks the program's cursors: cursors/102.cur" } },
    };
    for (const Case& c : cases) {
        Outcome outcome = runProgram("VELARIM_USER_DIR='" + scratch.path("user") + "' " + c.environment, c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.output;
        for (const std::string& text : c.named)
            EXPECT_NE(outcome.output.find(text), std::string::npos) << text << " in\n" << outcome.output;
        // One message, before any resource is asked for.
        EXPECT_EQ(outcome.output.find("Cannot find cursor resource"), std::string::npos) << outcome.output;
    }
}

TEST(ContentFolder, VersionAndHelpNameTheProgramAndTheFolderItWouldUse)
{
    Scratch scratch;
    std::string user = "VELARIM_USER_DIR='" + scratch.path("user") + "' ";
    Outcome version = runProgram(user, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "Velarim 98 1.0\n");

    std::string disk = scratch.disk("disk");
    Outcome help = runProgram(user + "VELARIM_DISK='" + disk + "'", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("The content folder is " + disk + " (VELARIM_DISK)"), std::string::npos)
        << help.output;
    Outcome given = runProgram(user, "--help --disk '" + scratch.path("elsewhere") + "'");
    EXPECT_NE(given.output.find("The content folder is " + scratch.path("elsewhere") + " (--disk)"), std::string::npos)
        << given.output;
}

// A copy of the almanac's disk in a folder of its own, as a reader copies a disk, run with --disk
// there: every file the run looks up on a disk is the copy's, none the build's, so the copy works
// when the build's folder is gone. The system's calls on files are traced (strace): a file read
// from the build's disk would work just as well on the screen.
TEST(ContentFolder, ACopyOfTheDiskReadsItsOwnFiles)
{
    Scratch scratch;
    const std::string built = std::string(QEL_DISK_ROOT) + "/disk";
    const std::string copy = scratch.path("copia");
    fs::copy(built, copy, fs::copy_options::recursive);
    std::ofstream(scratch.path("look.script")) << "wait 1500\nclick 100 452\nwait 300\nkey Escape\nwait 300\n"
                                                  "close\nwait 100\nkey Enter\n";
    fs::create_directories(scratch.path("shots"));
    const std::string trace = scratch.path("files.trace");
    // The leak checker of the sanitizer build cannot run under a tracer: it is left out of this run.
    Outcome run = runProgram("VELARIM_USER_DIR='" + scratch.path("user")
            + "' ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=%file -o '" + trace + "'",
        "--headless --disk '" + copy + "' --script '" + scratch.path("look.script") + "' --screens '"
            + scratch.path("shots") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream calls(trace);
    std::string line;
    int onTheCopy = 0;
    while (std::getline(calls, line)) {
        EXPECT_EQ(line.find("\"" + built + "/"), std::string::npos) << line;
        if (line.find("\"" + copy + "/Media/") != std::string::npos)
            ++onTheCopy;
    }
    EXPECT_GT(onTheCopy, 0) << "no medium read from the copy";
}

// The user folder in its default place (no VELARIM_USER_DIR, no XDG_DATA_HOME) under a fresh
// home: a run that only answers the command line leaves the home as it was; the first save of a
// run makes the folder (the quit saves the preferences).
TEST(ContentFolder, OnlyASaveMakesTheUserFolder)
{
    Scratch scratch;
    fs::create_directories(scratch.path("home"));
    std::string home = "-u VELARIM_USER_DIR -u XDG_DATA_HOME HOME='" + scratch.path("home") + "' ";
    std::string disk = std::string(QEL_DISK_ROOT) + "/disk";
    for (const std::string& arguments :
        std::vector<std::string> { "--help", "--version", "-h", "--help --disk '" + disk + "'" }) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runProgram(home, arguments).status, 0);
        EXPECT_TRUE(fs::is_empty(scratch.path("home"))) << "made under the home: "
                                                        << fs::recursive_directory_iterator(scratch.path("home"))->path();
    }

    std::ofstream(scratch.path("quit.script")) << "close\nwait 100\nkey Enter\n";
    fs::create_directories(scratch.path("shots"));
    Outcome run = runProgram(home + "LSAN_OPTIONS=suppressions='" + QEL_TEST_DATA + "/../lsan.supp'",
        "--headless --disk '" + disk + "' --script '" + scratch.path("quit.script") + "' --screens '"
            + scratch.path("shots") + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(scratch.path("home/.local/share/velarim/PREFS.DAT"))) << run.output;
}

} // namespace
