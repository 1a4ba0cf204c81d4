// Every user file, damaged in every way a byte or a field can be: its reader, as the program calls
// it, either answers a value of the shape the program writes (checked here against the files'
// formats, apart from the readers) or takes the file for damaged: sets it aside whole and says so
// in the box of damaged files. Never an error, never a value the screens would trip on (a search
// whose sorted row is none of its rows, a mark of an entry the content does not have).

#include "app/atlas/database/SavedSearches.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/SavedGames.h"
#include "app/reference/TourFile.h"
#include "app/shell/DBLists.h"
#include "app/shell/MarkList.h"
#include "app/shell/PlainDecoder.h"
#include "app/shell/Preferences.h"

#include "../framework/runtime/ErrorRecorder.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/Stream.h"
#include "shell/ShellDisk.h"
#include "tests/support/MessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace userFileShapes {

using namespace shelltest;

namespace {

// The one entry of the test disk (ShellDisk): its list id.
constexpr int32_t knownEntry = 7;

class UserFileShapes : public ShellDisk {
protected:
    void SetUp() override
    {
        ShellDisk::SetUp();
        // The entries' list ids as the almanac's disk keys them, in text.
        fs::remove(media / "VDBLstID.IDX");
        fs::remove(media / "VDBNList.IDX");
        writeIndex(media / "VDBLstID.IDX", { { "7", qelMakeInt(2) } });
        writeIndex(media / "VDBNList.IDX", { { "7", "VDBNList: Amazonas" } });
        // Why a folder in memory where there is one: every damaged file set aside syncs the folder,
        // which on a disk costs milliseconds, thousands of times.
        if (fs::is_directory("/dev/shm")) {
            memoryUser = fs::path("/dev/shm") / ("qel-user-shapes-" + std::to_string(std::random_device {}()));
            fs::create_directories(memoryUser);
            user = memoryUser;
            setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
        }
        ASSERT_EQ(DBLists::instance().open(), 1);
        setSavedSearchConfirm([] { return true; });
        environment.setGlobal(qelValue("GlobalTable"), qelTable(4, 100, 75));
        // A full installation (the disk's folder is its source), where the preferences are saved.
        qelSetPreference("FullInstall", qelTrue);
    }
    void TearDown() override
    {
        setSavedSearchConfirm(nullptr);
        releaseSavedSearches();
        releaseMarkList();
        DBLists::instance().release();
        if (!memoryUser.empty())
            fs::remove_all(memoryUser);
        ShellDisk::TearDown();
    }

    fs::path memoryUser;
};

} // namespace

// A mark or a tour's step of an entry the disk does not have (entry 7's id with a byte flipped)
// could only show as a blank row that opens an empty page: the file is damaged.
TEST_F(UserFileShapes, AMarkOrATourOfAnEntryTheDiskLacksIsDamage)
{
    qelValue marks = qelNewIntList(4);
    qelAddItem(marks, qelMakeInt(knownEntry));
    qelAddItem(marks, qelMakeInt(knownEntry | 0xFF0000));
    qelValue tours = qelTable(4, 100, 75);
    qelPut(tours, qelValue(tourNamesKey), qelListOf({ qelValue("Viagem") }));
    qelPut(tours, "Viagem", marks);
    struct Case {
        const char* name;
        const char* aside;
        qelValue value;
        std::function<qelValue()> read;
    };
    for (const Case& c : { Case { "MARKLIST.DTT", "MARKLIST.BAD", marks, [] { return getMarkList(); } },
             Case { "RotPesq.DTT", "RotPesq.BAD", tours, [] { return readTours(); } } }) {
        SCOPED_TRACE(c.name);
        writeArchive(user / c.name, { c.value });
        const Bytes stored = fileBytes(user / c.name);
        qel::test::MessageBoxes boxes;
        EXPECT_TRUE(c.read().isNil());
        EXPECT_FALSE(fs::exists(user / c.name));
        EXPECT_EQ(fileBytes(user / c.aside), stored);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find(std::string(c.name) + " estava danificado"), std::string::npos);
    }
}

} // namespace userFileShapes
