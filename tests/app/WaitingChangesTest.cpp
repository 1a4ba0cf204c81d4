// The changes that a save could not write, in every user file that keeps them (the agenda's days,
// the marks, the saved searches, the saved games): each file's refused save is told in its box,
// the next screen left writes them all without a word, and at the end what still cannot be saved
// is named on standard error, one line for each file.

#include "app/WaitingChanges.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/SavedGames.h"
#include "app/shell/MarkList.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "platform/sys/File.h"
#include "platform/sys/Folders.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/QelcDump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace waitingChangesTest {

namespace fs = std::filesystem;

namespace {

class WaitingChanges : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(user);
        ::setenv(platform::userFolderVariable().c_str(), user.c_str(), 1);
        environment.makeCurrent();
    }
    void TearDown() override
    {
        // What still waits goes into this folder, so that no other test meets it.
        velarimSaveAfterView();
        releaseMarkList();
        releaseSavedSearches();
        ::unsetenv(platform::userFolderVariable().c_str());
    }

    // A change of every file, each save of it refused by a full disk and told in a box.
    void changeEveryFileOnAFullDisk()
    {
        platform::FullDiskStandIn full;
        addMark(5);
        qelValue search = qelTable(4, 100, 75);
        qelPut(search, "Name", "Pesquisa A");
        qelPut(search, "Contents", qelMakeList(4, 100, QEL_GENERAL_LIST));
        addSavedSearch("Regiao", search);
        qelValue game = qelTable(4, 100, 75);
        qelPut(game, "Tela", qelMakeInt(7));
        qelPut(game, "Score", qelMakeInt(130));
        saveSavedGame("AOFV", game);
        qelValue rows = agendaEmptyRows();
        qelPut(qelGet(rows, 4), 1, qelStringValue("Dentista"));
        qelValue day = agendaNewTable();
        qelPut(day, "Compromissos", rows);
        qelPut(day, "Lembretes", agendaEmptyReminders());
        agendaNoteChangedDay("124", qelNil, day);
        saveAgendaChanges();
    }

    std::string dump(const char* name) const { return qel::test::qelcDump(user / name); }

    TempFolder root { "velarim-waiting" };
    fs::path user = root / "user";
    qelEnvironment environment;
};

const char* const whatEachFileHolds[] = { "as marcas", "as pesquisas", "a partida", "a agenda" };

} // namespace

TEST_F(WaitingChanges, TheNextScreenLeftWritesWhatEveryFileCouldNotSave)
{
    qel::test::MessageBoxes boxes;
    changeEveryFileOnAFullDisk();
    ASSERT_EQ(boxes.texts().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(boxes.texts()[i].find(std::string("salvar ") + whatEachFileHolds[i]), std::string::npos)
            << boxes.texts()[i];

    velarimSaveAfterView();
    EXPECT_EQ(boxes.texts().size(), 4u) << "written without a word";
    EXPECT_NE(dump("MARKLIST.DTT").find("(intlist 5)"), std::string::npos);
    EXPECT_NE(dump("PesqRegi.DTT").find("Pesquisa A"), std::string::npos);
    EXPECT_NE(dump("Jogo.DTT").find("AOFV"), std::string::npos);
    EXPECT_NE(dump("Agenda.DTT").find("Dentista"), std::string::npos);
}

TEST_F(WaitingChanges, AtTheEndWhatCannotBeSavedIsNamedOnStandardError)
{
    qel::test::MessageBoxes boxes;
    changeEveryFileOnAFullDisk();
    testing::internal::CaptureStderr();
    {
        platform::FullDiskStandIn full;
        velarimSaveAtEnd();
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes.texts().size(), 4u) << "the end shows no box";
    for (const char* what : whatEachFileHolds) {
        size_t at = said.find(std::string("salvar ") + what);
        ASSERT_NE(at, std::string::npos) << what << "\n" << said;
        std::string line = said.substr(at, said.find('\n', at) - at);
        EXPECT_NE(
            line.find("O disco est\xC3\xA1 cheio. As mudan\xC3\xA7" "as que n\xC3\xA3o foram salvas se perderam."),
            std::string::npos)
            << line;
    }
    EXPECT_FALSE(fs::exists(user / "Agenda.DTT"));
}

} // namespace waitingChangesTest
