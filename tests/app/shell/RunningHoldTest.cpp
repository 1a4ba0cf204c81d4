// Every copy running on a user folder holds its running lock shared for the whole run, also a
// copy that starts while another takes the lock alone (that one's start clearing temporaries):
// it waits for the other's turn to end rather than running without a hold, which would leave it
// unseen by every later start (whose clearing would then take its temporaries).

#include "app/shell/UserFiles.h"

#include "ShellDisk.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace shelltest;

namespace {

class RunningHold : public ShellDisk {
};

TEST_F(RunningHold, AStartWhileAnotherTakesTheLockAloneStillHoldsIt)
{
    const fs::path lock = user / "velarim-running.lock";
    auto heldBy = [&](const char* how) {
        return qel::test::commandOutput("flock -n " + std::string(how) + " '" + lock.string() + "' true || echo held")
            == "held\n";
    };
    // Another copy's start, taking the lock alone for a while (bounded: it ends by itself).
    std::optional<qel::test::BackgroundProcess> other;
    other.emplace("flock -x -o '" + lock.string() + "' sleep 30", 40, (root / "flock.txt").string());
    ASSERT_TRUE(qel::test::pollUntil([&] { return heldBy("-s"); }, 5000)) << "the other copy holds it alone";

    std::atomic<bool> started = false;
    std::thread start([&] {
        started = true;
        clearStaleTemporaries();
    });
    ASSERT_TRUE(qel::test::pollUntil([&] { return started.load(); }, 5000));
    other.reset();
    start.join();
    EXPECT_TRUE(heldBy("-x")) << "this copy holds the lock shared once the other's turn is over";
    EXPECT_FALSE(heldBy("-s")) << "shared, not alone";
}

} // namespace
