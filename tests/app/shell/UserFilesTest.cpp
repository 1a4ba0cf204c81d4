// What a start clears in the user folder: the temporary files that interrupted saves left, and
// nothing else, never a temporary a writer still holds, and nothing while another copy of the
// program runs on the folder. Where the user files are named. How a save waits for a file that
// another program holds.

#include "app/shell/UserFiles.h"

#include "ShellDisk.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/File.h"
#include "tests/support/HeldFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

using namespace shelltest;

namespace {

class UserFiles : public ShellDisk {
};

TEST_F(UserFiles, TheStartClearsTheTemporariesOfInterruptedSaves)
{
    struct Case {
        const char* name;
        bool cleared;
    };
    const Case cases[] = {
        { "Registro.dat.tmp", true },
        { "MARKLIST.DTT.tmp", true },
        { "PesqPais.dtt.tmp", true },
        { "PREFS.DAT.new", true },
        { "Agenda.DTT.a1B2c3.tmp", true },
        { "PREFS.DAT.Zz09aB.tmp", true },
        // The user files themselves, their damaged copies, and files that are none of the program's.
        { "MARKLIST.DTT", false },
        { "MARKLIST.BAD", false },
        { "notas.tmp", false },
        { "Agenda.DTT.tmp.txt", false },
        { "notas.txt.a1B2c3.tmp", false },
        { "velarim.lock", false },
    };
    for (const Case& c : cases)
        writeBytes(user / c.name, { 'x' });
    // A save in progress: its writer holds the temporary open, sharing nothing.
    writeBytes(user / "Agenda.DTT.tmp", { 'y' });
    platform::FileOpenOptions writing;
    writing.access = platform::FileAccess::ReadWrite;
    writing.share = platform::FileShare::None;
    platform::File writer = platform::File::open((user / "Agenda.DTT.tmp").string(), writing);
    ASSERT_TRUE(writer.isOpen());

    clearStaleTemporaries();
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(user / c.name), !c.cleared) << c.name;
    EXPECT_TRUE(fs::exists(user / "Agenda.DTT.tmp"));
    writer.close();
    clearStaleTemporaries();
    EXPECT_FALSE(fs::exists(user / "Agenda.DTT.tmp"));
}

// Another copy on the same folder (a headless run beside a window) may have written its
// temporary and closed it, and not yet renamed it: a start beside it leaves every temporary.
TEST_F(UserFiles, AStartBesideAnotherCopyLeavesTheTemporaries)
{
    writeBytes(user / "PREFS.DAT.new", { 'x' });
    platform::FileOpenOptions running;
    running.access = platform::FileAccess::ReadWrite;
    running.disposition = platform::FileDisposition::OpenAlways;
    // What every running copy holds, shared, from its start to its end.
    platform::File other = platform::File::open((user / "velarim-running.lock").string(), running);
    ASSERT_TRUE(other.isOpen());

    clearStaleTemporaries();
    EXPECT_TRUE(fs::exists(user / "PREFS.DAT.new"));
    // This copy now counts as running too; once the other has ended, its next start is alone.
    other.close();
    clearStaleTemporaries();
    EXPECT_FALSE(fs::exists(user / "PREFS.DAT.new"));
}

// A start on a user folder not made yet makes nothing (no folder, no running lock); the first
// save makes the folder, and this copy holds the folder's running lock from then on, as a start
// on an existing folder does.
TEST_F(UserFiles, TheFirstSaveMakesTheFolderAndHoldsIt)
{
    fs::path later = user / "not-yet";
    setenv(platform::userFolderVariable().c_str(), later.string().c_str(), 1);
    clearStaleTemporaries();
    EXPECT_FALSE(fs::exists(later));
    EXPECT_FALSE(userFileUnreadable(userFilePath("MARKLIST.DTT")));
    EXPECT_FALSE(fs::exists(later));

    ASSERT_TRUE(writeUserFile(userFilePath("MARKLIST.DTT"), qelMakeInt(7)));
    EXPECT_TRUE(fs::exists(later / "MARKLIST.DTT"));
    // Another copy's start cannot take the lock alone: this copy holds it.
    platform::FileOpenOptions alone;
    alone.access = platform::FileAccess::ReadWrite;
    alone.share = platform::FileShare::None;
    platform::FileError why = platform::FileError::None;
    platform::File other = platform::File::open((later / "velarim-running.lock").string(), alone, &why);
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(why, platform::FileError::SharingViolation);
}

// A user file's path is the host's, as the messages that name it show it: the user folder and
// the name joined with a slash.
TEST_F(UserFiles, AUserFilePathIsJoinedAsTheHostSpellsPaths)
{
    EXPECT_EQ(std::string(qelCString(userFilePath("MARKLIST.DTT"))), (user / "MARKLIST.DTT").string());
}

// The cursors a save sets, as numbers: 1 the one before the save, 2 the busy cursor.
std::vector<int32_t> cursorsSet;
int32_t currentCursor = 1;
std::atomic<bool> busyShown = false;

qelValue recordCursor(const qelValue& cursor)
{
    int32_t before = currentCursor;
    currentCursor = qelIntValue(cursor);
    cursorsSet.push_back(currentCursor);
    if (currentCursor == 2)
        busyShown = true;
    return qelMakeInt(before);
}

qelValue busyCursor()
{
    return qelMakeInt(2);
}

// Another program holds the file (flock -x): the save waits for it with the busy cursor shown,
// and the cursor before it comes back after. A request to end the program, which comes during
// that wait, ends it: the save is refused long before its 5 s.
TEST_F(UserFiles, TheWaitForAHeldFileShowsTheBusyCursorAndAnEndRequestCutsIt)
{
    const qelValue path = userFilePath("MARKLIST.DTT");
    ASSERT_TRUE(writeUserFile(path, qelMakeInt(7)));
    auto holder = qel::test::holdFile(user / "MARKLIST.DTT", root);
    qelEnvironmentServices kept = qelServices();
    qelServices().setCursor = recordCursor;
    qelServices().waitCursor = busyCursor;
    cursorsSet.clear();
    currentCursor = 1;
    busyShown = false;
    platform::EndSignals ending({});
    // Why 10 s: the save shows the busy cursor before it waits; this long means it never does.
    std::thread request([] {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!busyShown && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        platform::requestEnd(SIGTERM);
    });
    auto start = std::chrono::steady_clock::now();
    bool saved = saveUserFile(path, qelMakeInt(8), nullptr);
    auto took = std::chrono::steady_clock::now() - start;
    request.join();
    qelServices() = kept;
    EXPECT_FALSE(saved) << "another program holds the file";
    EXPECT_EQ(cursorsSet, (std::vector<int32_t> { 2, 1 }));
    // Why 2 s: the cut comes within milliseconds of the request; the save waits 5 s without it.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 2000);
}

} // namespace
