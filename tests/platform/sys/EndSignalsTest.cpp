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

// An object made while another lives keeps the request made before it and takes the wake-ups
// while it lives; once it goes the first object's wake is called again, and the signals stay
// the program's until the first object goes.
TEST(EndSignals, AnObjectMadeWhileAnotherLivesKeepsTheRequestAndTakesTheWakeUps)
{
    std::atomic<int> outerWoken = 0;
    std::atomic<int> innerWoken = 0;
    {
        EndSignals outer([&] { ++outerWoken; });
        std::raise(SIGTERM);
        EXPECT_TRUE(qel::test::pollUntil([&] { return outerWoken >= 1; }, 5000));
        {
            EndSignals inner([&] { ++innerWoken; });
            EXPECT_EQ(endRequested(), SIGTERM) << "the request made before it stays";
            std::raise(SIGINT);
            EXPECT_TRUE(qel::test::pollUntil([&] { return innerWoken >= 1; }, 5000));
        }
        EXPECT_EQ(endRequested(), SIGTERM);
        int seen = outerWoken;
        std::raise(SIGHUP);
        EXPECT_TRUE(qel::test::pollUntil([&] { return outerWoken > seen; }, 5000));
        EXPECT_EQ(innerWoken, 1);
    }
    EXPECT_EQ(endRequested(), 0);
}
