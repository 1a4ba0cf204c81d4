// The result table's texts and its printout's pages: the title of a region or bloc search, the
// page labels of the bands, and how many pages of rows a printout takes; over the almanac's disk,
// the table a search opens: its columns, sort mark, rows a page, figures and scrolling.

#include "app/shell/ShellClass.h"
#include "app/atlas/database/BDadosForm.h"
#include "app/atlas/database/DBFormat.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/shell/Registrations.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/History.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/Navigation.h"
#include "platform/gfx/Dib.h"
#include "platform/sys/Folders.h"
#include "platform/sys/ProcessId.h"
#include "tests/framework/ui/UiFixture.h"
#include "tests/support/DiskPicture.h"
#include "tests/support/PortugueseOrder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bDadosFormTest {

namespace {

std::string text(const qelValue& value)
{
    return value.isString() ? qelCString(value) : "nil";
}

TEST(BDadosForm, TheTitleNamesTheRegionOrBloc)
{
    struct Case {
        const char* kind;
        const char* condition;
        const char* title;
    };
    const Case cases[] = {
        { "Pa\xEDses", nullptr, "Minha Pesquisa" },
        { "Estados", nullptr, "Minha Pesquisa" },
        { "Regi\xE3o", "Sul", "Sul - Minha Pesquisa" },
        { "Bloco econ\xF4mico", "Mercosul", "Mercosul - Minha Pesquisa" },
        { "Bloco econ\xF4mico", "Uni\xE3o Europ\xE9ia", "U.E. - Minha Pesquisa" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(BDadosForm::resultTitle(qelValue(c.kind), c.condition ? qelValue(c.condition) : qelNil,
                      qelValue("Minha Pesquisa"))),
            c.title)
            << c.kind;
}

TEST(BDadosForm, PageLabelsLetterTheBands)
{
    EXPECT_EQ(text(BDadosForm::pageLabel(1, 0, 2)), "P\xE1gina 1  de 2");
    EXPECT_EQ(text(BDadosForm::pageLabel(1, 1, 2)), "P\xE1gina 1a de 2");
    EXPECT_EQ(text(BDadosForm::pageLabel(2, 2, 2)), "P\xE1gina 2b de 2");
    // The letters skip "w" and end at "z"; bands past them go on in two letters.
    EXPECT_EQ(text(BDadosForm::pageLabel(3, 23, 9)), "P\xE1gina 3x de 9");
    EXPECT_EQ(text(BDadosForm::pageLabel(3, 25, 9)), "P\xE1gina 3z de 9");
    EXPECT_EQ(text(BDadosForm::pageLabel(3, 26, 9)), "P\xE1gina 3aa de 9");
    EXPECT_EQ(text(BDadosForm::pageLabel(3, 27, 9)), "P\xE1gina 3ab de 9");
}

TEST(BDadosForm, EveryPrintedBandOpensWithTheKeyColumn)
{
    using Bands = std::vector<std::vector<int32_t>>;
    struct Case {
        const char* what;
        std::vector<int32_t> widths; // the key column's first
        int32_t page;
        Bands bands;
    };
    const Case cases[] = {
        // País, Continente, Área and Capital: the capital goes onto the next band beside the names.
        { "four columns", { 100, 200, 200, 300 }, 520, { { 0, 1, 2 }, { 0, 3 } } },
        { "one band", { 100, 200, 200 }, 520, { { 0, 1, 2 } } },
        { "three bands", { 100, 300, 300, 300 }, 520, { { 0, 1 }, { 0, 2 }, { 0, 3 } } },
        // A column wider than what the key leaves goes alone beside it (the page cuts it).
        { "a column too wide", { 100, 600, 200 }, 520, { { 0, 1 }, { 0, 2 } } },
        // A key column as wide as the page is printed once, then the rest.
        { "a key too wide", { 600, 100, 100 }, 520, { { 0 }, { 1, 2 } } },
        { "the key alone", { 100 }, 520, { { 0 } } },
        { "nothing", {}, 520, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BDadosForm::printBands(c.widths, c.page), c.bands) << c.what;
}

TEST(BDadosForm, PagesOfRowsHaveNoEmptyLastPage)
{
    struct Case {
        int records, rowsPerPage, pages;
    };
    const Case cases[] = { { 0, 29, 1 }, { 1, 29, 1 }, { 29, 29, 1 }, { 30, 29, 2 }, { 58, 29, 2 }, { 59, 29, 3 },
        // Rows taller than the page still print one a page.
        { 3, 0, 3 } };
    for (const Case& c : cases)
        EXPECT_EQ(BDadosForm::rowPageCount(c.records, c.rowsPerPage), c.pages) << c.records << " / " << c.rowsPerPage;
}

} // namespace

namespace {

namespace fs = std::filesystem;

qelValue criterionRow(const char* name, const char* sort, const char* criterion, int shown)
{
    return qelListOf({ qelValue(name), qelValue(sort), qelValue(criterion), qelMakeInt(shown) });
}

class ResultTable : public testing::Test {
protected:
    void SetUp() override { start("wait 10\n"); }
    // A new headless window over the disk, with the script.
    void start(const char* script)
    {
        if (ui) {
            if (qelFormObject* form = qelFormOf(qelActiveForm()))
                form->close();
            ui.reset();
        }
        ui = std::make_unique<UiFixture>(script);
        ui->environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui->environment->setSetting("MediaPath", "Media");
        velarimRegisterClassPrototypes();
        velarimRegister(0, velarimRegistrations.size());
    }
    void TearDown() override
    {
        if (qelFormObject* form = qelFormOf(qelActiveForm()))
            form->close();
        releaseSavedSearches();
        ui.reset();
        // A test on a user folder of its own may stop at an assertion before it lets it go.
        unsetenv(platform::userFolderVariable().c_str());
    }

    // Every country, by population (the most populous first) with the continent and the area,
    // and with more fields than the screen's width holds when asked; the criteria dialog runs
    // the search at once, as a saved search is opened.
    BDadosForm* openCountriesByPopulation(bool wide = false, const char* name = "Popula\xE7\xE3o")
    {
        // Positions in the criteria dialog's field list (content/almanac/screens/BDMCDlg.frm).
        std::vector<std::pair<qelValue, int>> shown = { { criterionRow("Pa\xEDs", "", "", 1), 0 },
            { criterionRow("Continente", "", "", 1), 2 }, { criterionRow("Popula\xE7\xE3o", "Desc", "", 1), 8 },
            { criterionRow("\xC1rea", "", "", 1), 9 } };
        if (wide) {
            const std::pair<const char*, int> more[] = { { "Capital", 5 }, { "Densidade demogr\xE1" "fica", 10 },
                { "Altitude m\xE9" "dia", 11 }, { "Temperatura m\xE9" "dia", 12 }, { "Moeda", 14 }, { "Sigla", 15 },
                { "Dom\xEDnio", 16 }, { "DDI", 17 } };
            for (auto [name, position] : more)
                shown.push_back({ criterionRow(name, "", "", 1), position });
        }
        return openSearch(name, "Pa\xEDses", shown, 2, "Desc");
    }

    // A search of the database `kind` (of the region or bloc `condition`, when given) with these
    // criterion rows at their positions in the criteria dialog's field list, ordered by one of
    // them, run at once as a saved search is opened; the result table, or null when the dialog
    // gives no search.
    BDadosForm* openSearch(const char* name, const char* kind, const std::vector<std::pair<qelValue, int>>& shown,
        int32_t orderedField, const char* order, const char* condition = nullptr)
    {
        qelValue result = runSearch(name, kind, shown, orderedField, order, condition);
        if (result.type() != QEL_TABLE_TYPE)
            return nullptr;
        qelOpenTargetForm("BDadosForm", result);
        return dynamic_cast<BDadosForm*>(qelFormOf(qelActiveForm()));
    }
    // The same search's result as the criteria dialog answers it, or nil.
    qelValue runSearch(const char* name, const char* kind, const std::vector<std::pair<qelValue, int>>& shown,
        int32_t orderedField, const char* order, const char* condition = nullptr)
    {
        qelValue search = qelTable(4, 100, 75);
        qelValue positions = qelTable(8, 100, 75);
        qelValue rows = qelMakeList(8, 100, QEL_GENERAL_LIST);
        for (const auto& [row, position] : shown) {
            qelPut(positions, qelGet(row, 0), qelMakeInt(position));
            qelAddItem(rows, row);
        }
        qelPut(search, "Name", name);
        qelPut(search, "Tipo", kind);
        qelPut(search, "Criteria Table", positions);
        qelPut(search, "Criteria List", rows);
        qelPut(search, "Ordered Field", qelMakeInt(orderedField));
        qelPut(search, "Order", order);
        qelPut(search, "Abrir", qelMakeBoolean(1));
        if (condition)
            qelPut(search, "BR Cond", condition);
        return qelRunDialog("BDMCDialog", search);
    }

    std::unique_ptr<UiFixture> ui;
};

std::string cell(BDadosForm* form, int32_t row, int32_t field)
{
    qelValue records = form->records();
    return text(dbCellText(qelGet(records, row), 0, field).text);
}

} // namespace

TEST_F(ResultTable, ASearchShowsItsColumnsSortMarkAndFigures)
{
    BDadosForm* form = openCountriesByPopulation();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(recordedErrors().empty());
    // The name's column on the left, then the continent, the population and the area.
    EXPECT_EQ(form->columnField(0), 7);
    EXPECT_EQ(form->columnField(1), 4);
    EXPECT_EQ(form->columnField(2), 3);
    EXPECT_EQ(form->columnField(3), 0) << "no fourth column";
    EXPECT_FALSE(form->isSortedColumn(1));
    EXPECT_TRUE(form->isSortedColumn(2)) << "the sort mark on the population";
    // Two lines a row (the tallest field's), 22 lines in the table.
    EXPECT_EQ(form->rowsPerPage(), 11);
    // The most populous first, its population written whole: every digit of the stored figure.
    EXPECT_EQ(cell(form, 0, 1), "China");
    EXPECT_EQ(cell(form, 1, 1), "\xCDndia");
    bool brasil = false;
    for (int32_t row = 0; row < 10; ++row) {
        if (cell(form, row, 1) == "Brasil") {
            EXPECT_EQ(cell(form, row, 4), "161.790.311");
            brasil = true;
        }
    }
    EXPECT_TRUE(brasil) << "Brazil among the ten most populous";
}

TEST_F(ResultTable, ABlocSearchShowsTheBlocsOwnFieldAsItsRowSays)
{
    // The Mercosul countries above 20 million people, the bloc's own field also chosen as a row
    // (positions in the dialog's field list: the bloc 4, the population 8). The columns are the
    // rows shown, each heading its own row's criterion; rows are as tall as the shown fields need
    // (the bloc's three lines, the name's two).
    struct Case {
        int blocShown;
        std::vector<int32_t> columns;
        int32_t rowsPerPage;
    };
    const Case cases[] = { { 0, { 4 }, 11 }, { 1, { 9, 4 }, 7 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocShown);
        start("wait 10\n");
        BDadosForm* form = openSearch("Minha Pesquisa", "Bloco econ\xF4mico",
            { { criterionRow("Pa\xEDs", "Ascen", "", 1), 0 },
                { criterionRow("Bloco econ\xF4mico", "", "", c.blocShown), 4 },
                { criterionRow("Popula\xE7\xE3o", "", "> 20000000", 1), 8 } },
            0, "Ascen", "Mercosul");
        ASSERT_NE(form, nullptr);
        int32_t slots = int32_t(c.columns.size());
        for (int32_t slot = 0; slot < slots; ++slot)
            EXPECT_EQ(form->columnField(slot), c.columns[size_t(slot)]) << slot;
        EXPECT_EQ(form->columnField(slots), 0);
        EXPECT_STREQ(qelCString(form->columnCriterion(slots)), "> 20.000.000") << "the population's heading";
        EXPECT_TRUE(form->columnCriterion(slots + 1).isNil()) << "past the rows: no criterion";
        EXPECT_EQ(form->rowsPerPage(), c.rowsPerPage);
        EXPECT_EQ(cell(form, 0, 1), "Argentina");
        EXPECT_EQ(cell(form, 1, 1), "Brasil");
        EXPECT_TRUE(recordedErrors().empty());
    }
}

TEST_F(ResultTable, KeysScrollTheRowsAndTheColumns)
{
    BDadosForm* form = openCountriesByPopulation(true);
    ASSERT_NE(form, nullptr);
    int32_t records = qelCount(form->records());
    ASSERT_GT(records, 100);
    struct Step {
        int32_t key;
        int32_t modifiers;
        int32_t topRow;
    };
    const Step steps[] = { { QEL_KEY_DOWN, 0, 1 }, { QEL_KEY_PAGE_DOWN, 0, 12 }, { QEL_KEY_UP, 0, 11 },
        { QEL_KEY_END, 0, records - 11 }, { QEL_KEY_DOWN, 0, records - 11 }, { QEL_KEY_HOME, 0, 0 },
        { QEL_KEY_UP, 0, 0 } };
    for (const Step& step : steps) {
        form->key(step.key, step.modifiers);
        EXPECT_EQ(form->topRow(), step.topRow) << std::hex << step.key;
        EXPECT_EQ(form->columnLayout(0).firstRow(), step.topRow);
    }
    // Sideways (the right arrow, or Shift with a page key): the first data column moves on by
    // one field, then by a screenful, and back.
    EXPECT_EQ(form->firstColumn(), 1);
    EXPECT_EQ(form->columnField(0), 7);
    form->key(0x150000, 0);
    EXPECT_EQ(form->firstColumn(), 2);
    EXPECT_EQ(form->columnField(0), 4);
    form->key(QEL_KEY_PAGE_DOWN, QEL_SHIFT_KEY);
    EXPECT_GT(form->firstColumn(), 3);
    form->key(QEL_KEY_HOME, QEL_SHIFT_KEY);
    EXPECT_EQ(form->firstColumn(), 1);
    EXPECT_EQ(form->topRow(), 0) << "the rows stay";
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(ResultTable, TheScrollersFramesLieInsideTheWindow)
{
    // More rows and fields than the screen holds: both scrollers shown, framed in their border
    // colour (BDadForm.frm: 7352384, red 64, green 48, blue 112) along all four sides, the
    // right and the bottom ones on the window's last column and row.
    BDadosForm* form = openCountriesByPopulation(true);
    ASSERT_NE(form, nullptr);
    constexpr uint32_t border = 0x403070;
    auto at = [&](int x, int y) { return ui->pixel(x, y) & 0xFFFFFF; };
    for (int y : { 120, 300, 440 }) {
        EXPECT_EQ(at(625, y), border) << "the vertical scroller's left side at " << y;
        EXPECT_EQ(at(639, y), border) << "its right side at " << y;
    }
    for (int x : { 40, 300, 600 }) {
        EXPECT_EQ(at(x, 464), border) << "the horizontal scroller's top at " << x;
        EXPECT_EQ(at(x, 479), border) << "its bottom at " << x;
    }
}

TEST_F(ResultTable, ColumnsEndBeforeTheVerticalScrollerAndEachIsReachedWhole)
{
    // More fields than the screen's width holds: at every sideways position the data columns
    // shown end left of the vertical scroller (the last one cut there), and every field of the
    // search is shown whole at some position (the last ones at the scroller's end).
    BDadosForm* form = openCountriesByPopulation(true);
    ASSERT_NE(form, nullptr);
    qelValue scroller = form->findControl("Name", "VerticalScroller");
    ASSERT_EQ(qelGet(scroller, "Hot Spot").type(), QEL_REGION_TYPE);
    const int32_t scrollerLeft = qelLeft(qelGet(scroller, "Hot Spot"));
    int32_t fields = qelCount(qelGet(form->historyText(), "FieldsUsed"));
    std::vector<bool> seenWhole(size_t(fields), false);
    for (int32_t previous = 0; form->firstColumn() != previous;) {
        previous = form->firstColumn();
        for (int32_t slot = 0; slot < BDadosForm::columnSlots && form->columnField(slot) != 0; ++slot) {
            const DBTableLayout& column = form->columnLayout(slot);
            int32_t right = qelLeft(column.rect()) + qelWidth(column.rect());
            EXPECT_LE(right, scrollerLeft) << "column " << slot << " at position " << previous;
            if (qelWidth(column.rect()) == column.scaledWidth(75))
                seenWhole[size_t(previous + slot)] = true;
        }
        form->key(QEL_KEY_RIGHT, 0);
    }
    for (int32_t field = 1; field < fields; ++field)
        EXPECT_TRUE(seenWhole[size_t(field)]) << "field " << field << " never shown whole";
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(ResultTable, TheHomeScreenOpensASavedSearchOrStaysWhenTheChoiceIsCancelled)
{
    // The user's folder holds one saved search of the states: those of the South, by name.
    fs::path user = fs::temp_directory_path() / ("qel-bdhome-" + std::to_string(platform::processId()));
    fs::create_directories(user);
    setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
    releaseSavedSearches();
    qelValue positions = qelTable(4, 100, 75);
    qelPut(positions, "Estado", qelMakeInt(0));
    qelPut(positions, "Regi\xE3o", qelMakeInt(2));
    qelValue search = qelTable(4, 100, 75);
    qelPut(search, "Name", "Sulistas");
    qelPut(search, "Tipo", "Estados");
    qelPut(search, "Contents", qelListOf({ qelValue("Estado\t(Ascen)"), qelValue("Regi\xE3o"), qelValue("->Sul") }));
    qelPut(search, "Criteria Table", positions);
    qelPut(search, "Criteria List",
        qelListOf({ criterionRow("Estado", "Ascen", "", 1), criterionRow("Regi\xE3o", "", "Sul", 1) }));
    qelPut(search, "Ordered Field", qelMakeInt(0));
    qelPut(search, "Order", "Ascen");
    addSavedSearch("Estados", search);
    releaseSavedSearches();

    // The saved-search dialog (its corner at 48, 85): "Abrir" at 122, 365 opens the chosen
    // search; Escape leaves with nothing.
    for (auto [script, opens] : { std::pair { "click 122 365\n", true }, std::pair { "key Escape\n", false } }) {
        start(script);
        qelOpenTargetForm("BDadosHForm", qelNil);
        qelFormObject* home = qelFormOf(qelActiveForm());
        ASSERT_NE(home, nullptr);
        EXPECT_STREQ(home->className(), "BDadosHForm");
        EXPECT_STREQ(qelCString(home->historyText()), "Tela inicial do Banco de dados");
        home->handleControl(home->findControl("Name", "Estados"));
        qelFormObject* shown = qelFormOf(qelActiveForm());
        ASSERT_NE(shown, nullptr);
        if (!opens) {
            EXPECT_EQ(shown, home) << "a cancelled choice stays on the home screen";
            continue;
        }
        auto* table = dynamic_cast<BDadosForm*>(shown);
        ASSERT_NE(table, nullptr) << shown->className();
        EXPECT_EQ(text(table->title()), "Sulistas");
        qelValue records = table->records();
        ASSERT_EQ(qelCount(records), 3);
        EXPECT_EQ(text(qelGet(qelGet(records, 0), 1)), "Paran\xE1");
        EXPECT_EQ(text(qelGet(qelGet(records, 2), 1)), "Santa Catarina");
        EXPECT_EQ(table->columnField(0), 7) << "the region's column";
    }
    EXPECT_TRUE(recordedErrors().empty());
    releaseSavedSearches();
    unsetenv(platform::userFolderVariable().c_str());
    fs::remove_all(user);
}

TEST_F(ResultTable, ASavedSearchNamingAFieldTheListLacksKeepsEachColumnsCriterionAndSortMark)
{
    // The user's saved search of the countries holds a row for a field the criteria dialog's
    // field list does not have (its position past the list's end), between the continent and
    // the population, the sorted row. Opened from the home screen, the row is no column: the
    // population's column heads its own criterion and the sort mark, the area's neither.
    TempFolder user("qel-bdmissing");
    setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
    releaseSavedSearches();
    qelValue positions = qelTable(8, 100, 75);
    qelValue rows = qelMakeList(8, 100, QEL_GENERAL_LIST);
    const std::pair<qelValue, int> saved[] = { { criterionRow("Pa\xEDs", "", "", 1), 0 },
        { criterionRow("Continente", "", "", 1), 2 }, { criterionRow("Religi\xE3o", "", "Cat\xF3lica", 1), 40 },
        { criterionRow("Popula\xE7\xE3o", "Desc", "> 100000000", 1), 8 }, { criterionRow("\xC1rea", "", "", 1), 9 } };
    for (const auto& [row, position] : saved) {
        qelPut(positions, qelGet(row, 0), qelMakeInt(position));
        qelAddItem(rows, row);
    }
    qelValue search = qelTable(4, 100, 75);
    qelPut(search, "Name", "Populosos");
    qelPut(search, "Tipo", "Pa\xEDses");
    qelPut(search, "Contents", qelListOf({ qelValue("Pa\xEDs") }));
    qelPut(search, "Criteria Table", positions);
    qelPut(search, "Criteria List", rows);
    qelPut(search, "Ordered Field", qelMakeInt(3));
    qelPut(search, "Order", "Desc");
    addSavedSearch("Pa\xEDses", search);
    releaseSavedSearches();
    ASSERT_TRUE(fs::exists(user / "PesqPais.DTT"));

    // The saved-search dialog's "Abrir" (at 122, 365) opens the search.
    start("click 122 365\n");
    qelOpenTargetForm("BDadosHForm", qelNil);
    qelFormObject* home = qelFormOf(qelActiveForm());
    ASSERT_NE(home, nullptr);
    home->handleControl(home->findControl("Name", "Pa\xEDses"));
    auto* form = dynamic_cast<BDadosForm*>(qelFormOf(qelActiveForm()));
    ASSERT_NE(form, nullptr);
    struct Column {
        int32_t field;
        const char* criterion;
        bool sorted;
    };
    const Column columns[] = { { 7, "", false }, { 4, "> 100.000.000", true }, { 3, "", false } };
    for (int32_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const Column& c = columns[slot];
        EXPECT_EQ(form->columnField(slot), c.field);
        EXPECT_EQ(text(form->columnCriterion(slot + 1)), c.criterion);
        EXPECT_EQ(form->isSortedColumn(slot + 1), c.sorted);
        // What the table draws: the heading's criterion and mark.
        EXPECT_EQ(text(form->columnLayout(slot).headingText()), c.criterion);
        EXPECT_EQ(form->columnLayout(slot).headingMark().isNil(), !c.sorted);
    }
    EXPECT_EQ(form->columnField(3), 0);
    EXPECT_FALSE(form->isSortedColumn(0));
    EXPECT_EQ(cell(form, 0, 1), "China");
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);
    releaseSavedSearches();
    unsetenv(platform::userFolderVariable().c_str());
}

TEST_F(ResultTable, EveryColumnShownShowsItsCells)
{
    // More fields than the screen's width holds (the area's column would start 18 pixels short
    // of the vertical scroller, after the blocs, the capital and the population): at every
    // sideways position each data column shown has the ink of its figures or texts in its first
    // rows (from y 115, under its heading), the last one cut at the vertical scroller too: a
    // heading and criterion over empty cells would read as a field without figures.
    std::vector<std::pair<qelValue, int>> rows;
    const std::pair<const char*, int> fields[] = { { "Pa\xEDs", 0 }, { "Bloco econ\xF4mico", 4 }, { "Capital", 5 },
        { "Popula\xE7\xE3o", 8 }, { "\xC1rea", 9 }, { "Temperatura m\xE9" "dia", 12 }, { "Altitude m\xE9" "dia", 11 } };
    for (auto [name, position] : fields)
        rows.push_back({ criterionRow(name, position == 0 ? "Ascen" : "", "", 1), position });
    BDadosForm* form = openSearch("Largura", "Pa\xEDses", rows, 0, "Ascen");
    ASSERT_NE(form, nullptr);
    auto dark = [&](int x, int y) {
        uint32_t p = ui->pixel(x, y) & 0xFFFFFF;
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384;
    };
    for (int32_t previous = 0; form->firstColumn() != previous;) {
        previous = form->firstColumn();
        for (int32_t slot = 0; slot < BDadosForm::columnSlots && form->columnField(slot) != 0; ++slot) {
            qelValue frame = form->columnLayout(slot).rect();
            int ink = 0;
            for (int y = 115; y < 115 + 4 * 24; ++y)
                for (int x = qelLeft(frame) + 2; x < qelLeft(frame) + qelWidth(frame) - 2; ++x)
                    ink += dark(x, y);
            EXPECT_GT(ink, 0) << "field " << form->columnField(slot) << " at position " << previous << ", "
                              << qelWidth(frame) << " of " << form->columnLayout(slot).scaledWidth(75) << " wide";
        }
        form->key(QEL_KEY_RIGHT, 0);
    }
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(ResultTable, TheSortMarkLeavesTheFieldsNameWhole)
{
    // The countries by mean temperature, a name on two lines whose first line fills its band
    // ("Temperatura" / "m\xE9dia"); then the same search sorted by the name. The band of the
    // temperature's heading (its first 34 lines, from y 60) shows the same pixels in both: the
    // mark lies elsewhere in the heading, which it changes.
    std::vector<std::vector<uint32_t>> bands, headings;
    for (int32_t ordered : { 1, 0 }) {
        start("wait 10\n");
        BDadosForm* form = openSearch("Frios", "Pa\xEDses",
            { { criterionRow("Pa\xEDs", ordered == 0 ? "Ascen" : "", "", 1), 0 },
                { criterionRow("Temperatura m\xE9" "dia", ordered == 1 ? "Ascen" : "", "< 5", 1), 12 } },
            ordered, "Ascen");
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->columnField(0), 14);
        EXPECT_EQ(form->isSortedColumn(1), ordered == 1);
        qelValue frame = form->columnLayout(0).rect();
        std::vector<uint32_t> band, heading;
        for (int y = 60; y < 60 + 53; ++y)
            for (int x = qelLeft(frame); x < qelLeft(frame) + qelWidth(frame) - 1; ++x)
                (y < 60 + 34 ? band : heading).push_back(ui->pixel(x, y) & 0xFFFFFF);
        bands.push_back(band);
        headings.push_back(heading);
    }
    EXPECT_TRUE(bands[0] == bands[1]) << "the mark lies over the field's name";
    EXPECT_FALSE(headings[0] == headings[1]) << "no mark in the sorted column's heading";
    EXPECT_TRUE(recordedErrors().empty());
}

using qel::test::colourCount;
using qel::test::diskPicture;

TEST_F(ResultTable, ThePanelsCloseButtonCoversNoneOfTheirText)
{
    BDadosForm* form = openCountriesByPopulation();
    ASSERT_NE(form, nullptr);
    qelValue spot = qelGet(form->findControl("Name", "CloseNF"), "Hot Spot");
    ASSERT_EQ(spot.type(), QEL_REGION_TYPE);
    const std::pair<const char*, const char*> panels[] = { { "Notas Paises", "bdnotas_p.bmp" },
        { "Notas Estado", "bdnotas_e.bmp" }, { "Fontes Paises", "bdfontes_p.bmp" }, { "Fontes Estado", "bdfontes_e.bmp" } };
    for (auto [name, file] : panels) {
        qelValue panel = form->findControl("Name", name);
        int x = qelIntValue(qelGet(panel, "X")), y = qelIntValue(qelGet(panel, "Y"));
        std::optional<platform::gfx::Dib> picture = diskPicture(file);
        ASSERT_TRUE(picture) << file;
        // The panel's black text where the button lies over it.
        EXPECT_EQ(colourCount(*picture, qelLeft(spot) - x, qelTop(spot) - y, qelWidth(spot), qelHeight(spot), 0), 0) << name;
        // The button lies on the panel.
        EXPECT_GE(qelLeft(spot), x) << name;
        EXPECT_LE(qelTop(spot) + qelHeight(spot), y + picture->height()) << name;
    }
}

TEST(DatabaseDialogPictures, TheChoosersTitlesFitTheirBand)
{
    // The title's light ink keeps off the band's right end (the picture is 300 wide, the band
    // 32 high).
    for (const char* file : { "bdbloco.bmp", "bdregiao.bmp" }) {
        std::optional<platform::gfx::Dib> picture = diskPicture(file);
        ASSERT_TRUE(picture) << file;
        ASSERT_EQ(picture->width(), 300) << file;
        EXPECT_GT(colourCount(*picture, 0, 0, 300, 32, 0xF6F0FF), 0) << file << ": the title";
        EXPECT_EQ(colourCount(*picture, 284, 0, 16, 32, 0xF6F0FF), 0) << file << ": the title's end";
    }
}

TEST_F(ResultTable, ALongSearchNameStaysOnTheTitlesLine)
{
    // The buttons under the title (Imprimir at 12, 33, 72 x 20 up to Fontes at 246) look the same
    // whatever the name; the long name is cut with "..." and the history keeps it whole.
    auto buttons = [&] {
        std::vector<uint32_t> pixels;
        for (int y = 33; y < 53; ++y)
            for (int x = 12; x < 318; ++x)
                pixels.push_back(ui->pixel(x, y));
        return pixels;
    };
    ASSERT_NE(openCountriesByPopulation(), nullptr);
    std::vector<uint32_t> shortName = buttons();
    const char* longName = "Os pa\xEDses mais populosos do mundo, com a \xE1rea e o continente de cada um";
    start("wait 10\n");
    BDadosForm* form = openCountriesByPopulation(false, longName);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(buttons() == shortName) << "the title runs over the buttons";
    std::string shown = text(qelGet(form->findControl("Name", "PesqName"), "Text"));
    EXPECT_TRUE(shown.ends_with("...")) << shown;
    EXPECT_EQ(text(form->title()), longName);
}

namespace {

// The heading pictures' descriptions that the disk's build wrote (tools/diskbuild/Headings.cpp).
std::string headingDescriptions()
{
    std::ifstream in(fs::path(QEL_DISK_ROOT) / "almanac-stamps" / "heading-pictures.tbl", std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The description of one heading picture: from its name to the next picture's.
std::string headingOf(const std::string& descriptions, const std::string& file)
{
    size_t at = descriptions.find("(\"" + file + "\"");
    if (at == std::string::npos)
        return "";
    return descriptions.substr(at, descriptions.find("\n  (\"", at + 1) - at);
}

} // namespace

TEST_F(ResultTable, TheStatesFiguresAreThoseOf1996And1998InTheUnitsTheTableNames)
{
    // Every state with its population, area, density and municipalities, as a saved search of
    // the states is opened (positions in BDMCDlg.frm's "Estados").
    std::vector<std::pair<qelValue, int>> shown;
    for (auto [name, position] : { std::pair<const char*, int> { "Estado", 0 }, { "Popula\xE7\xE3o", 6 },
             { "\xC1rea", 7 }, { "Densidade demogr\xE1" "fica", 8 }, { "Munic\xEDpios", 9 } })
        shown.push_back({ criterionRow(name, position == 0 ? "Ascen" : "", "", 1), position });
    BDadosForm* form = openSearch("Estados", "Estados", shown, 0, "Ascen");
    ASSERT_NE(form, nullptr);
    qelValue records = form->records();
    ASSERT_EQ(qelCount(records), 27);

    // The count of 1996 in thousands (truncated), the IBGE's areas of 1998 to the tenth, the
    // municipalities of 1998; the density is the one over the other.
    struct Expected {
        const char* state;
        const char* population;
        const char* area;
        const char* density;
        const char* municipalities;
    };
    const Expected expected[] = {
        { "S\xE3o Paulo", "34.120", "248.808,80", "137,1", "645" },
        { "Roraima", "247", "225.116,10", "  1,1", "15" },
        { "Amazonas", "2.389", "1.577.820,20", "  1,5", "62" },
        { "Bahia", "12.541", "567.295,30", " 22,1", "415" },
    };
    int found = 0;
    int municipalities = 0;
    for (int32_t row = 0; row < qelCount(records); ++row) {
        qelValue record = qelGet(records, row);
        auto cellOf = [&](int32_t field) { return text(dbCellText(record, 1, field).text); };
        municipalities += qelIntValue(qelGet(record, 8));
        for (const Expected& e : expected) {
            if (cellOf(1) != e.state)
                continue;
            ++found;
            EXPECT_EQ(cellOf(4), e.population) << e.state;
            EXPECT_EQ(cellOf(2), e.area) << e.state;
            EXPECT_EQ(cellOf(3), e.density) << e.state;
            EXPECT_EQ(cellOf(8), e.municipalities) << e.state;
        }
    }
    EXPECT_EQ(found, 4);
    EXPECT_EQ(municipalities, 5507) << "the municipalities installed in 1997";

    // The population's column is in thousands, and its heading says so; the area's heading is
    // the field's name.
    std::string descriptions = headingDescriptions();
    ASSERT_FALSE(descriptions.empty());
    EXPECT_NE(headingOf(descriptions, "EHeading4.bmp").find("(mil hab.)"), std::string::npos);
    EXPECT_EQ(headingOf(descriptions, "EHeading2.bmp").find("mil"), std::string::npos);
    EXPECT_EQ(headingOf(descriptions, "PHeading4.bmp").find("mil"), std::string::npos) << "the countries' is whole";
    EXPECT_NE(headingOf(descriptions, "PHeading10.bmp").find("digo)"), std::string::npos) << "the currencies' codes";
    // Each population's heading names the year its figures are for.
    EXPECT_NE(headingOf(descriptions, "EHeading4.bmp").find("1996"), std::string::npos) << "the states' count";
    EXPECT_NE(headingOf(descriptions, "PHeading4.bmp").find("1998"), std::string::npos) << "the countries' estimates";
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(ResultTable, CallingCodesReadAsCodesNotAsThousands)
{
    BDadosForm* form = openCountriesByPopulation(true);
    ASSERT_NE(form, nullptr);
    constexpr int32_t ddi = 16;
    qelValue records = form->records();
    std::map<std::string, std::string> codes;
    for (int32_t row = 0; row < qelCount(records); ++row) {
        std::string code = cell(form, row, ddi);
        EXPECT_EQ(code.find_first_of(",."), std::string::npos) << cell(form, row, 1) << ": " << code;
        codes[cell(form, row, 1)] = code;
    }
    // A code of the North American plan, its country's and area's parts apart; the codes of 1998.
    const std::pair<const char*, const char*> expected[] = { { "Ant\xEDgua e Barbuda", "1 268" }, { "Brasil", "55" },
        { "Estados Unidos", "1" }, { "Rep\xFA" "blica Dominicana", "1 809" }, { "Liechtenstein", "41" },
        { "Vaticano", "39" } };
    for (auto [country, code] : expected)
        EXPECT_EQ(codes[country], code) << country;
}

TEST_F(ResultTable, OnePanelAtATimeStaysOverTheTableUntilItIsClosed)
{
    // The notes, then the sources: opening the sources puts the notes away; the rows scrolled
    // under the sources leave them on top; one "Fechar" puts the table back whole. Then the
    // other way round.
    BDadosForm* form = openCountriesByPopulation(true);
    ASSERT_NE(form, nullptr);
    constexpr uint32_t band = 0x403070;
    // A point of the panels' title band (both at 110, 120, 420 wide), over the table's rows.
    auto bandShown = [&] { return (ui->pixel(480, 130) & 0xFFFFFF) == band; };
    auto shown = [&](const char* name) { return !qelControlOf(form->findControl("Name", name))->getBool("Hidden", 0); };
    qelValue close = form->findControl("Name", "CloseNF");
    ASSERT_FALSE(bandShown());
    const std::pair<const char*, const char*> orders[] = { { "Info", "Fontes" }, { "Fontes", "Info" } };
    const std::map<std::string, const char*> panelOf = { { "Info", "Notas Paises" }, { "Fontes", "Fontes Paises" } };
    for (auto [first, second] : orders) {
        SCOPED_TRACE(first);
        form->handleControl(form->findControl("Name", first));
        EXPECT_TRUE(shown(panelOf.at(first)));
        form->handleControl(form->findControl("Name", second));
        EXPECT_TRUE(shown(panelOf.at(second)));
        EXPECT_FALSE(shown(panelOf.at(first))) << "the first panel stays open under the second";
        form->key(QEL_KEY_PAGE_DOWN, 0);
        EXPECT_TRUE(bandShown()) << "the rows scrolled over the panel";
        EXPECT_EQ(form->panelOpen(), 1);
        form->handleControl(close);
        EXPECT_FALSE(bandShown()) << "a panel left over the table";
        EXPECT_FALSE(shown("CloseNF"));
        EXPECT_FALSE(shown(panelOf.at(first)));
        EXPECT_FALSE(shown(panelOf.at(second)));
        EXPECT_EQ(form->panelOpen(), 0);
    }
    EXPECT_TRUE(recordedErrors().empty());
}

TEST(DatabaseDialogPictures, TheCriteriaDialogCoversTheHomeScreensText)
{
    // The criteria dialog (BDMCDlg.frm: its corner at y 60, its panel 390 high) ends at y 450;
    // no letter of the home screen's text shows under it.
    std::optional<platform::gfx::Dib> home = diskPicture("bdhome.bmp");
    std::optional<platform::gfx::Dib> panel = diskPicture("bdcriterios.bmp");
    ASSERT_TRUE(home && panel);
    ASSERT_EQ(panel->height(), 390);
    constexpr uint32_t textInk = 0x201840;
    EXPECT_GT(colourCount(*home, 0, 380, 640, 70, textInk), 0) << "the text";
    EXPECT_EQ(colourCount(*home, 0, 60 + panel->height(), 640, 480, textInk), 0);
}

TEST_F(ResultTable, AChangedSearchIsShownOnTheSameScreen)
{
    // "Modificar" goes to the result table, the screen already shown, with the changed search:
    // its name, its columns and its rows replace the old ones; the old one is a step back.
    BDadosForm* form = openCountriesByPopulation();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->columnField(3), 0);
    // The title's band (PesqName: 12, 6, 320 x 24) as the screen shows it.
    auto titleBand = [&] {
        std::vector<uint32_t> pixels;
        for (int y = 6; y < 30; ++y)
            for (int x = 12; x < 332; ++x)
                pixels.push_back(ui->pixel(x, y) & 0xFFFFFF);
        return pixels;
    };
    qelValue changed = qelNil;
    std::vector<uint32_t> otherTitle;
    {
        // The wider search under another name, as the criteria dialog answers it.
        start("wait 10\n");
        BDadosForm* other = openCountriesByPopulation(true, "Outra");
        ASSERT_NE(other, nullptr);
        changed = other->historyText();
        otherTitle = titleBand();
    }
    start("wait 10\n");
    form = openCountriesByPopulation();
    ASSERT_NE(form, nullptr);
    form->goToForm("BDadosForm", changed);
    EXPECT_EQ(qelFormOf(qelActiveForm()), form) << "the same screen";
    EXPECT_EQ(text(form->title()), "Outra");
    EXPECT_EQ(text(qelGet(form->findControl("Name", "PesqName"), "Text")), "Outra");
    EXPECT_TRUE(titleBand() == otherTitle) << "the new title alone, not over the old one";
    EXPECT_NE(form->columnField(3), 0) << "the wider search's fourth column";
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(ResultTable, VoltarAndTheHistoryShowTheTableAsItWasLeft)
{
    // A wide search scrolled down and sideways, left for another search ("Modificar"): "Voltar",
    // and the entry chosen in the history, each show the table as it was left (its rows, its
    // columns, their order and where it was scrolled to), while the history holds the search,
    // not its records.
    BDadosForm* form = openCountriesByPopulation(true);
    ASSERT_NE(form, nullptr);
    for (int32_t key : { QEL_KEY_PAGE_DOWN, QEL_KEY_DOWN, QEL_KEY_RIGHT, QEL_KEY_RIGHT })
        form->key(key, 0);
    struct Table {
        int32_t topRow, firstColumn;
        std::vector<int32_t> columns;
        std::vector<std::string> names;
        std::vector<uint32_t> pixels;
        bool operator==(const Table&) const = default;
    };
    auto table = [&] {
        Table t { form->topRow(), form->firstColumn(), {}, {}, {} };
        for (int32_t slot = 0; slot < BDadosForm::columnSlots; ++slot)
            t.columns.push_back(form->columnField(slot));
        for (int32_t row = 0; row < qelCount(form->records()); ++row)
            t.names.push_back(cell(form, row, 1));
        // The table and its scrollers, under the buttons.
        for (int y = 60; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                t.pixels.push_back(ui->pixel(x, y) & 0xFFFFFF);
        return t;
    };
    const Table left = table();
    ASSERT_GT(left.topRow, 0);
    ASSERT_GT(left.firstColumn, 1);

    qelValue other = runSearch("Outra", "Pa\xEDses",
        { { criterionRow("Pa\xEDs", "Ascen", "", 1), 0 }, { criterionRow("Popula\xE7\xE3o", "", "> 100000000", 1), 8 } },
        0, "Ascen");
    ASSERT_EQ(other.type(), QEL_TABLE_TYPE);
    auto entryValues = [] {
        std::vector<qelValue> values;
        for (const char* list : { "List", "Seen" }) {
            qelValue entries = qelGet(qelHistoryTable(), list);
            for (int32_t i = 0; i < qelCount(entries); ++i)
                values.push_back(qelGet(qelGet(entries, i), 1));
        }
        return values;
    };

    struct Way {
        const char* what;
        void (*back)(BDadosForm*);
    };
    const Way ways[] = {
        { "Voltar", [](BDadosForm* f) { f->handleControl(f->findControl("Name", "GoBack")); } },
        { "the history's entry",
            [](BDadosForm*) { qelHistoryGoToEntry(qelCount(qelGet(qelHistoryTable(), "List")) - 1); } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        form->goToForm("BDadosForm", qelCopy(other));
        ASSERT_EQ(qelFormOf(qelActiveForm()), form);
        ASSERT_EQ(text(form->title()), "Outra");
        for (const qelValue& value : entryValues()) {
            ASSERT_EQ(value.type(), QEL_TABLE_TYPE);
            EXPECT_FALSE(qelContainsKey(value, "DataRecs")) << "the history keeps the search, not its records";
        }
        way.back(form);
        ASSERT_EQ(qelFormOf(qelActiveForm()), form);
        EXPECT_EQ(text(form->title()), "Popula\xE7\xE3o");
        Table back = table();
        EXPECT_EQ(back.topRow, left.topRow);
        EXPECT_EQ(back.firstColumn, left.firstColumn);
        EXPECT_EQ(back.columns, left.columns);
        EXPECT_EQ(back.names, left.names);
        EXPECT_TRUE(back.pixels == left.pixels) << "the screen's table as it was left";
    }
    EXPECT_TRUE(recordedErrors().empty());
}

namespace {

// The names the result table's key column shows, top to bottom (the name is field 1 of both
// databases).
std::vector<std::string> keyColumn(BDadosForm* form, int32_t kind)
{
    std::vector<std::string> names;
    qelValue records = form->records();
    for (int32_t row = 0; row < qelCount(records); ++row)
        names.push_back(text(dbCellText(qelGet(records, row), kind, 1).text));
    return names;
}

// The names as Portuguese sorts them, ICU's collation the reference; DESCENDING the other way.
std::vector<std::string> inPortugueseOrder(std::vector<std::string> names, bool descending)
{
    PortugueseOrder portuguese;
    EXPECT_TRUE(portuguese.ready());
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return portuguese.compare(a, b) * (descending ? -1 : 1) < 0;
    });
    return names;
}

} // namespace

TEST_F(ResultTable, TheRowsComeInTheOrderTheNamesSortMarkShowsWhateverFieldHoldsTheCriterion)
{
    // A new search of the states as the reader builds it in the criteria dialog (the dialog at
    // 42, 60; the test font's rows of 10 pixels): "Capital" added (the fourth entry of the field
    // list, 104, 185), then each of Acre, Alagoas and Amap\xE1 taken from the list that the name
    // row's criterion cell (490, 160) opens under it ("Todos" at y 171, then the states), and
    // "Abrir" (114, 420). The name row shows "Ascen", the table its mark.
    start("dblclick 104 185\nclick 490 160\nclick 490 186\nclick 490 160\nclick 490 196\nclick 490 160\n"
          "click 490 206\nclick 114 420\n");
    {
        qelValue search = qelTable(4, 100, 75);
        qelPut(search, "Name", "Minha Pesquisa");
        qelPut(search, "Tipo", "Estados");
        qelValue result = qelRunDialog("BDMCDialog", search);
        ASSERT_EQ(result.type(), QEL_TABLE_TYPE);
        EXPECT_EQ(text(qelGet(qelGet(qelGet(result, "Criteria List"), 0), 2)), "Acre;Alagoas;Amap\xE1");
        qelOpenTargetForm("BDadosForm", result);
        auto* form = dynamic_cast<BDadosForm*>(qelFormOf(qelActiveForm()));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isSortedColumn(0));
        std::vector<std::string> shown = keyColumn(form, 1);
        EXPECT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown, inPortugueseOrder(shown, false)) << "a new search";
    }

    // Saved searches, the criterion on the name or on another field, the name's row sorting:
    // "Ascen", "Desc", or none of its own (the dialog gives the sort back to the name when the
    // sorted row goes, and the table then marks the name "Ascen").
    struct Case {
        const char* kind;
        const char* name;
        const char* field;
        int position;
        const char* criterion;
        const char* order;
        size_t rows;
    };
    const Case cases[] = {
        { "Estados", "Estado", "Estado", 0, "Acre;Alagoas;Amap\xE1", "", 3 },
        { "Estados", "Estado", "Estado", 0, "Acre;Alagoas;Amap\xE1", "Desc", 3 },
        { "Pa\xEDses", "Pa\xEDs", "Pa\xEDs", 0, "Brasil;Argentina;Chile;Peru;Jap\xE3o", "", 5 },
        { "Pa\xEDses", "Pa\xEDs", "Pa\xEDs", 0, "Brasil;Argentina;Chile;Peru;Jap\xE3o", "Ascen", 5 },
        { "Pa\xEDses", "Pa\xEDs", "Pa\xEDs", 0, "Brasil;Argentina;Chile;Peru;Jap\xE3o", "Desc", 5 },
        { "Estados", "Estado", "Capital", 3, "Rio Branco;Macei\xF3;Macap\xE1", "", 3 },
        { "Estados", "Estado", "Regi\xE3o", 2, "Sul;Norte", "Ascen", 10 },
        { "Estados", "Estado", "Regi\xE3o", 2, "Sul;Norte", "Desc", 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.criterion + " " + c.order);
        start("wait 10\n");
        // The name's row, "Capital" (position 3 of the states' field list, 5 of the countries'),
        // and the criterion's row when it is neither.
        auto criterionOf = [&](const char* field) { return std::string(field) == c.field ? c.criterion : ""; };
        std::vector<std::pair<qelValue, int>> rows = { { criterionRow(c.name, c.order, criterionOf(c.name), 1), 0 },
            { criterionRow("Capital", "", criterionOf("Capital"), 1), c.kind[0] == 'E' ? 3 : 5 } };
        if (c.position > 0 && std::string(c.field) != "Capital")
            rows.push_back({ criterionRow(c.field, "", c.criterion, 1), c.position });
        BDadosForm* form = openSearch("Minha Pesquisa", c.kind, rows, 0, c.order);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isSortedColumn(0));
        std::vector<std::string> shown = keyColumn(form, c.kind[0] == 'E' ? 1 : 0);
        EXPECT_EQ(shown.size(), c.rows);
        EXPECT_EQ(shown, inPortugueseOrder(shown, c.order[0] == 'D'));
    }
    EXPECT_TRUE(recordedErrors().empty());
}

} // namespace bDadosFormTest
