#pragma once

// A case that needs the process as it starts: one that counts what a process-wide object holds
// (the pooled allocator's chunks, which the runtime's lasting caches keep in use once any case
// made them, the libraries the process has loaded), or that meets or leaves a state no case can
// undo (a module loaded for good, the program's hooks installed, the display's loss, which stays
// for the life of the process). Such a case runs its body in a new process of the test program
// that runs this case alone, so that it passes and leaves the others whole in whatever order and
// company the program runs it.
//
//     TEST(Allocator, ...)
//     {
//         qel::test::inFreshProcess([] {
//             ...
//         });
//     }
//
// The new process is GoogleTest's "threadsafe" death test, which starts the program again
// rather than forking it (a fork would copy the very state the case must not meet). GoogleTest
// prints nothing of what happens in that process, so the body's failures are written on its
// standard error, which GoogleTest shows with the case's failure; the case fails when any of them
// failed, when the body skipped (a skip there cannot reach the case) or when the process ended
// otherwise (a crash, an exit). The statements before the call run in both processes, and only
// the case's own reports their failures: what needs the fresh process goes in the body.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace qel::test {

// In the new process: runs BODY, writes its failures on standard error and ends the process,
// with status 0 when nothing failed.
template<typename Body> [[noreturn]] void runAndReportFailures(Body& body)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& result = results.GetTestPartResult(i);
        if (result.type() == ::testing::TestPartResult::kSuccess)
            continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: %s\n%s\n", result.file_name() ? result.file_name() : "unknown",
            result.line_number(), result.skipped() ? "Skipped" : "Failure", result.message());
    }
    std::fflush(nullptr);
    std::_Exit(failed ? 1 : 0);
}

// Runs BODY, the whole of the calling case, in a process of its own as said above.
template<typename Body> void inFreshProcess(Body&& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndReportFailures(body), ::testing::ExitedWithCode(0), "")
        << "the case failed in its own process: its failures are the message above";
}

} // namespace qel::test
