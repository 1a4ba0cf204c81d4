// The GoogleTest program of the runner's self-test (suites-selftest): each suite plants a fault
// a test of one process judged by its exit status alone would hide, between cases that pass and
// cases that fail, so that the self-test can tell every fault it must see named. Never a test of
// the tree's: the self-test runs it in a CTest tree of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

// A case that exits the program with status 0 in the middle of its suite.
TEST(ExitMidway, Passes)
{
}
TEST(ExitMidway, Exits)
{
    std::puts("leaving early");
    std::exit(0);
}
TEST(ExitMidway, FailsAfter)
{
    FAIL() << "a fault after the exit";
}

// Cases that end the program, each after a case that fails and before cases that pass and fail.
TEST(AbortMidway, Passes)
{
}
TEST(AbortMidway, Fails)
{
    FAIL() << "a fault before the abort";
}
TEST(AbortMidway, Aborts)
{
    std::abort();
}
TEST(AbortMidway, PassesAfter)
{
}
TEST(AbortMidway, FailsAfter)
{
    FAIL() << "a fault after the abort";
}

TEST(CrashMidway, Passes)
{
}
TEST(CrashMidway, Fails)
{
    FAIL() << "a fault before the crash";
}
TEST(CrashMidway, Crashes)
{
    std::raise(SIGSEGV);
}
TEST(CrashMidway, PassesAfter)
{
}
TEST(CrashMidway, FailsAfter)
{
    FAIL() << "a fault after the crash";
}

// A case that never ends, which CTest ends at the self-test's timeout.
TEST(HangMidway, Passes)
{
}
TEST(HangMidway, Fails)
{
    FAIL() << "a fault before the hang";
}
TEST(HangMidway, Hangs)
{
    while (true)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
TEST(HangMidway, PassesAfter)
{
}
TEST(HangMidway, FailsAfter)
{
    FAIL() << "a fault after the hang";
}

// A case that runs in a process of its own (the self-test's list of cases that run alone names
// it) and exits the program with status 0; its suite's other cases pass in a test of their own.
TEST(Alone, Passes)
{
}
TEST(Alone, Exits)
{
    std::exit(0);
}
TEST(Alone, AlsoPasses)
{
}
// Cases that run alone as well: one quotes a child's report of a skip and fails, one skips.
TEST(Alone, FailsQuotingASkip)
{
    std::puts("the child reported: [  SKIPPED ] 1 test");
    FAIL() << "a fault after a line that reports a skip";
}
TEST(Alone, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}

// A suite whose every case skips, skipped as a whole.
TEST(AllSkip, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}
TEST(AllSkip, AlsoSkips)
{
    GTEST_SKIP() << "skipped on purpose";
}

// Cases that print GoogleTest's markers as their own output, as a test that relays a child
// program's output does: in the middle of a line, and at the start of one. Both pass.
TEST(Relays, QuotesAChild)
{
    std::puts("child says: [ RUN      ] Other.Thing");
}
TEST(Relays, PassesOnAChildsLines)
{
    std::puts("[ RUN      ] Other.Thing");
    std::puts("[  FAILED  ] Other.Thing (3 ms)");
}

// Cases that print their own closing line, as GoogleTest would print it, and then fail, or exit
// the program with status 0 before GoogleTest could say how they ended.
TEST(ClaimsPass, Passes)
{
}
TEST(ClaimsPass, FailsAfterItsOwnOk)
{
    std::puts("[       OK ] ClaimsPass.FailsAfterItsOwnOk (0 ms)");
    FAIL() << "a fault after a line that claims a pass";
}
TEST(ClaimsPass, ExitsAfterItsOwnOk)
{
    std::puts("[       OK ] ClaimsPass.ExitsAfterItsOwnOk (0 ms)");
    std::fflush(stdout);
    std::_Exit(0);
}
TEST(ClaimsPass, PassesAfter)
{
}

// Disabled cases, which fail if run.
TEST(DISABLED_Off, Fails)
{
    FAIL() << "a disabled suite's case ran";
}
TEST(On, DISABLED_Fails)
{
    FAIL() << "a disabled case ran";
}
TEST(On, Passes)
{
}

// A suite without a fault: its test passes, its skipped case beside the others.
TEST(Clean, Passes)
{
}
TEST(Clean, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}
TEST(Clean, AlsoPasses)
{
}
