// What a start clears in the user folder: the temporary files that interrupted saves left, and
// nothing else, never a temporary a writer still holds, and nothing while another copy of the
// program runs on the folder. Where the user files are named.

#include "app/shell/UserFiles.h"

#include "ShellDisk.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/File.h"

#include <gtest/gtest.h>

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

} // namespace
