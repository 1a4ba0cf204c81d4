// The saved-search dialog run by its registered name over the almanac's disk, with the user's
// searches in a user folder of the test's own: opening, modifying, deleting (never a protected
// search, never through a disabled button, safely down to the last one), a new search, leaving
// by a press outside, and the description's lines.

#include "app/shell/ShellClass.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/shell/Registrations.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/Resource.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/Perform.h"
#include "platform/gfx/Png.h"
#include "platform/sys/Folders.h"
#include "platform/sys/ProcessId.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The dialog's corner and its controls' places (content/almanac/screens/BDDlgHF.frm).
constexpr int originX = 48, originY = 85;
constexpr int listX = originX + 16 + 20, listTop = originY + 64;
constexpr int buttonY = originY + 264 + 16;
constexpr int abrirX = originX + 14 + 60, modificarX = originX + 146 + 60, novaX = originX + 278 + 60,
              excluirX = originX + 410 + 60;

qelValue search(const char* name, const char* line)
{
    qelValue table = qelTable(4, 100, 75);
    qelPut(table, "Name", name);
    qelPut(table, "Contents", qelListOf({ qelValue(line) }));
    return table;
}

std::vector<std::string> namesOf(const qelValue& searches)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < qelCount(searches); ++i)
        out.push_back(qelCString(qelGet(qelGet(searches, i), "Name")));
    return out;
}

// "Action" and the chosen search's "Name" of an answer; "nil" for none.
std::string answer(const qelValue& result)
{
    if (result.isNil())
        return "nil";
    qelValue chosen = qelGet(result, "Pesquisa");
    return std::string(qelCString(qelGet(result, "Action"))) + (chosen.isNil() ? "" : " " + std::string(qelCString(qelGet(chosen, "Name"))));
}

class SavedSearchDialog : public testing::Test {
protected:
    void SetUp() override
    {
        user = fs::temp_directory_path() / ("qel-bdhf-" + std::to_string(std::random_device {}()));
        fs::create_directories(user);
        setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
        releaseSavedSearches();
    }
    void TearDown() override
    {
        releaseSavedSearches();
        unsetenv(platform::userFolderVariable().c_str());
        fs::remove_all(user);
    }

    // Runs "BDHFDialog" once over the disk with the script; the answer and the errors reported.
    std::string run(const std::string& script, const char* database)
    {
        UiFixture ui(script.c_str());
        ui.environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui.environment->setSetting("MediaPath", "Media");
        velarimRegisterClassPrototypes();
        velarimRegister(0, velarimRegistrations.size());
        int32_t w = 0;
        qelMeasureString("|", qelFontValue("Arial", 13, 0), &w, &rowHeight);
        // The script is written before the row height is known: rows are named r0, r1, r2.
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, "Selection", database);
        std::string result = answer(qelRunDialog("BDHFDialog", data));
        errors = recordedErrors();
        releaseSavedSearches();
        return result;
    }

    // The script's click on row n of the list of searches.
    static std::string row(int n, const char* action = "click")
    {
        return std::string(action) + " " + std::to_string(listX) + " ROW" + std::to_string(n) + "\n";
    }

    int32_t rowHeight = 0;
    std::vector<std::string> errors;
    fs::path user;
};

// Rows are placed once the font is measured: the test font's "|" gives every row's height.
std::string placeRows(std::string script, int32_t rowHeight)
{
    for (int n = 0; n < 4; ++n) {
        std::string mark = "ROW" + std::to_string(n);
        std::string y = std::to_string(listTop + rowHeight * n + rowHeight / 2);
        for (size_t at; (at = script.find(mark)) != std::string::npos;)
            script.replace(at, mark.size(), y);
    }
    return script;
}

std::string click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

} // namespace

TEST_F(SavedSearchDialog, SavesReopensModifiesAndDeletes)
{
    addSavedSearch("Paises", search("**Exemplo", "Todos os pa\xEDses"));
    addSavedSearch("Paises", search("Mercosul", "Bloco: Mercosul"));
    addSavedSearch("Paises", search("Sul", "Continente: Am\xE9rica do Sul"));
    releaseSavedSearches();

    // The row height comes from the fixture's font; measure it once with an empty run.
    run("key Escape\n", "Paises");
    ASSERT_GT(rowHeight, 0);
    auto play = [&](const std::string& script) { return run(placeRows(script, rowHeight), "Paises"); };

    // Right after opening "Excluir" is disabled: neither it nor the Delete key deletes; a chosen
    // search goes back with "Modificar".
    EXPECT_EQ(play("key Delete\n" + click(excluirX, buttonY) + row(1) + click(modificarX, buttonY)), "Modificar Mercosul");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "**Exemplo", "Mercosul", "Sul" }));
    releaseSavedSearches();

    // Deleting "Mercosul" selects the row above it, the protected example, whose "Excluir" is
    // disabled again; the Delete key then deletes "Sul" once it is chosen.
    EXPECT_EQ(play(row(1) + click(excluirX, buttonY) + "key Delete\n" + row(1) + "key Delete\n" + click(novaX, buttonY)),
        "Nova Pesquisa");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "**Exemplo" }));
    releaseSavedSearches();

    // A double click opens; a click on the description opens too.
    EXPECT_EQ(play(row(0, "dblclick")), "Abrir **Exemplo");
    EXPECT_EQ(play(click(originX + 300, listTop + rowHeight / 2)), "Abrir **Exemplo");
    // A press outside the panel leaves with nothing.
    EXPECT_EQ(play(click(10, 10)), "nil");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SavedSearchDialog, TheButtonsFollowTheSearchShownSelectedAtOpen)
{
    // The first search, shown selected, may be deleted: "Excluir" and its key work at once,
    // without the row being clicked first.
    addSavedSearch("Paises", search("Mercosul", "Bloco: Mercosul"));
    addSavedSearch("Paises", search("**Exemplo", "Todos os pa\xEDses"));
    releaseSavedSearches();
    EXPECT_EQ(run("key Delete\n" + click(novaX, buttonY), "Paises"), "Nova Pesquisa");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "**Exemplo" }));
}

TEST_F(SavedSearchDialog, DeletingTheLastSearchLeavesNothingToOpen)
{
    addSavedSearch("Estados", search("Norte", "Regi\xE3o: Norte"));
    releaseSavedSearches();
    run("key Escape\n", "Estados");
    std::string script = row(0) + click(excluirX, buttonY) + "key Delete\n" + click(abrirX, buttonY)
        + click(modificarX, buttonY) + row(0) + "key Escape\n";
    EXPECT_EQ(run(placeRows(script, rowHeight), "Estados"), "nil");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(qelCount(loadSavedSearches("Estados")), 0);
    // With no search, "Nova Pesquisa" is what is left.
    releaseSavedSearches();
    EXPECT_EQ(run(click(novaX, buttonY), "Estados"), "Nova Pesquisa");
}

TEST_F(SavedSearchDialog, TheDescriptionLaysItsOrderOutInAColumn)
{
    // A search sorted by population: the name row's order stands in its own column (from the
    // second tab stop, dialog x 440), apart from the field's name; a criterion line is indented
    // under it. Read from the screen while the dialog is open.
    qelValue sorted = qelTable(4, 100, 75);
    qelPut(sorted, "Name", "Populosos");
    qelPut(sorted, "Contents", qelListOf({ qelValue("Pa\xEDs"), qelValue("Popula\xE7\xE3o\t(Desc)"), qelValue("->> 1000000") }));
    addSavedSearch("Paises", sorted);
    releaseSavedSearches();
    fs::path screens = user / ("shots-" + std::to_string(platform::processId()));
    fs::create_directories(screens);
    {
        UiFixture ui("wait 10\nshot contents\nkey Escape\n", screens.string());
        ui.environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui.environment->setSetting("MediaPath", "Media");
        velarimRegisterClassPrototypes();
        velarimRegister(0, velarimRegistrations.size());
        int32_t w = 0, h = 0;
        qelMeasureString("|", qelFontValue("Arial", 12, 0), &w, &h);
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, "Selection", "Paises");
        qelRunDialog("BDHFDialog", data);
        ASSERT_GT(h, 0);
        rowHeight = h;
        errors = recordedErrors();
    }
    EXPECT_TRUE(errors.empty());
    std::optional<platform::gfx::Surface> shot = platform::gfx::readPng((screens / "contents.png").string());
    ASSERT_TRUE(shot);
    // Dark pixels of a row's text between two x's of the dialog.
    auto inked = [&](int row, int from, int to) {
        int top = originY + 64 + row * rowHeight;
        for (int y = top; y < top + rowHeight; ++y)
            for (int x = originX + from; x < originX + to; ++x)
                if ((shot->pixel(x, y) & 0xFFFFFF) == 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(1, 258, 300)) << "the field's name";
    EXPECT_FALSE(inked(1, 360, 440)) << "nothing between the name and its order";
    EXPECT_TRUE(inked(1, 442, 480)) << "the order in its column";
    EXPECT_FALSE(inked(2, 256, 272)) << "the criterion indented";
    EXPECT_TRUE(inked(2, 272, 300)) << "the criterion";
}

TEST_F(SavedSearchDialog, TheDescriptionShowsEachFigureAsTheCriteriaDialogShowsIt)
{
    // The file holds a figure without its thousands points (">= 16777217"), as the criteria
    // dialog saves it; the description shows it grouped, as the dialog's row and the result
    // table do. Text values, field lines and a criterion that cannot be read (shown as saved)
    // stay as they are; the file keeps its lines.
    const std::vector<std::pair<std::string, std::string>> lines = {
        { "Pa\xEDs", "Pa\xEDs" },
        { "Popula\xE7\xE3o\t(Desc)", "Popula\xE7\xE3o\t(Desc)" },
        { "->>= 16777217", "->>= 16.777.217" },
        { "Temperatura m\xE9" "dia", "Temperatura m\xE9" "dia" },
        { "->< -1234,5", "->< -1.234,5" },
        { "Continente", "Continente" },
        { "->Am\xE9rica do Sul", "->Am\xE9rica do Sul" },
        { "\xC1rea", "\xC1rea" },
        { "->=> 3", "->=> 3" },
    };
    qelValue saved = qelTable(4, 100, 75);
    qelPut(saved, "Name", "Grandes");
    qelValue contents = qelMakeList(16, 100, QEL_GENERAL_LIST);
    for (const auto& [stored, shown] : lines)
        qelAddItem(contents, qelValue(stored.c_str()));
    qelPut(saved, "Contents", contents);
    addSavedSearch("Paises", saved);
    releaseSavedSearches();

    std::vector<std::string> described;
    {
        // The dialog opened, its description read while it is open (closing it lets its controls go).
        UiFixture ui;
        ui.environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui.environment->setSetting("MediaPath", "Media");
        velarimRegisterClassPrototypes();
        velarimRegister(0, velarimRegistrations.size());
        qelValue dialog = qelLoadResource("BDHFDialog");
        qelDialogObject* object = qelDialogOf(dialog);
        ASSERT_TRUE(object);
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, "Selection", "Paises");
        qelSetActiveForm(dialog);
        object->open(data);
        qelValue shown = qelPerformAction(object->findControl("Name", qelValue("ContentsListBox")), "getList");
        for (int32_t i = 0; i < qelCount(shown); ++i)
            described.push_back(qelCString(qelGet(shown, i)));
        object->close();
        errors = recordedErrors();
    }
    EXPECT_TRUE(errors.empty());
    std::vector<std::string> expected;
    for (const auto& [stored, shown] : lines)
        expected.push_back(shown);
    EXPECT_EQ(described, expected);
    qelValue kept = qelGet(qelGet(loadSavedSearches("Paises"), 0), "Contents");
    ASSERT_EQ(qelCount(kept), int32_t(lines.size()));
    EXPECT_STREQ(qelCString(qelGet(kept, 2)), "->>= 16777217");
}
