#include "platform/sys/EndSignals.h"
#include "tests/support/BackgroundProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

using namespace platform;

// While the handlers are installed, each of the signals that end a program is remembered (the
// first one) instead of ending the process, and wakes the window layer; once they are gone, the
// request is forgotten and the signal's earlier handling is back.
TEST(EndSignals, TheSignalsThatEndAProgramAreRememberedAndWakeTheWindowLayer)
{
    static std::atomic<int> before = 0;
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signal);
        std::signal(signal, [](int) { ++before; });
        {
            std::atomic<int> woken = 0;
            EndSignals signals([&] { ++woken; });
            EXPECT_EQ(endRequested(), 0);
            // raise() returns after the handler ran on this thread.
            std::raise(signal);
            EXPECT_EQ(endRequested(), signal);
            std::raise(SIGTERM);
            EXPECT_EQ(endRequested(), signal) << "the first request stays";
            EXPECT_TRUE(qel::test::pollUntil([&] { return woken >= 1; }, 5000));
        }
        EXPECT_EQ(endRequested(), 0);
        int seen = before;
        std::raise(signal);
        EXPECT_EQ(before, seen + 1);
        std::signal(signal, SIG_DFL);
    }
}
