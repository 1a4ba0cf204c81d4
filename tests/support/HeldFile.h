#pragma once

// Another program holding a file as `flock -x` does (the whole-file lock of the system), for the
// tests of what the program does with a user file it cannot have.

#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qel::test {

// Another program's whole-file lock (flock -x) on the file, taken when this returns, kept until
// the holder is stopped; ROOT is a folder of the test's own for the holder's marks. Why 150 s: it
// outlasts a run's limit; the test stops it sooner.
inline std::unique_ptr<BackgroundProcess> holdFile(const std::filesystem::path& file, const std::filesystem::path& root)
{
    std::filesystem::path taken = root / "taken";
    std::filesystem::remove(taken);
    auto holder = std::make_unique<BackgroundProcess>("flock -x " + shellQuoted(file.string()) + " sh -c "
            + shellQuoted("touch " + shellQuoted(taken.string()) + "; sleep 150"),
        160, (root / "flock.out").string());
    EXPECT_TRUE(holder->started());
    // Why 10 s: the holder starts within milliseconds; this long means it never did.
    EXPECT_TRUE(pollUntil([&] { return std::filesystem::exists(taken); }, 10000));
    return holder;
}

} // namespace qel::test
