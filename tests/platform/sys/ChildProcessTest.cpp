// A child started with a file-size limit: a write past the limit is cut at it, and ends the
// child by SIGXFSZ unless the child ignores that signal, as under `ulimit -f`; without the limit
// the same write is whole.

#include "platform/sys/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    for (const Case& c : cases) {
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
    }
}
