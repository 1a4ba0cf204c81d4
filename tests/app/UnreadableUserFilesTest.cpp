// Every user file follows one rule when it is there but cannot be read: it is not damaged, so it
// is neither set aside nor replaced; the user is told that it cannot be read; and no save of this
// run writes over it, even once it can be read again (a network folder that comes back), as what
// the run holds in its place is not the user's.

#include "app/atlas/database/SavedSearches.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/SavedGames.h"
#include "app/reference/TourFile.h"
#include "app/shell/MarkList.h"

#include "shell/ShellDisk.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/sys/File.h"
#include "tests/support/MessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace shelltest;

namespace {

class UnreadableUserFiles : public ShellDisk {
protected:
    void SetUp() override
    {
        ShellDisk::SetUp();
        setSavedSearchConfirm([] { return true; });
    }
    void TearDown() override
    {
        setSavedSearchConfirm(nullptr);
        releaseSavedSearches();
        releaseMarkList();
        ShellDisk::TearDown();
    }
};

qelValue paises()
{
    return qelValue(qelFromUtf8("Países").c_str());
}

qelValue oneSearch()
{
    qelValue table = qelTable(4, 100, 75);
    qelPut(table, "Name", "Grandes");
    qelPut(table, "Contents", qelMakeList(4, 100, QEL_GENERAL_LIST));
    return table;
}

// A user file, the reading a start does of it and a save of something new into it.
struct UserFileCase {
    const char* name;
    std::function<void()> read;
    std::function<void()> save;
};

// Every user file.
std::vector<UserFileCase> userFileCases()
{
    return {
        { "Agenda.DTT", [] { readAgendaFile(); },
            [] {
                qelValue agenda = agendaNewTable();
                qelPut(agenda, qelValue("124"), agendaNewTable());
                writeAgendaFile(agenda);
            } },
        { "Jogo.DTT", [] { readSavedGames(); },
            [] {
                qelValue games = readSavedGames();
                qelPut(games, qelValue("ABCD"), agendaNewTable());
                writeSavedGames(games);
            } },
        { "RotPesq.DTT", [] { readTours(); }, [] { writeTours(qelTable(4, 100, 75)); } },
        { "MARKLIST.DTT", [] { getMarkList(); }, [] { addMark(5); } },
        { "PesqPais.DTT", [] { loadSavedSearches(paises()); }, [] { addSavedSearch(paises(), oneSearch()); } },
    };
}

} // namespace

// A folder in the file's place cannot be read by anyone, the superuser too. It is read at the
// start, then the file comes back whole, then a save comes.
TEST_F(UnreadableUserFiles, AFileThatCouldNotBeReadIsKeptForTheWholeRun)
{
    for (const UserFileCase& file : userFileCases()) {
        SCOPED_TRACE(file.name);
        qel::test::MessageBoxes boxes;
        fs::path path = user / file.name;
        fs::create_directories(path / "dentro");
        file.read();
        EXPECT_TRUE(fs::exists(path / "dentro")) << "the folder was moved or replaced";
        fs::remove_all(path);
        std::ofstream(path, std::ios::binary) << "the user's own " << file.name;
        file.save();
        std::string kept(reinterpret_cast<const char*>(fileBytes(path).data()), fileBytes(path).size());
        EXPECT_EQ(kept, std::string("the user's own ") + file.name);
        bool told = false;
        for (const std::string& text : boxes.texts()) {
            EXPECT_EQ(text.find("danificado"), std::string::npos) << text;
            told = told || text.find(std::string(file.name) + " n\xe3o p\xf4" "de ser lido") != std::string::npos;
        }
        EXPECT_TRUE(told);
        for (const auto& entry : fs::directory_iterator(user))
            EXPECT_NE(entry.path().extension(), ".BAD") << entry.path();
    }
}

// A file that another opener holds for the moment (another copy of the program saving it) is
// neither damaged nor unreadable: its reader finds nothing now, and it stays as it is, untold.
TEST_F(UnreadableUserFiles, AFileAnotherOpenerHoldsIsLeftAsItIs)
{
    for (const UserFileCase& file : userFileCases()) {
        SCOPED_TRACE(file.name);
        qel::test::MessageBoxes boxes;
        fs::path path = user / file.name;
        std::ofstream(path, std::ios::binary) << "the user's own " << file.name;
        platform::FileOpenOptions alone;
        alone.access = platform::FileAccess::ReadWrite;
        alone.share = platform::FileShare::None;
        platform::File holder = platform::File::open(path.string(), alone);
        ASSERT_TRUE(holder.isOpen());
        file.read();
        holder.close();
        std::string kept(reinterpret_cast<const char*>(fileBytes(path).data()), fileBytes(path).size());
        EXPECT_EQ(kept, std::string("the user's own ") + file.name);
        EXPECT_TRUE(boxes.texts().empty());
        for (const auto& entry : fs::directory_iterator(user))
            EXPECT_NE(entry.path().extension(), ".BAD") << entry.path();
        fs::remove(path);
        releaseSavedSearches();
        releaseMarkList();
    }
}
