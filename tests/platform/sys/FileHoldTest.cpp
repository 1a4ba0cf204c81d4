// Holds on a file that writers replace by a rename: holders exclude each other for a bounded
// wait, a waiter ends up on the file the name has once the holder replaced it, and a file made
// only where none is never replaces another's.

#include "platform/sys/FileHold.h"
#include "platform/sys/OutputFile.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::FileHold;
using platform::HoldError;

std::string bytesOf(const FileHold& hold)
{
    return std::string(reinterpret_cast<const char*>(hold.data()), hold.size());
}

} // namespace

TEST(FileHold, HoldersExcludeEachOtherForABoundedWait)
{
    TempFolder folder("file-hold");
    std::string path = (folder / "Agenda.DTT").string();
    HoldError why = HoldError::None;
    EXPECT_FALSE(FileHold::take(path, true, 0, 100, &why).held());
    EXPECT_EQ(why, HoldError::Missing);
    std::ofstream(path) << "old";
    FileHold first = FileHold::take(path, true, 0, 100, &why);
    ASSERT_TRUE(first.held());
    EXPECT_EQ(bytesOf(first), "old");
    // Another holder, shared or alone, waits its bound and goes without.
    for (bool exclusive : { true, false }) {
        EXPECT_FALSE(FileHold::take(path, exclusive, 20, 100, &why).held());
        EXPECT_EQ(why, HoldError::Busy);
    }
    first.release();
    FileHold reader = FileHold::take(path, false, 0, 100, &why);
    ASSERT_TRUE(reader.held());
    EXPECT_TRUE(FileHold::take(path, false, 0, 100, &why).held()) << "readers hold together";
    EXPECT_FALSE(FileHold::take(path, false, 0, 2, &why).held());
    EXPECT_EQ(why, HoldError::TooLarge);
}

TEST(FileHold, AWaiterHoldsTheFileThatReplacedTheOneItWaitedOn)
{
    TempFolder folder("file-hold");
    std::string path = (folder / "Agenda.DTT").string();
    std::ofstream(path) << "old";
    FileHold holder = FileHold::take(path, true, 0, 100, nullptr);
    ASSERT_TRUE(holder.held());
    std::atomic<bool> started { false };
    std::string seen;
    std::thread waiter([&] {
        started = true;
        // Why 10 s: far beyond the holder's few milliseconds; it only bounds a failure.
        FileHold hold = FileHold::take(path, true, 10000, 100, nullptr);
        seen = hold.held() ? bytesOf(hold) : "not held";
    });
    while (!started)
        std::this_thread::yield();
    ASSERT_EQ(platform::replaceFile(path, "new"), platform::OutputError::None);
    holder.release();
    waiter.join();
    EXPECT_EQ(seen, "new");
}

TEST(FileHold, AFileMadeWhereNoneIsNeverReplacesOne)
{
    TempFolder folder("file-hold");
    std::string path = (folder / "RotPesq.DTT").string();
    bool existed = true;
    ASSERT_EQ(platform::createFile(path, "first", existed), platform::OutputError::None);
    EXPECT_FALSE(existed);
    ASSERT_EQ(platform::createFile(path, "second", existed), platform::OutputError::None);
    EXPECT_TRUE(existed);
    EXPECT_EQ(qel::test::fileText(path), "first");
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "RotPesq.DTT") << "a temporary was left";
}
