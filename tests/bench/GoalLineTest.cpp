// A ratio goal line is printed only when both benchmarks ran and the peer took some time: a
// benchmark left out by --benchmark_filter, or a time of zero, prints no line, never a nan or an
// infinity marked "not met".

#include "bench/GoalLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(GoalLine, ARatioGoalNeedsBothTimes)
{
    const bench::Times times = { { "ours", 3.0 }, { "peer", 2.0 }, { "idle", 0.0 } };
    struct Case {
        const char* ours;
        const char* peer;
        std::optional<double> ratio;
    };
    const Case cases[] = {
        { "ours", "peer", 1.5 },
        { "ours", "filtered out", std::nullopt },
        { "filtered out", "peer", std::nullopt },
        { "ours", "idle", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ours) + " / " + c.peer);
        EXPECT_EQ(bench::timeRatio(times, c.ours, c.peer), c.ratio);
        testing::internal::CaptureStdout();
        bool met = bench::printRatioGoal(times, c.ours, c.peer, "what", 2);
        std::string line = testing::internal::GetCapturedStdout();
        EXPECT_EQ(met, c.ratio.has_value());
        EXPECT_EQ(line.empty(), !c.ratio.has_value()) << line;
        if (c.ratio) {
            EXPECT_NE(line.find("1.50 x"), std::string::npos) << line;
        }
    }
}
