// Launches: while recording nothing is started, each launch is kept in order and written as a line
// to the record file, and an empty target is refused; outside recording a program counts as
// started only when it really runs, and the desktop's opener only when it does not refuse the
// target, which it tells apart: no program for it, or another failure, told when the opener has
// said so while the program goes on, neither it nor its watcher holding anything of the program's.
// A relative file name reaches the opener whole.

#include "platform/sys/Launch.h"
#include "platform/sys/ProcessId.h"
#include "platform/sys/RunningLock.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProcessFiles.h"
#include "tests/support/StandInOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

TEST(Launch, RecordingKeepsTheTargetsInsteadOfOpeningThem)
{
    std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("launches-" + std::to_string(std::random_device {}()) + ".txt");
    platform::recordLaunches(file.string());
    EXPECT_TRUE(platform::openWithDesktop("/disk/VL98.html"));
    EXPECT_TRUE(platform::openWithDesktop("http://example.com/a b;c"));
    EXPECT_FALSE(platform::openWithDesktop(""));
    EXPECT_EQ(
        platform::recordedLaunches(), (std::vector<std::string> { "/disk/VL98.html", "http://example.com/a b;c" }));
    platform::stopRecordingLaunches();
    EXPECT_FALSE(platform::recordingLaunches());

    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str(), "open /disk/VL98.html\nopen http://example.com/a b;c\n");
    std::filesystem::remove(file);
}

TEST(Launch, RecordedProgramsKeepEachArgumentWholeAndAnswerAsAsked)
{
    std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("programs-" + std::to_string(std::random_device {}()) + ".txt");
    platform::recordLaunches(file.string());
    const std::vector<std::string> browser { "/opt/my browser/run", "http://x.example/a b?q=\"1\";rm -rf $HOME\\" };
    EXPECT_TRUE(platform::startProgram(browser, "/opt/my browser"));
    // A refused start is still recorded: the caller's fallback is what a test looks at.
    platform::answerRecordedLaunches(false, false);
    EXPECT_FALSE(platform::openWithDesktop("http://x.example/"));
    EXPECT_FALSE(platform::startProgram({ "navegador" }));
    EXPECT_FALSE(platform::startProgram({}));
    EXPECT_EQ(platform::recordedPrograms(), (std::vector<std::vector<std::string>> { browser, { "navegador" } }));
    EXPECT_EQ(platform::recordedLaunches(), (std::vector<std::string> { "http://x.example/" }));
    // Recording anew answers success again and forgets what was recorded.
    platform::recordLaunches();
    EXPECT_TRUE(platform::openWithDesktop("a"));
    EXPECT_EQ(platform::recordedPrograms().size(), 0u);
    platform::stopRecordingLaunches();

    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str(),
        "start \"/opt/my browser/run\" \"http://x.example/a b?q=\\\"1\\\";rm -rf $HOME\\\\\"\n"
        "open http://x.example/\n"
        "start \"navegador\"\n");
    std::filesystem::remove(file);
}

TEST(Launch, AProgramIsReportedStartedOnlyWhenItRuns)
{
    ASSERT_FALSE(platform::recordingLaunches());
    EXPECT_TRUE(platform::startProgram({ "true" }));
    EXPECT_TRUE(platform::startProgram({ "true", "two words", "'quoted'" }, "/"));
    EXPECT_FALSE(platform::startProgram({ "/nonexistent/velarim-browser", "http://x.example/" }));
    EXPECT_FALSE(platform::startProgram({ "true" }, "/nonexistent/folder"));
    EXPECT_FALSE(platform::startProgram({ "" }));
}

// A build step's program is waited for: only one that ran and ended well succeeds, whether or
// not launches are being recorded.
TEST(Launch, AProgramRunToItsEndSucceedsOnlyWhenItEndsWell)
{
    for (bool recording : { false, true }) {
        if (recording)
            platform::recordLaunches();
        EXPECT_TRUE(platform::runToEnd({ "true" })) << recording;
        EXPECT_TRUE(platform::runToEnd({ "sh", "-c", "test \"$1\" = 'two words'", "sh", "two words" })) << recording;
        EXPECT_FALSE(platform::runToEnd({ "false" })) << recording;
        EXPECT_FALSE(platform::runToEnd({ "/nonexistent/velarim-voice" })) << recording;
        EXPECT_FALSE(platform::runToEnd({ "" })) << recording;
        EXPECT_FALSE(platform::runToEnd({})) << recording;
    }
    EXPECT_TRUE(platform::recordedLaunches().empty());
    platform::stopRecordingLaunches();
}

TEST(Launch, ARelativeFileReachesTheOpenerWithItsAbsolutePath)
{
    std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* target;
        std::string expected;
    };
    const Case cases[] = {
        { "disk/VL98.html", here + "/disk/VL98.html" },
        { "./VL98.html", here + "/VL98.html" },
        { "VL98.html", here + "/VL98.html" },
        { "/disk/VL98.html", "/disk/VL98.html" },
        { "http://example.com/", "http://example.com/" },
        { "file:/disk/VL98.html", "file:/disk/VL98.html" },
        { "mailto:a@b.example", "mailto:a@b.example" },
        { "disk/a:b.html", here + "/disk/a:b.html" },
    };
    platform::recordLaunches();
    for (const Case& c : cases) {
        EXPECT_EQ(platform::absoluteTarget(c.target), c.expected) << c.target;
        EXPECT_TRUE(platform::openWithDesktop(c.target));
        EXPECT_EQ(platform::recordedLaunches().back(), c.expected) << c.target;
    }
    platform::stopRecordingLaunches();
}

TEST(Launch, TheDesktopsOpenerCountsOnlyWhenItDoesNotRefuse)
{
    // Stand-ins for the desktop's opener, first on the search path: one that refuses the target
    // as the real one does when no program takes it, one that takes it.
    ASSERT_FALSE(platform::recordingLaunches());
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("qel-opener-" + std::to_string(platform::processId()));
    std::filesystem::create_directories(folder);
    const char* saved = std::getenv("PATH");
    std::string previous = saved ? saved : "";
    setenv("PATH", (folder.string() + ":" + previous).c_str(), 1);
    for (auto [script, opens] : { std::pair { "#!/bin/sh\nexit 3\n", false },
             std::pair { "#!/bin/sh\nexit 0\n", true } }) {
        std::filesystem::path opener = folder / "xdg-open";
        std::filesystem::remove(opener);
        std::ofstream(opener) << script;
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        EXPECT_EQ(platform::openWithDesktop("/nonexistent/VL98.html"), opens) << script;
    }
    // No opener at all.
    std::filesystem::remove(folder / "xdg-open");
    setenv("PATH", folder.string().c_str(), 1);
    EXPECT_FALSE(platform::openWithDesktop("/nonexistent/VL98.html"));
    setenv("PATH", previous.c_str(), 1);
    std::filesystem::remove_all(folder);
}

namespace {

// The verdict on a launch, looked for until it comes: the opener is watched at most a quarter of
// a minute, and the bound leaves room for a loaded machine.
std::optional<platform::DesktopOpen> awaitVerdict(platform::DesktopOpening& opening)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::optional<platform::DesktopOpen> verdict;
    while (!(verdict = opening.verdict()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return verdict;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(Launch, TheDesktopsOpenerTellsWhetherNoProgramCouldShowTheTarget)
{
    // The opener's statuses: 3 when no program takes the target (as on a desktop without a
    // browser), 4 when the action failed, 2 for a target that is not there. Without a desktop of
    // its own the real opener looks through every browser it knows of before it says 3, which
    // takes seconds: a refusal that slow is a refusal still.
    ASSERT_FALSE(platform::recordingLaunches());
    StandInOpener opener;
    struct Case {
        const char* body;
        platform::DesktopOpen outcome;
    };
    const Case cases[] = {
        { "exit 0", platform::DesktopOpen::Opened },
        { "exit 3", platform::DesktopOpen::NoProgram },
        { "sleep 2; exit 3", platform::DesktopOpen::NoProgram },
        { "exit 4", platform::DesktopOpen::Failed },
        { "exit 2", platform::DesktopOpen::Failed },
    };
    for (const Case& c : cases) {
        opener.runs(c.body);
        // The launch returns at once (a fork and an exec, far below the bound); the verdict comes
        // when the opener ends.
        auto start = std::chrono::steady_clock::now();
        platform::DesktopOpening opening = platform::openDesktop("/nonexistent/VL98.html");
        EXPECT_LT(secondsSince(start), 1.0) << c.body;
        EXPECT_EQ(awaitVerdict(opening), c.outcome) << c.body;
    }
    // No opener: known at once.
    opener.missing();
    EXPECT_EQ(platform::openDesktop("/nonexistent/VL98.html").verdict(), platform::DesktopOpen::NoProgram)
        << "no opener";
}

TEST(Launch, TheProgramDoesNotWaitForTheDesktopsOpener)
{
    // An opener that runs the browser it started in the foreground stays until the browser
    // closes. The launch returns at once all the same (a fork and an exec, far below the bound),
    // the verdict coming when the opener ends; a link handed over is watched no longer than a
    // refusal at once takes (a second and a half).
    ASSERT_FALSE(platform::recordingLaunches());
    StandInOpener opener;
    opener.staysUntilClosed();
    auto start = std::chrono::steady_clock::now();
    platform::DesktopOpening held = platform::openDesktop("/nonexistent/VL98.html");
    EXPECT_LT(secondsSince(start), 2.0);
    EXPECT_EQ(held.verdict(), std::nullopt);
    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(platform::openWithDesktop("http://example.com/"));
    EXPECT_LT(secondsSince(start), 5.0);
    opener.close();
    EXPECT_EQ(awaitVerdict(held), platform::DesktopOpen::Opened);
}

// The files the program holds, locked and closed on exec as its own are, or left open across an
// exec, are held by no other process while the opener decides: no process but this one has them
// open, and once the program lets them go another program (flock -x) takes the lock at once.
TEST(Launch, TheWatchedOpenerAndItsWatcherHoldNothingOfTheProgram)
{
    ASSERT_FALSE(platform::recordingLaunches());
    TempFolder folder("qel-launch-held");
    const std::filesystem::path lockFile = folder / "user.lock";
    const std::filesystem::path openFile = folder / "user.dat";
    // The launcher moves its own pipes onto the lowest descriptors past the standard ones, which
    // would close whatever the program held there: the files below are held higher up, where
    // only letting go of everything else lets go of them.
    std::vector<std::FILE*> low;
    for (int i = 0; i < 4; ++i)
        low.push_back(std::fopen("/dev/null", "r"));
    platform::RunningLock lock;
    ASSERT_TRUE(lock.hold(lockFile.string(), [] { }));
    // A stream's descriptor is not closed on exec.
    std::FILE* open = std::fopen(openFile.c_str(), "w");
    ASSERT_NE(open, nullptr);
    StandInOpener opener;
    opener.staysUntilClosed();
    platform::DesktopOpening opening = platform::openDesktop("/nonexistent/VL98.html");
    EXPECT_EQ(opening.verdict(), std::nullopt) << "the opener decides still";

    std::string holders = qel::test::filesHeld(
        [&](const std::filesystem::path& file) { return file == lockFile || file == openFile; },
        std::to_string(platform::processId()));
    EXPECT_EQ(holders, "");
    std::fclose(open);
    lock.release();
    for (std::FILE* stream : low) {
        if (stream)
            std::fclose(stream);
    }
    EXPECT_EQ(qel::test::commandOutput("flock -xn " + qel::test::shellQuoted(lockFile.string()) + " echo free"), "free\n")
        << "the lock is free once the program let it go";

    opener.close();
    EXPECT_EQ(awaitVerdict(opening), platform::DesktopOpen::Opened);
}

TEST(Launch, RecordedDesktopOpensAnswerAsATestOrTheEnvironmentAsks)
{
    platform::recordLaunches();
    for (platform::DesktopOpen answer :
        { platform::DesktopOpen::NoProgram, platform::DesktopOpen::Failed, platform::DesktopOpen::Opened }) {
        platform::answerRecordedDesktopOpens(answer);
        EXPECT_EQ(platform::openDesktop("/disk/VL98.html").verdict(), answer);
        EXPECT_EQ(platform::openWithDesktop("/disk/VL98.html"), answer == platform::DesktopOpen::Opened);
    }
    // A run of the program that records its launches (a headless one) learns the answer from
    // QEL_DESKTOP_OPENS when recording begins.
    for (auto [value, answer] : { std::pair { "no-program", platform::DesktopOpen::NoProgram },
             std::pair { "failed", platform::DesktopOpen::Failed }, std::pair { "", platform::DesktopOpen::Opened } }) {
        ::setenv("QEL_DESKTOP_OPENS", value, 1);
        platform::recordLaunches();
        EXPECT_EQ(platform::openDesktop("/disk/VL98.html").verdict(), answer) << value;
    }
    ::unsetenv("QEL_DESKTOP_OPENS");
    platform::stopRecordingLaunches();
    EXPECT_EQ(platform::recordedLaunches(), std::vector<std::string>(1, "/disk/VL98.html"));
}

TEST(Launch, ThePreferredBrowserIsTheFirstProgramOfBROWSER)
{
    const char* saved = std::getenv("BROWSER");
    std::string previous = saved ? saved : "";
    for (auto [value, expected] : { std::pair { "firefox", "firefox" },
             std::pair { "/usr/bin/lynx -dump:w3m", "/usr/bin/lynx" }, std::pair { "", "" } }) {
        setenv("BROWSER", value, 1);
        EXPECT_EQ(platform::preferredBrowser(), expected) << value;
    }
    unsetenv("BROWSER");
    EXPECT_EQ(platform::preferredBrowser(), "");
    if (saved)
        setenv("BROWSER", previous.c_str(), 1);
}

TEST(Launch, AFileAddressIsAbsoluteAndEncodesWhatIsNoPlainNamePart)
{
    std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* path;
        const char* fragment;
        std::string expected;
    };
    const Case cases[] = {
        { "/disk/VL98.html", "", "file:///disk/VL98.html" },
        { "/disk/VL98.html", "t17", "file:///disk/VL98.html#t17" },
        // Blanks, "#", "?", "%" and the UTF-8 bytes of "í" belong to the name.
        { "/M\xC3\xAD" "dias 2/a#b?c%d.html", "t0", "file:///M%C3%ADdias%202/a%23b%3Fc%25d.html#t0" },
        { "/a/./b/../VL98.html", "", "file:///a/VL98.html" },
        { "disk/VL98.html", "", "file://" + here + "/disk/VL98.html" },
        { "/disk/VL98.html", "a b/c", "file:///disk/VL98.html#a%20b%2Fc" },
        { "", "t1", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::fileAddress(c.path, c.fragment), c.expected) << c.path << " " << c.fragment;
}
