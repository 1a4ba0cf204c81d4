// What a start clears in the user folder: the temporary files that interrupted saves left, and
// nothing else, and never a temporary a writer still holds.

#include "app/shell/UserFiles.h"

#include "ShellDisk.h"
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
        // The user files themselves, their damaged copies, and files that are none of the program's.
        { "MARKLIST.DTT", false },
        { "MARKLIST.BAD", false },
        { "notas.tmp", false },
        { "Agenda.DTT.tmp.txt", false },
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

} // namespace
