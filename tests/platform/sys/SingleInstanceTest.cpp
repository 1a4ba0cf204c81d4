#include "platform/sys/ProcessId.h"
#include "platform/sys/SingleInstance.h"

#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct SingleInstanceTest : ::testing::Test {
    fs::path base = fs::temp_directory_path()
        / ("instance-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-"
            + std::to_string(platform::processId()));
    void SetUp() override
    {
        fs::create_directories(base / "a");
        fs::create_directories(base / "b");
    }
    void TearDown() override { fs::remove_all(base); }
};

} // namespace

TEST_F(SingleInstanceTest, SecondCopyRaisesTheFirstAndStepsAside)
{
    std::atomic<int> raised = 0;
    auto first = std::make_unique<SingleInstance>((base / "a").string(), "VL98");
    ASSERT_TRUE(first->acquire([&] {
        ++raised;
        return true;
    }));

    SingleInstance second((base / "a").string(), "VL98");
    EXPECT_FALSE(second.acquire({}));
    EXPECT_FALSE(second.held());
    // The second copy waits for the first copy's answer, so the request has been handled.
    EXPECT_EQ(raised, 1);

    SingleInstance third((base / "a").string(), "VL98");
    EXPECT_FALSE(third.acquire({}));
    EXPECT_EQ(raised, 2);

    // Once the first copy ends, the next start runs.
    first.reset();
    EXPECT_TRUE(third.acquire({}));
}

TEST_F(SingleInstanceTest, UserFoldersAndNamesAreSeparate)
{
    int raised = 0;
    auto raise = [&] {
        ++raised;
        return true;
    };
    SingleInstance a((base / "a").string(), "VL98");
    SingleInstance b((base / "b").string(), "VL98");
    SingleInstance other((base / "a").string(), "OTHER");
    EXPECT_TRUE(a.acquire(raise));
    EXPECT_TRUE(b.acquire(raise));
    EXPECT_TRUE(other.acquire(raise));
    EXPECT_EQ(raised, 0);
}

// A start is handed over only to a running copy that raised its window. A lock left by a copy
// that is gone, a copy that has no window to raise (it shows none, or is ending), and one that
// holds the lock without answering are taken over: the later start runs.
TEST_F(SingleInstanceTest, OnlyACopyWithAWindowTakesTheStart)
{
    std::string folder = (base / "a").string();
    fs::path lock = base / "a" / "VL98.lock";
    {
        SingleInstance gone(folder, "VL98");
        ASSERT_TRUE(gone.acquire([] { return true; }));
    }
    ASSERT_TRUE(fs::exists(lock)) << "the file of a copy that has ended stays";
    {
        SingleInstance next(folder, "VL98");
        EXPECT_TRUE(next.acquire({}));
        EXPECT_TRUE(next.held());
    }

    {
        // A copy whose window has closed, ending: it lets the lock go once it has saved.
        std::atomic<int> asked = 0;
        auto ending = std::make_unique<SingleInstance>(folder, "VL98");
        ASSERT_TRUE(ending->acquire([&] {
            ++asked;
            return false;
        }));
        std::thread end([&] {
            qel::test::pollUntil([&] { return asked > 0; }, 5000);
            ending.reset();
        });
        SingleInstance later(folder, "VL98");
        EXPECT_TRUE(later.acquire({}));
        end.join();
        EXPECT_GE(asked, 1);
        EXPECT_TRUE(later.held()) << "the lock came free and the later copy holds it";
    }
    {
        // A copy that shows no window and goes on: the later one runs beside it.
        SingleInstance windowless(folder, "VL98");
        ASSERT_TRUE(windowless.acquire([] { return false; }));
        SingleInstance later(folder, "VL98");
        EXPECT_TRUE(later.acquire({}));
        EXPECT_FALSE(later.held());
    }

    // A holder that never answers: another process that only holds the lock.
    qel::test::BackgroundProcess silent(
        "flock -o '" + lock.string() + "' sleep 30", 40, (base / "flock.txt").string());
    ASSERT_TRUE(qel::test::pollUntil(
        [&] { return qel::test::commandOutput("flock -n '" + lock.string() + "' true || echo held") == "held\n"; },
        5000));
    SingleInstance later(folder, "VL98");
    EXPECT_TRUE(later.acquire({}));
    EXPECT_FALSE(later.held());
}

// A copy still starting cannot tell yet whether its window will show (its display may refuse
// it): a later start waits for its word, asking again. When the start fails, the lock comes free
// and the later copy runs; when the window shows, the later copy hands the start over.
TEST_F(SingleInstanceTest, ACopyStillStartingIsAskedAgainUntilItKnows)
{
    std::string folder = (base / "a").string();
    for (bool windowShows : { false, true }) {
        SCOPED_TRACE(windowShows);
        std::atomic<int> asked = 0;
        std::atomic<bool> shown = false;
        auto starting = std::make_unique<SingleInstance>(folder, "VL98");
        ASSERT_TRUE(starting->acquire([&]() -> std::optional<bool> {
            ++asked;
            if (shown)
                return true;
            return std::nullopt;
        }));
        std::thread start([&] {
            // Asked twice: the later copy did not take the first answer as the last.
            qel::test::pollUntil([&] { return asked > 1; }, 10000);
            if (windowShows)
                shown = true;
            else
                starting.reset();
        });
        SingleInstance later(folder, "VL98");
        bool runs = later.acquire({});
        start.join();
        EXPECT_EQ(runs, !windowShows);
        EXPECT_EQ(later.held(), !windowShows);
    }
}
