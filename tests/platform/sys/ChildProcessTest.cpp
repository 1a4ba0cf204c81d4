// A child process: started with a file-size limit, a write past the limit is cut at it, and ends
// the child by SIGXFSZ unless the child ignores that signal, as under `ulimit -f`, also when the
// program ignores it for itself; without the limit the same write is whole. Its errors may join
// its output, and it is ended by SIGPIPE as a program is that its starter's starter ran.

#include "platform/sys/ChildProcess.h"
#include "platform/sys/EndSignals.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(ChildProcess, AFileSizeLimitCutsTheChildsWrites)
{
    TempFolder folder("qel-child-limit");
    struct Case {
        const char* what;
        const char* command;
        int64_t limit;
        int status;
        uintmax_t written;
    } cases[] = {
        { "no limit", "head -c 5000 /dev/zero > out", 0, 0, 5000 },
        { "ended by the signal at the limit", "head -c 5000 /dev/zero > out", 1000, 128 + 25, 1000 },
        // The write past the limit fails instead: the shell says so and goes on.
        { "the signal ignored", "trap '' XFSZ; head -c 5000 /dev/zero > out; exit 7", 1000, 7, 1000 },
    };
    auto play = [&folder](const Case& c) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder / "out");
        std::string why;
        auto child = platform::ChildProcess::start(
            { "/bin/sh", "-c", c.command }, {}, folder.string(), (folder / "errors.txt").string(), why, c.limit);
        ASSERT_TRUE(child) << why;
        // Why: a guard; the command takes a moment.
        constexpr int guardMs = 30000;
        EXPECT_EQ(child->finish(guardMs), c.status);
        EXPECT_EQ(std::filesystem::file_size(folder / "out"), c.written);
    };
    for (const Case& c : cases)
        play(c);
    // The program ignoring the signal for itself, as it does from its start: the child still gets
    // it as the program found it.
    platform::EndSignals ending({});
    for (const Case& c : cases)
        play(c);
}

// Without a file for its errors, the child's standard error joins its output, line for line in the
// order the child wrote them: what a test program says of a case and the case's own lines stay
// together.
TEST(ChildProcess, ItsErrorsJoinItsOutputInTheOrderWritten)
{
    TempFolder folder("qel-child-joined");
    std::string why;
    auto child = platform::ChildProcess::start(
        { "/bin/sh", "-c", "echo one; echo two >&2; echo three; echo four >&2" }, {}, folder.string(), "", why);
    ASSERT_TRUE(child) << why;
    // Why: a guard; the command takes a moment.
    constexpr int guardMs = 30000;
    std::vector<std::string> lines;
    std::string line;
    while (child->readLine(line, guardMs) == platform::ChildProcess::Read::Line)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string> { "one", "two", "three", "four" }));
    EXPECT_EQ(child->finish(guardMs), 0);
}

// The starting process ignores SIGPIPE for itself, not for the child: a program the child runs
// that writes to a pipe no process reads any more is ended by the signal, as it is when this test
// program's own starter runs it (141, the shell's status of a program the signal ended).
TEST(ChildProcess, AChildsWriteToAPipeWithoutAReaderEndsItsWriter)
{
    TempFolder folder("qel-child-sigpipe");
    std::string why;
    auto child = platform::ChildProcess::start({ "/bin/sh", "-c",
                                                   "mkfifo gone && exec 3<>gone 4>gone 3<&- && /bin/echo x >&4; "
                                                   "echo \"status $?\"" },
        {}, folder.string(), (folder / "errors.txt").string(), why);
    ASSERT_TRUE(child) << why;
    // Why: a guard; the command takes a moment.
    constexpr int guardMs = 30000;
    std::string line;
    ASSERT_EQ(child->readLine(line, guardMs), platform::ChildProcess::Read::Line);
    EXPECT_EQ(line, "status 141");
    EXPECT_EQ(child->finish(guardMs), 0);
}
