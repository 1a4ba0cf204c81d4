// The criteria dialog and the region and bloc chooser, run by their registered names over the
// almanac's disk: the number criteria as typed, a saved search re-applied and run at once (its
// fields, criteria, hidden region condition and sort), the searches that answer nothing, and the
// chooser's default, last and cancelled answers.

#include "app/shell/ShellClass.h"
#include "app/atlas/database/BDMCDialog.h"
#include "app/atlas/database/DBFormat.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/shell/Registrations.h"
#include "app/shell/TrimBlanks.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/DialogObject.h"
#include "platform/gfx/Png.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/sys/Folders.h"
#include "tests/support/CommandOutput.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct NumberCase {
    const char* typed;
    const char* op;
    double number;
    const char* shown;
};

TEST(BDMCDialogNumber, ReadsTheOperatorTheSignTheDecimalCommaAndTheShownText)
{
    const NumberCase cases[] = {
        { "100", "=", 100.0f, "= 100" },
        { ">= 1,5", ">=", 1.5f, ">= 1,5" },
        { "<20", "<", 20.0f, "<20" },
        { "> 2,25", ">", 2.25f, "> 2,25" },
        { "12,5", "=", 12.5f, "= 12,5" },
        // Negative figures, with or without a blank after the operator.
        { "< -3", "<", -3.0f, "< -3" },
        { "<-3", "<", -3.0f, "<-3" },
        { "-3", "=", -3.0f, "= -3" },
        { ">= -0,5", ">=", -0.5f, ">= -0,5" },
        { "  <=  7  ", "<=", 7.0f, "<=  7" },
        // Points group thousands; the figure is shown grouped however it was typed.
        { "> 1.034", ">", 1034.0f, "> 1.034" },
        { ">1034", ">", 1034.0f, ">1.034" },
        // Every digit of a whole figure is kept: no single-precision step rounds it.
        { "= 122.682.818", "=", 122682818.0, "= 122.682.818" },
        { "> 122.682.817", ">", 122682817.0, "> 122.682.817" },
        // A code written with a blank between its groups of three, as a telephone code is.
        { "< 1 268", "<", 1268.0, "< 1.268" },
        { "< -1.234,5", "<", -1234.5f, "< -1.234,5" },
        { "0,50", "=", 0.5f, "= 0,50" },
        // Nothing typed, or blanks, removes the criterion.
        { "", " ", 0.0f, "" },
        { "   ", " ", 0.0f, "" },
    };
    for (const NumberCase& c : cases) {
        BDMCDialog::NumberCriterion read = BDMCDialog::readNumberCriterion(qelValue(c.typed));
        EXPECT_TRUE(read.readable) << c.typed;
        EXPECT_STREQ(qelCString(read.op), c.op) << c.typed;
        EXPECT_EQ(read.number, c.number) << c.typed;
        EXPECT_STREQ(qelCString(read.shown), c.shown) << c.typed;
    }
    // Stored in a saved search without thousands points, the decimals after the comma.
    const std::pair<const char*, const char*> stored[] = { { ">= 1000000", ">= 1000000" },
        { ">= 1.000.000", ">= 1000000" }, { "< -1.234,5", "< -1234,5" }, { "100", "= 100" }, { "0,50", "= 0,50" } };
    for (const auto& [typed, text] : stored)
        EXPECT_STREQ(qelCString(BDMCDialog::readNumberCriterion(qelValue(typed)).stored), text) << typed;
    // No operator of the five, no figure, or more after the figure: not read as any criterion.
    for (const char* typed : { "<>", "=>", "<<3", "--3", "- 3", "< 3-", "3 4", "1,", ",5", "1,000,000", "<", "abc",
             "< 3abc", "3.5",
             "> 27.2", "1.5", "1.0345", "1234.567", "0.500", "1.034,", "1,034.5", "1..034", ".034",
             "> 10000000000000000000000000000000000000000" }) {
        BDMCDialog::NumberCriterion read = BDMCDialog::readNumberCriterion(qelValue(typed));
        EXPECT_FALSE(read.readable) << typed;
    }
}

qelValue row(const char* name, const char* sort, const char* criterion, int shown)
{
    return qelListOf({ qelValue(name), qelValue(sort), qelValue(criterion), qelMakeInt(shown) });
}

// A saved search as the criteria dialog saves it: the rows with the positions of their fields in
// the dialog's field list (content/almanac/screens/BDMCDlg.frm).
qelValue savedSearch(const char* tipo, std::initializer_list<std::pair<qelValue, int>> rows, int ordered, const char* order)
{
    qelValue table = qelTable(4, 100, 75);
    qelValue criteriaTable = qelTable(70, 100, 75);
    qelValue criteriaList = qelMakeList(70, 100, QEL_GENERAL_LIST);
    for (const auto& [r, position] : rows) {
        qelPut(criteriaTable, qelGet(r, 0), qelMakeInt(position));
        qelAddItem(criteriaList, r);
    }
    qelPut(table, "Name", "**Exemplo");
    qelPut(table, "Tipo", tipo);
    qelPut(table, "Criteria Table", criteriaTable);
    qelPut(table, "Criteria List", criteriaList);
    qelPut(table, "Ordered Field", qelMakeInt(ordered));
    qelPut(table, "Order", order);
    qelPut(table, "Abrir", qelMakeBoolean(1));
    return table;
}

// A saved search of countries sorted by the name, opened to be changed in the dialog.
qelValue changedSearch(std::initializer_list<std::pair<qelValue, int>> rows)
{
    qelValue data = savedSearch("Pa\xEDses", rows, 0, "Ascen");
    qelPut(data, "Abrir", qelMakeBoolean(0));
    return data;
}

// A changed search whose continents' row (row 1) has four more rows under it, over which its value
// list opens.
qelValue continentsOverFourRows()
{
    return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Continente", "", "", 1), 2 },
        { row("Capital", "", "", 1), 5 }, { row("Sem sa\xED" "da para o mar", "", "", 1), 6 },
        { row("Popula\xE7\xE3o", "", "", 1), 8 }, { row("\xC1rea", "", "", 1), 9 } });
}

// The pixels of the rows' "Exibir" boxes (in the dialog's violet) where the continents' value
// list opens, from y 192 to 276 beside its scroll bar.
int boxPixels(const platform::gfx::Surface& shot)
{
    constexpr uint32_t boxInk = 0x403070;
    int count = 0;
    for (int y = 192; y < 276; ++y)
        for (int x = 540; x < 560; ++x)
            count += (shot.pixel(x, y) & 0xFFFFFF) == boxInk;
    return count;
}

std::vector<std::string> column(const qelValue& records, int field)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < qelCount(records); ++i) {
        qelValue value = qelGet(qelGet(records, i), field);
        out.push_back(value.isString() ? qelCString(value) : std::to_string(qelFloatValue(value)));
    }
    return out;
}

class DatabaseDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        user = fs::temp_directory_path() / ("qel-bdmc-" + std::to_string(std::random_device {}()));
        fs::create_directories(user);
        setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
        releaseSavedSearches();
    }
    void TearDown() override
    {
        ui.reset();
        releaseSavedSearches();
        unsetenv(platform::userFolderVariable().c_str());
        fs::remove_all(user);
    }

    // Runs the dialog by name once over the disk with the script, opened with the data the maker
    // builds (values live in one run's environment); the answer, valid until the next run.
    qelValue run(const char* dialog, const std::function<qelValue()>& makeData, const char* script = "wait 10\n")
    {
        ui.reset();
        ui = std::make_unique<UiFixture>(script, screens.empty() ? std::string(".") : screens.string());
        if (systemFonts)
            qelSetFontProvider(nullptr);
        ui->environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui->environment->setSetting("MediaPath", "Media");
        velarimRegisterClassPrototypes();
        velarimRegister(0, velarimRegistrations.size());
        qelValue answer = qelRunDialog(dialog, makeData());
        errors = recordedErrors();
        return answer;
    }

    // Runs the criteria dialog in the program's own fonts over the search the maker builds, with
    // the script, which takes the shot of that name; the shot, read back.
    std::optional<platform::gfx::Surface> shotOfCriteria(
        const std::function<qelValue()>& makeData, const char* script, const char* shot)
    {
        screens = user / "shots";
        fs::create_directories(screens);
        systemFonts = true;
        run("BDMCDialog", makeData, script);
        EXPECT_TRUE(errors.empty());
        return platform::gfx::readPng((screens / (std::string(shot) + ".png")).string());
    }

    std::unique_ptr<UiFixture> ui;
    std::vector<std::string> errors;
    fs::path user;
    // Where the runs' shots go, and whether they draw in the program's own fonts instead of the
    // test font.
    fs::path screens;
    bool systemFonts = false;
};

TEST_F(DatabaseDialogs, ASavedSearchOpenedAsSavedRunsAtOnce)
{
    // South America and Oceania above a million people, the most populous first; the
    // population's column is hidden, the area's shown.
    qelValue answer = run("BDMCDialog", [] {
        return savedSearch("Pa\xEDses",
            { { row("Pa\xEDs", "", "", 1), 0 },
                { row("Continente", "", "Am\xE9rica do Sul;Oceania", 1), 2 },
                { row("Popula\xE7\xE3o", "Desc", ">= 1000000", 0), 8 },
                { row("\xC1rea", "", "", 1), 9 } },
            2, "Desc");
    });
    ASSERT_EQ(answer.type(), QEL_TABLE_TYPE);
    EXPECT_TRUE(errors.empty());
    EXPECT_STREQ(qelCString(qelGet(answer, "Name")), "Exemplo") << "the stars are not part of the name";
    qelValue fields = qelGet(answer, "FieldsUsed");
    ASSERT_EQ(qelCount(fields), 3);
    EXPECT_EQ(qelIntAt(fields, 0), 1);
    EXPECT_EQ(qelIntAt(fields, 1), 7);
    EXPECT_EQ(qelIntAt(fields, 2), 3);
    EXPECT_EQ(qelGetInt(answer, "Ordered Field"), 2);
    EXPECT_EQ(qelGetInt(answer, "DBase2Use"), 0);
    EXPECT_EQ(qelGetInt(answer, "RowHeight"), 2);
    qelValue records = qelGet(answer, "DataRecs");
    std::vector<std::string> names = column(records, 1);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Brasil");
    for (const std::string& continent : column(records, 7))
        EXPECT_TRUE(continent == "Am\xE9rica do Sul" || continent == "Oceania") << continent;
    std::vector<std::string> populations = column(records, 4);
    for (size_t i = 0; i < populations.size(); ++i) {
        EXPECT_GE(std::stod(populations[i]), 1000000.0) << names[i];
        if (i > 0) {
            EXPECT_GE(std::stod(populations[i - 1]), std::stod(populations[i])) << names[i];
        }
    }
}

TEST_F(DatabaseDialogs, ARegionSearchKeepsItsRegionHidden)
{
    qelValue answer = run("BDMCDialog", [] {
        qelValue data = savedSearch(
            "Regi\xE3o", { { row("Estado", "Ascen", "", 1), 0 }, { row("Capital", "", "", 1), 3 } }, 0, "Ascen");
        qelPut(data, "BR Cond", "Sul");
        return data;
    });
    ASSERT_EQ(answer.type(), QEL_TABLE_TYPE);
    EXPECT_EQ(qelGetInt(answer, "DBase2Use"), 1);
    EXPECT_EQ(column(qelGet(answer, "DataRecs"), 1),
        (std::vector<std::string> { "Paran\xE1", "Rio Grande do Sul", "Santa Catarina" }));
    EXPECT_EQ(qelCount(qelGet(answer, "FieldsUsed")), 2) << "the region filters without a column";
}

TEST_F(DatabaseDialogs, AValueListOpensWithTheRowsValuesChosen)
{
    // A saved search changed in the dialog: its continents' criterion cell opens the value list
    // with the row's two values chosen, a click adds a third, Enter takes them and "Abrir" ends.
    // Places (content/almanac/screens/BDMCDlg.frm, dialog at 42, 60): the criterion cell of row 1
    // at 490, 180; the list below it from y 191 in rows of the test font's 10 pixels, the
    // continents after "Todos" in the list's order; "Abrir" at 114, 420.
    const std::string continents[] = { "Todos", "Am\xE9rica do Norte", "Am\xE9rica do Sul", "\xC1" "frica", "\xC1sia",
        "Europa", "Oceania" };
    auto valueAt = [](int index) { return "click 490 " + std::to_string(191 + index * 10 + 5) + "\n"; };
    std::string script = "click 490 180\n" + valueAt(4) + "key Enter\nclick 114 420\n";
    qelValue answer = run("BDMCDialog", [] {
        qelValue data = savedSearch("Pa\xEDses",
            { { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Continente", "", "Am\xE9rica do Sul;Oceania", 1), 2 } }, 0,
            "Ascen");
        qelPut(data, "Abrir", qelMakeBoolean(0));
        return data;
    }, script.c_str());
    ASSERT_EQ(answer.type(), QEL_TABLE_TYPE);
    EXPECT_TRUE(errors.empty());
    qelValue continent = qelGet(qelGet(answer, "Criteria List"), 1);
    // The values in the list's order, the two kept and the one added.
    EXPECT_EQ(std::string(qelCString(qelGet(continent, 2))), continents[2] + ";" + continents[4] + ";" + continents[6]);
    for (const std::string& found : column(qelGet(answer, "DataRecs"), 7))
        EXPECT_TRUE(found == continents[2] || found == continents[4] || found == continents[6]) << found;
}

TEST_F(DatabaseDialogs, AValueListWithNothingChosenMeansAllValues)
{
    // The continents' value list as above (row 1's criterion cell at 490, 180; "Todos" at 196,
    // "\xC1sia" at 236; a click on a value takes the choice and closes the list, which the next
    // value's click opens again). Each script ends with Enter and "Abrir": what the row holds
    // then is what the list showed chosen.
    const std::string reopen = "wait 1000\nclick 490 180\n";
    auto valueAt = [](int index) { return "click 490 " + std::to_string(191 + index * 10 + 5) + "\n"; };
    struct Case {
        const char* what;
        const char* criterion; // the row's criterion at open
        std::string clicks;
        const char* committed; // the row's criterion after Enter
    };
    const Case cases[] = {
        // "Todos" clears the chosen values: all values, the criterion removed.
        { "Todos over chosen values", "Am\xE9rica do Sul;Oceania", valueAt(0), "" },
        // A click on a chosen "Todos" keeps it chosen; a value then replaces it.
        { "Todos clicked while chosen", "", valueAt(0) + reopen + valueAt(4), "\xC1sia" },
        // The last value taken back: nothing chosen is all values, not the value clicked last.
        { "the only value taken back", "", valueAt(4) + reopen + valueAt(4), "" },
    };
    for (const Case& c : cases) {
        std::string script = "click 490 180\n" + c.clicks + "key Enter\nclick 114 420\n";
        const char* criterion = c.criterion;
        qelValue answer = run("BDMCDialog", [criterion] {
            qelValue data = savedSearch("Pa\xEDses",
                { { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Continente", "", criterion, 1), 2 } }, 0, "Ascen");
            qelPut(data, "Abrir", qelMakeBoolean(0));
            return data;
        }, script.c_str());
        ASSERT_EQ(answer.type(), QEL_TABLE_TYPE) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what;
        qelValue continent = qelGet(qelGet(answer, "Criteria List"), 1);
        EXPECT_STREQ(qelCString(qelGet(continent, 2)), c.committed) << c.what;
        std::vector<std::string> found = column(qelGet(answer, "DataRecs"), 7);
        if (std::string(c.committed).empty()) {
            EXPECT_GT(std::count(found.begin(), found.end(), "Europa"), 0) << c.what << ": every continent";
        } else {
            EXPECT_EQ(std::count(found.begin(), found.end(), c.committed), std::ptrdiff_t(found.size())) << c.what;
        }
    }
}

TEST_F(DatabaseDialogs, EnterOrAClickElsewhereCommitsAnEditorAndEscapeClosesItUnchanged)
{
    // Continents (row 1, criterion cell at 490, 180; "Oceania" in its value list at 256, its last
    // value, where End moves) and the population (row 2, at 490, 200, a number); each script ends
    // with "Abrir". A click on a value takes it at once; a click outside the value list (at 300,
    // 100, the dialog's title) keeps what the list shows chosen.
    struct Case {
        const char* what;
        std::string keys;
        const char* continents;
        const char* population;
    };
    const Case cases[] = {
        { "a number taken with Enter", "click 490 200\ntext \"> 100000000\"\nkey Enter\n", "\xC1sia", "> 100.000.000" },
        { "a number dropped with Escape", "click 490 200\ntext \"> 100000000\"\nkey Escape\n", "\xC1sia", "" },
        { "a value taken with Enter", "click 490 180\nclick 490 256\nkey Enter\n", "\xC1sia;Oceania", "" },
        { "a value moved to with the keys, dropped with Escape", "click 490 180\nkey End\nkey Escape\n", "\xC1sia", "" },
        // The keys' current value is the one Enter takes, so a click elsewhere takes it too.
        { "a value kept by a click elsewhere", "click 490 180\nkey End\nclick 300 100\n", "Oceania", "" },
        { "a list left unchanged by a click elsewhere", "click 490 180\nclick 300 100\n", "\xC1sia", "" },
    };
    for (const Case& c : cases) {
        std::string script = c.keys + "click 114 420\n";
        qelValue answer = run("BDMCDialog", [] {
            qelValue data = savedSearch("Pa\xEDses",
                { { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Continente", "", "\xC1sia", 1), 2 },
                    { row("Popula\xE7\xE3o", "", "", 1), 8 } },
                0, "Ascen");
            qelPut(data, "Abrir", qelMakeBoolean(0));
            return data;
        }, script.c_str());
        ASSERT_EQ(answer.type(), QEL_TABLE_TYPE) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what;
        qelValue rows = qelGet(answer, "Criteria List");
        EXPECT_STREQ(qelCString(qelGet(qelGet(rows, 1), 2)), c.continents) << c.what;
        EXPECT_STREQ(qelCString(qelGet(qelGet(rows, 2), 2)), c.population) << c.what;
        // The records are what the rows say.
        qelValue records = qelGet(answer, "DataRecs");
        ASSERT_GT(qelCount(records), 0) << c.what;
        for (int32_t i = 0; i < qelCount(records); ++i) {
            qelValue record = qelGet(records, i);
            std::string continent = qelCString(qelGet(record, 7));
            EXPECT_NE(std::string(c.continents).find(continent), std::string::npos) << c.what << ": " << continent;
            if (*c.population) {
                EXPECT_GT(qelFloatValue(qelGet(record, 4)), 1.0e8) << c.what;
            }
        }
    }
}

TEST_F(DatabaseDialogs, LimparStartsTheSearchAfreshButKeepsTheRegion)
{
    // A southern-region search of the populous states, largest first, then "Limpar" (at 386,
    // 420) and "Capital" added afresh (a double click on the fourth entry of the field list, at
    // 104, 185): the three southern states, in name order, and no population criterion.
    std::string script = "click 386 420\ndblclick 104 185\nclick 114 420\n";
    qelValue answer = run("BDMCDialog", [] {
        qelValue data = savedSearch("Regi\xE3o",
            { { row("Estado", "", "", 1), 0 }, { row("Popula\xE7\xE3o", "Desc", "> 5000000", 1), 6 } }, 1, "Desc");
        qelPut(data, "BR Cond", "Sul");
        qelPut(data, "Abrir", qelMakeBoolean(0));
        return data;
    }, script.c_str());
    ASSERT_EQ(answer.type(), QEL_TABLE_TYPE);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(column(qelGet(answer, "DataRecs"), 1),
        (std::vector<std::string> { "Paran\xE1", "Rio Grande do Sul", "Santa Catarina" }));
    qelValue rows = qelGet(answer, "Criteria List");
    ASSERT_EQ(qelCount(rows), 2);
    EXPECT_STREQ(qelCString(qelGet(qelGet(rows, 1), 0)), "Capital");
    EXPECT_EQ(qelGetInt(answer, "Ordered Field"), 0);
    EXPECT_STREQ(qelCString(qelGet(answer, "Order")), "Ascen");
    EXPECT_EQ(qelCount(qelGet(answer, "FieldsUsed")), 2) << "the region filters without a column";
}

TEST_F(DatabaseDialogs, SearchesThatAnswerNothing)
{
    // Only the name row, a search that finds no record (told, the dialog left open with it until
    // cancelled), and a cancelled dialog.
    EXPECT_TRUE(run("BDMCDialog", [] {
        return savedSearch("Pa\xEDses", { { row("Pa\xEDs", "Ascen", "", 1), 0 } }, 0, "Ascen");
    }).isNil());
    EXPECT_TRUE(run("BDMCDialog", [] {
        return savedSearch("Pa\xEDses",
            { { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Popula\xE7\xE3o", "", "< 1", 1), 8 } }, 0, "Ascen");
    }, "answer 1\nkey Escape\n").isNil());
    EXPECT_EQ(ui->headless->messageBoxes().size(), 1u);
    auto fresh = [] {
        qelValue data = qelTable(3, 100, 75);
        qelPut(data, "Name", "Minha Pesquisa");
        qelPut(data, "Tipo", "Pa\xEDses");
        return data;
    };
    EXPECT_TRUE(run("BDMCDialog", fresh, "key Escape\n").isNil());
}

TEST_F(DatabaseDialogs, TheChooserAnswersItsDefaultTheLastPickOrNothing)
{
    // The options' places (content/almanac/screens/BDRegDlg.frm, BDBloDlg.frm): the dialog's
    // corner plus the button's centre.
    auto option = [](int originY, int index) {
        return "click 320 " + std::to_string(originY + 44 + index * 32 + 13) + "\n";
    };
    auto ok = [](int originY, int options) {
        return "click 254 " + std::to_string(originY + 96 + options * 32 - 44 + 16) + "\n";
    };
    auto cancel = [](int originY, int options) {
        return "click 386 " + std::to_string(originY + 96 + options * 32 - 44 + 16) + "\n";
    };
    auto none = [] { return qelNil; };
    auto text = [](const qelValue& answer) { return answer.isString() ? std::string(qelCString(answer)) : "nil"; };
    EXPECT_EQ(text(run("BDRegDialog", none, ok(120, 5).c_str())), "Centro-Oeste");
    EXPECT_EQ(text(run("BDBlocoDialog", none, ok(100, 6).c_str())), "Asean");
    EXPECT_EQ(text(run("BDRegDialog", none, (option(120, 0) + option(120, 4) + ok(120, 5)).c_str())), "Sul");
    EXPECT_EQ(text(run("BDBlocoDialog", none, (option(100, 2) + cancel(100, 6)).c_str())), "nil");
    EXPECT_EQ(text(run("BDRegDialog", none, (option(120, 1) + "key Escape\n").c_str())), "nil");
}

TEST_F(DatabaseDialogs, TheChosenRegionShowsPressed)
{
    // The region chooser (its options at window 220..420, from 164 every 32): the option that
    // "Ok" would answer is the one drawn pressed (dark), when the dialog opens (Centro-Oeste) and
    // after a click on another (Nordeste); every other option stays light.
    screens = user / "shots";
    fs::create_directories(screens);
    std::string script = "wait 10\nshot opened\nclick 320 209\nwait 10\nshot picked\nclick 254 348\n";
    qelValue answer = run("BDRegDialog", [] { return qelNil; }, script.c_str());
    ASSERT_TRUE(answer.isString());
    EXPECT_STREQ(qelCString(answer), "Nordeste");
    for (auto [shot, chosen] : { std::pair { "opened", 2 }, std::pair { "picked", 1 } }) {
        auto picture = platform::gfx::readPng((screens / (std::string(shot) + ".png")).string());
        ASSERT_TRUE(picture) << shot;
        for (int option = 0; option < 5; ++option) {
            uint32_t face = picture->pixel(226, 168 + 32 * option) & 0xFFFFFF;
            EXPECT_EQ(face == 0x403070, option == chosen) << shot << ", option " << option << std::hex << " " << face;
        }
    }
}

// The ink of one row of a shot, between left and right (exclusive) and top and bottom
// (exclusive): the columns whose pixels differ from the row's paper, as runs of touching
// columns, each with the lines its ink spans.
struct InkRun {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

std::vector<InkRun> inkRuns(
    const platform::gfx::Surface& shot, int left, int right, int top, int bottom, uint32_t paper)
{
    std::vector<InkRun> runs;
    for (int x = left; x < right; ++x) {
        int inkTop = bottom, inkBottom = top - 1;
        for (int y = top; y < bottom; ++y) {
            if ((shot.pixel(x, y) & 0xFFFFFF) != paper) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
        if (inkBottom < inkTop)
            continue;
        if (!runs.empty() && runs.back().right == x - 1) {
            InkRun& run = runs.back();
            run.right = x;
            run.top = std::min(run.top, inkTop);
            run.bottom = std::max(run.bottom, inkBottom);
        } else {
            runs.push_back({ x, x, inkTop, inkBottom });
        }
    }
    return runs;
}

// Whether a row's ink ends in "...": after some text, three marks on one line, each at most two
// pixels square (the dots of the disk's Arial at 11 and 12 pixels), where a letter cut at the
// edge would leave a taller stroke.
bool endsWithEllipsis(const std::vector<InkRun>& runs)
{
    if (runs.size() < 4)
        return false;
    for (size_t i = runs.size() - 3; i < runs.size(); ++i) {
        const InkRun& dot = runs[i];
        if (dot.right - dot.left > 1 || dot.bottom - dot.top > 1 || dot.bottom != runs.back().bottom)
            return false;
    }
    return true;
}

} // namespace

TEST_F(DatabaseDialogs, TheValueListShowsItsLongestContinentWhole)
{
    // In the program's own fonts, the continents' value list under row 1's criterion cell (at
    // 490, 180; the list from y 191, five rows of about 17 pixels) shows "América do Norte", the
    // widest of its rows, whole: its ink spans the text's full width, neither cut at the scroll
    // bar nor shortened with "...".
    auto shot = shotOfCriteria(
        [] { return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Continente", "", "", 1), 2 } }); },
        "click 490 180\nwait 100\nshot valores\nkey Escape\nclick 520 420\n", "valores");
    ASSERT_TRUE(shot);
    int32_t fullWidth = 0, height = 0;
    qelMeasureString("Am\xE9rica do Norte", qelFontValue("Arial", 11, 0), &fullWidth, &height);
    ASSERT_GT(fullWidth, 0);
    // The rows' black ink (the chosen "Todos" is drawn in white on the selection).
    int left = shot->width(), right = -1;
    for (int y = 191; y < 191 + 5 * 17; ++y)
        for (int x = 400; x < 590; ++x)
            if ((shot->pixel(x, y) & 0xFFFFFF) == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left) << "no row drawn";
    // Why 3 pixels less: the glyphs' side bearings leave the ink a little short of the advance.
    EXPECT_GE(right - left + 1, fullWidth - 3) << "the longest value is cut";
}

TEST_F(DatabaseDialogs, TheBlocsValueListShowsComunidadeAndinaWhole)
{
    // In the program's own fonts, the blocs' value list under row 1's criterion cell (at 490,
    // 180; the list from y 191 in rows of about 17 pixels, "Comunidade Andina" the fourth after
    // "Todos", ALADI and Asean) shows that bloc's name whole, not cut to "Comunidade...".
    auto shot = shotOfCriteria(
        [] {
            return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Bloco econ\xF4mico", "", "", 1), 4 } });
        },
        "click 490 180\nwait 100\nshot blocos\nkey Escape\nclick 520 420\n", "blocos");
    ASSERT_TRUE(shot);
    int32_t fullWidth = 0, height = 0;
    qelMeasureString("Comunidade Andina", qelFontValue("Arial", 11, 0), &fullWidth, &height);
    ASSERT_GT(fullWidth, 0);
    // The row's black ink, inside the dialog's panel (its frame from x 598 is black too; the
    // scroll bar beside the row has none).
    int left = shot->width(), right = -1;
    for (int y = 191 + 3 * 17; y < 191 + 4 * 17; ++y)
        for (int x = 420; x < 590; ++x)
            if ((shot->pixel(x, y) & 0xFFFFFF) == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left) << "no row drawn";
    // Why 3 pixels less: the glyphs' side bearings leave the ink a little short of the advance.
    EXPECT_GE(right - left + 1, fullWidth - 3) << "the bloc's name is cut";
}

TEST_F(DatabaseDialogs, TheValueListHidesTheRowsUnderItAndGivesThemBackWhenClosed)
{
    // The continents' value list (row 1's criterion cell at 490, 180; the list from y 191, five
    // rows, to the "Exibir" column's end at 574 with its scroll bar) over four more rows: none of
    // their "Exibir" boxes (at x 553 to 564, in the dialog's violet) shows inside the list. Closed
    // with Escape, the rows show their boxes again.
    auto data = continentsOverFourRows;
    auto open = shotOfCriteria(data, "click 490 180\nwait 100\nshot valores\nkey Escape\nclick 520 420\n", "valores");
    ASSERT_TRUE(open);
    EXPECT_EQ(boxPixels(*open), 0) << "the rows' boxes show through the list";
    auto closed = shotOfCriteria(
        data, "click 490 180\nwait 100\nkey Escape\nwait 100\nshot fechada\nclick 520 420\n", "fechada");
    ASSERT_TRUE(closed);
    EXPECT_GT(boxPixels(*closed), 4 * 12) << "the rows' boxes under the closed list";
}

TEST_F(DatabaseDialogs, AClickOnAValueTakesItAndClosesTheList)
{
    // In the program's own fonts the continents' value list opens under row 1's criterion cell
    // (490, 180) over four more rows, "\xC1sia" its fifth row (y 267). One click takes it and
    // closes the list: the rows' "Exibir" boxes show again where it lay. The second press of a
    // double click lands where the list was and goes no further: it would open the editor of the
    // row under it.
    screens = user / "shots";
    fs::create_directories(screens);
    systemFonts = true;
    for (const char* press : { "click", "dblclick" }) {
        std::string script = std::string("click 490 180\nwait 100\n") + press + " 490 267\nwait 100\nshot tomado\nclick 114 420\n";
        qelValue answer = run("BDMCDialog", continentsOverFourRows, script.c_str());
        ASSERT_EQ(answer.type(), QEL_TABLE_TYPE) << press;
        EXPECT_TRUE(errors.empty()) << press;
        qelValue rows = qelGet(answer, "Criteria List");
        EXPECT_STREQ(qelCString(qelGet(qelGet(rows, 1), 2)), "\xC1sia") << press;
        for (int32_t i = 2; i < qelCount(rows); ++i)
            EXPECT_STREQ(qelCString(qelGet(qelGet(rows, i), 2)), "") << press << ": row " << i;
        auto shot = platform::gfx::readPng((screens / "tomado.png").string());
        ASSERT_TRUE(shot) << press;
        EXPECT_GT(boxPixels(*shot), 4 * 12) << press << ": a list is open over the rows";
    }
}

TEST_F(DatabaseDialogs, TheValueListCutsALongValueAtAWordWithAnEllipsis)
{
    // The capitals' value list under row 1's criterion cell (the list from x 435 and y 190, five
    // rows of 17 pixels, its rows' text from x 437 short of the current row's outline at 559,
    // left of the scroll bar), moved by the keys to "Bandar Seri Begawan": that row reads
    // "Bandar Seri..." inside the list instead of a word halved at the scroll bar; the shorter
    // capitals around it are whole.
    auto shot = shotOfCriteria(
        [] {
            return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Capital", "", "", 1), 5 } });
        },
        "click 490 180\nwait 100\ntext \"b\"\nkey Down\nkey Down\nkey Down\nwait 100\nshot capitais\n"
        "key Escape\nclick 520 420\n",
        "capitais");
    ASSERT_TRUE(shot);
    int cut = 0;
    for (int top = 190; top < 190 + 5 * 17; top += 17) {
        // Inside the current row's outline, which runs along the row's first and last lines.
        std::vector<InkRun> ink = inkRuns(*shot, 436, 559, top + 1, top + 16, shot->pixel(436, top + 8) & 0xFFFFFF);
        ASSERT_FALSE(ink.empty()) << "row at " << top;
        cut += endsWithEllipsis(ink);
    }
    EXPECT_EQ(cut, 1) << "the one long capital ends in \"...\"";
}

TEST_F(DatabaseDialogs, LongFieldNamesEndInAnEllipsisInsideTheirColumns)
{
    // The rows of "Sem saída para o mar" and "Densidade demográfica" (rows 1 and 2 of the chosen
    // fields: rows of 20 pixels from y 150, the "Campo" column's text from x 248, 128 pixels,
    // clipped at 379) end in "..." inside the column, as does "Densidade demográfica" in the field
    // list (its row 10: rows of 17 pixels from y 150, text from x 56 up to the scroll bar at 224).
    // "Sem saída para o mar" has room there: it shows whole, clear of the scroll bar.
    static const std::string landlocked = std::string("Sem sa\xED") + "da para o mar";
    static const std::string density = std::string("Densidade demogr\xE1") + "fica";
    auto shot = shotOfCriteria(
        [] {
            return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row(landlocked.c_str(), "", "", 1), 6 },
                { row(density.c_str(), "", "", 1), 10 } });
        },
        "wait 100\nshot campos\nclick 520 420\n", "campos");
    ASSERT_TRUE(shot);
    // A row's ink from its text's left to the end of its room; its paper is the pixel left of
    // its text, where a selected row's fill starts.
    auto rowInk = [&](int textLeft, int end, int top, int height) {
        return inkRuns(*shot, textLeft, end, top, top + height, shot->pixel(textLeft - 1, top + height / 2) & 0xFFFFFF);
    };
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        std::vector<InkRun> ink = rowInk(248, 379, 150 + 20 * row, 19);
        ASSERT_FALSE(ink.empty());
        EXPECT_TRUE(endsWithEllipsis(ink));
        EXPECT_LT(ink.back().right, 248 + 128) << "past the column's text";
    }
    std::vector<InkRun> densityRow = rowInk(56, 224, 150 + 17 * 10, 17);
    ASSERT_FALSE(densityRow.empty());
    EXPECT_TRUE(endsWithEllipsis(densityRow));

    std::vector<InkRun> landlockedRow = rowInk(56, 224, 150 + 17 * 6, 17);
    ASSERT_FALSE(landlockedRow.empty());
    EXPECT_FALSE(endsWithEllipsis(landlockedRow));
    EXPECT_LE(landlockedRow.back().right, 224 - 5) << "the name touches the scroll bar";
    int32_t fullWidth = 0, height = 0;
    qelMeasureString(qelValue(("  " + landlocked).c_str()), qelFontValue("Arial", 12, 0), &fullWidth, &height);
    // Why 3 pixels less: the glyphs' side bearings leave the ink a little short of the advance.
    EXPECT_GE(landlockedRow.back().right - 56 + 1, fullWidth - 3) << "the name is cut";
}

TEST_F(DatabaseDialogs, ACriterionThatFindsNothingIsToldInPortuguese)
{
    // A population below one (the row's criterion cell at 490, 180), taken with Enter: the
    // message says so, spelt as Portuguese is; the criterion stays.
    qelValue answer = run("BDMCDialog", [] {
        qelValue data = savedSearch("Pa\xEDses",
            { { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Popula\xE7\xE3o", "", "", 1), 8 } }, 0, "Ascen");
        qelPut(data, "Abrir", qelMakeBoolean(0));
        return data;
    }, "click 490 180\ntext \"< 1\"\nkey Enter\nanswer 1\nkey Escape\n");
    EXPECT_TRUE(answer.isNil());
    const auto& boxes = ui->headless->messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "O crit\xE9rio atribu\xED" "do resultar\xE1 em uma pesquisa NULA.");
}

namespace {

// A search of the countries by their mean temperature (row 1, its field at position 12 of the
// dialog's field list), with the criterion given, changed in the dialog.
qelValue temperatureSearch(const char* criterion)
{
    return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 },
        { row("Temperatura m\xE9" "dia", "", criterion, 1), 12 } });
}

// The names of the records, sorted.
std::vector<std::string> sortedNames(const qelValue& records)
{
    std::vector<std::string> names = column(records, 1);
    std::sort(names.begin(), names.end());
    return names;
}

const char* const refusalStart = "O crit\xE9rio \"";

} // namespace

TEST_F(DatabaseDialogs, ANegativeFigureIsTypedAndFiltersAsTyped)
{
    // The temperature's criterion cell (row 1, at 490, 180) typed and taken with Enter, then
    // "Abrir" (114, 420): the row shows the criterion as typed and the countries are those it
    // names, each by the figure its cell shows. Of the disk's countries only Canada (-4.03, its
    // cell -4,0) and Russia (-3.79, its cell -3,8) are below 0.
    const std::string canada = "Canad\xE1", russia = "Federa\xE7\xE3o Russa";
    struct Case {
        const char* typed;
        const char* shown;
        std::vector<std::string> countries; // empty: every country but Canada and Russia
    };
    const Case cases[] = {
        { "< -3", "< -3", { canada, russia } },
        { "<-3", "<-3", { canada, russia } },
        { "-4,0", "= -4,0", { canada } },
        { "< -3,8", "< -3,8", { canada } },
        { "<= -3,8", "<= -3,8", { canada, russia } },
        { "< -3,79", "< -3,79", { canada, russia } },
        { "< 2", "< 2", { canada, "Isl\xE2ndia", "Mong\xF3lia", russia } },
        { ">= -0,5", ">= -0,5", {} },
    };
    for (const Case& c : cases) {
        std::string script = std::string("click 490 180\ntext \"") + c.typed + "\"\nkey Enter\nclick 114 420\n";
        qelValue answer = run("BDMCDialog", [] { return temperatureSearch(""); }, script.c_str());
        ASSERT_EQ(answer.type(), QEL_TABLE_TYPE) << c.typed;
        EXPECT_TRUE(errors.empty()) << c.typed;
        EXPECT_TRUE(ui->headless->messageBoxes().empty()) << c.typed;
        EXPECT_STREQ(qelCString(qelGet(qelGet(qelGet(answer, "Criteria List"), 1), 2)), c.shown) << c.typed;
        std::vector<std::string> found = sortedNames(qelGet(answer, "DataRecs"));
        if (c.countries.empty()) {
            EXPECT_EQ(found.size(), 189u) << c.typed;
            EXPECT_EQ(std::count(found.begin(), found.end(), canada), 0) << c.typed;
            EXPECT_EQ(std::count(found.begin(), found.end(), russia), 0) << c.typed;
        } else {
            std::vector<std::string> expected = c.countries;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(found, expected) << c.typed;
        }
    }
}

TEST_F(DatabaseDialogs, AFigureTypedAsTheTableWritesItFindsTheRowsThatShowIt)
{
    // A figure as the result table writes it in a country's cell, typed back in its field's
    // criterion cell (row 1, at 490, 180), taken with Enter, then "Abrir" (114, 420): the search
    // finds the countries named, each cell showing the figure typed, and the row (the strip over
    // the column) shows the figure as the table writes it, grouped even when typed without
    // points. Countries' figures of the disk: Antigua 27.2 degrees, South Africa 1034 m,
    // Bangladesh 122682818 people, Albania 28748 km2 and 108.8 per km2, Canada -4.03 degrees
    // (its cell -4,0), Afghanistan 13.37 degrees (its cell 13,4).
    struct Case {
        const char* field;
        int position; // in the dialog's field list
        int32_t number; // the field's number in the records
        const char* typed;
        const char* shown;
        std::vector<std::string> countries;
        const char* cell; // the cell of each country found; nullptr: not checked
    };
    const char* temperature = "Temperatura m\xE9" "dia";
    const char* altitude = "Altitude m\xE9" "dia";
    const Case cases[] = {
        // Sri Lanka's 27.25 shows 27,3, rounded half away from zero.
        { temperature, 12, 14, "= 27,2", "= 27,2", { "Ant\xEDgua e Barbuda" }, "27,2" },
        { temperature, 12, 14, "= 27,3", "= 27,3", { "Micron\xE9sia", "Nig\xE9ria", "Sri Lanka", "Togo" }, "27,3" },
        { temperature, 12, 14, "<= -4,0", "<= -4,0", { "Canad\xE1" }, "-4,0" },
        { temperature, 12, 14, "= 13,4", "= 13,4", { "Afeganist\xE3o" }, "13,4" },
        { altitude, 11, 5, "= 1.034", "= 1.034", { "\xC1" "frica do Sul" }, "1.034" },
        { altitude, 11, 5, "1034", "= 1.034", { "\xC1" "frica do Sul" }, "1.034" },
        { altitude, 11, 5, ">= 2.988", ">= 2.988", { "But\xE3o", "Nepal", "Quirguist\xE3o", "Tajiquist\xE3o" }, nullptr },
        { "Popula\xE7\xE3o", 8, 4, "= 122.682.818", "= 122.682.818", { "Bangladesh" }, "122.682.818" },
        { "\xC1rea", 9, 3, "=28.748", "=28.748", { "Alb\xE2nia" }, "28.748" },
        { "Densidade demogr\xE1" "fica", 10, 2, "= 108,8", "= 108,8", { "Alb\xE2nia" }, "108,8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string script = std::string("click 490 180\ntext \"") + c.typed + "\"\nkey Enter\nclick 114 420\n";
        qelValue answer = run("BDMCDialog", [&c] {
            return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row(c.field, "", "", 1), c.position } });
        }, script.c_str());
        ASSERT_EQ(answer.type(), QEL_TABLE_TYPE);
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(ui->headless->messageBoxes().empty());
        EXPECT_STREQ(qelCString(qelGet(qelGet(qelGet(answer, "Criteria List"), 1), 2)), c.shown);
        qelValue records = qelGet(answer, "DataRecs");
        std::vector<std::string> expected = c.countries;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sortedNames(records), expected);
        for (int32_t i = 0; c.cell && i < qelCount(records); ++i) {
            qelValue cell = dbCellText(qelGet(records, i), 0, c.number).text;
            EXPECT_STREQ(qelCString(trimBlanks(cell)), c.cell);
        }
    }
    // No cell shows a temperature below -4,0 (Canada's is the lowest): the search finds nothing,
    // and the reader is told at once.
    qelValue answer = run("BDMCDialog", [] { return temperatureSearch(""); },
        "click 490 180\ntext \"< -4,0\"\nkey Enter\nanswer 1\nkey Escape\n");
    EXPECT_TRUE(answer.isNil());
    const auto& boxes = ui->headless->messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "O crit\xE9rio atribu\xED" "do resultar\xE1 em uma pesquisa NULA.");
}

TEST_F(DatabaseDialogs, ACriterionThatCannotBeReadIsRefusedAndNothingIsSearched)
{
    // The temperature's row holds "> 20". Its editor (490, 180) opens with that text selected;
    // a text typed over it that is no criterion, taken with Enter, Tab or a press on "Abrir"
    // (114, 420), is refused in a message that quotes it; the editor stays open with the text
    // selected, so what is typed next replaces it. Escape then leaves the row as it was, and
    // "Abrir" runs the search it holds.
    struct Case {
        const char* typed;
        const char* take;
        const char* then; // after the refusal's box
        const char* kept; // the row's criterion in the end
    };
    const Case cases[] = {
        { "<>", "key Enter", "key Escape", "> 20" },
        { "--3", "key Enter", "key Escape", "> 20" },
        { "< 3-", "key Tab", "key Escape", "> 20" },
        { "=> 3", "click 114 420", "key Escape", "> 20" },
        { "<", "key Enter", "key Escape", "> 20" },
        // A point that groups no thousands is no decimal mark.
        { "> 27.2", "key Enter", "key Escape", "> 20" },
        // Written again over the selected text.
        { "< 3-", "key Enter", "text \"< -3\"\nkey Enter", "< -3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.take);
        std::string script = std::string("click 490 180\ntext \"") + c.typed + "\"\n" + c.take + "\nanswer 1\n" + c.then
            + "\nclick 114 420\n";
        qelValue answer = run("BDMCDialog", [] { return temperatureSearch("> 20"); }, script.c_str());
        ASSERT_EQ(answer.type(), QEL_TABLE_TYPE);
        EXPECT_TRUE(errors.empty());
        const auto& boxes = ui->headless->messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.rfind(refusalStart + std::string(c.typed) + "\" n\xE3o pode ser lido.", 0), 0u)
            << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("decimais v\xEAm depois da v\xEDrgula (27,2)"), std::string::npos) << boxes[0].text;
        EXPECT_STREQ(qelCString(qelGet(qelGet(qelGet(answer, "Criteria List"), 1), 2)), c.kept);
        qelValue records = qelGet(answer, "DataRecs");
        ASSERT_GT(qelCount(records), 0);
        for (int32_t i = 0; i < qelCount(records); ++i) {
            float temperature = float(qelFloatValue(qelGet(qelGet(records, i), 14)));
            EXPECT_TRUE(std::string(c.kept) == "> 20" ? temperature > 20.0f : temperature < -3.0f)
                << column(records, 1)[size_t(i)];
        }
    }
    // "Cancelar" (520, 420) with a text that cannot be read closes the dialog, asking nothing.
    EXPECT_TRUE(run("BDMCDialog", [] { return temperatureSearch("> 20"); },
        "click 490 180\ntext \"--3\"\nclick 520 420\n")
                    .isNil());
    EXPECT_TRUE(ui->headless->messageBoxes().empty());
}

TEST_F(DatabaseDialogs, ASavedCriterionThatCannotBeReadFindsNothing)
{
    // Saved by hand, or before figures were read as they are now: the row keeps its text and
    // the search lets no record through, instead of reading another criterion into it. Opened,
    // it is told as a search that finds nothing.
    for (const char* saved : { "=> 3", "abc", "< 3-" }) {
        qelValue answer = run("BDMCDialog", [saved] {
            return savedSearch("Pa\xEDses",
                { { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Temperatura m\xE9" "dia", "", saved, 1), 12 } }, 0,
                "Ascen");
        }, "answer 1\nkey Escape\n");
        EXPECT_TRUE(answer.isNil()) << saved;
        EXPECT_TRUE(errors.empty()) << saved;
        const auto& boxes = ui->headless->messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << saved;
        EXPECT_EQ(boxes[0].text, "O crit\xE9rio atribu\xED" "do resultar\xE1 em uma pesquisa NULA.") << saved;
    }
}

TEST_F(DatabaseDialogs, SalvarConfirmsTheSearchItSavedByName)
{
    // "Salvar" (at 250, 420) keeps the search under its name and says so; saving it again under
    // the same name, refused at the question, keeps the old one and confirms nothing.
    auto data = [] {
        return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row("Continente", "", "\xC1sia", 1), 2 } });
    };
    run("BDMCDialog", data, "click 250 420\nanswer 1\nkey Escape\n");
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(ui->headless->messageBoxes().size(), 1u);
    EXPECT_EQ(ui->headless->messageBoxes()[0].text, "A pesquisa \"Exemplo\" foi salva.");
    qelValue saved = loadSavedSearches("Pa\xEDses");
    ASSERT_EQ(qelCount(saved), 1);
    EXPECT_STREQ(qelCString(qelGet(qelGet(saved, 0), "Name")), "Exemplo");

    releaseSavedSearches();
    setSavedSearchConfirm([] { return false; });
    run("BDMCDialog", data, "click 250 420\nkey Escape\n");
    setSavedSearchConfirm(nullptr);
    EXPECT_TRUE(ui->headless->messageBoxes().empty());
    EXPECT_EQ(qelCount(loadSavedSearches("Pa\xEDses")), 1);
}

TEST_F(DatabaseDialogs, ASavedCriterionHoldsItsFigureWithoutThousandsPoints)
{
    // The population's criterion typed (490, 180), taken with Enter, "Salvar" (250, 420), then
    // "Abrir" (114, 420): the row shows the figure grouped, the file holds it in one run of digits.
    const char* const population = "Popula\xE7\xE3o";
    qelValue typed = run("BDMCDialog", [&] {
        return changedSearch({ { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row(population, "", "", 1), 8 } });
    }, "click 490 180\ntext \">= 1000000\"\nkey Enter\nclick 250 420\nanswer 1\nclick 114 420\n");
    ASSERT_EQ(typed.type(), QEL_TABLE_TYPE);
    EXPECT_STREQ(qelCString(qelGet(qelGet(qelGet(typed, "Criteria List"), 1), 2)), ">= 1.000.000");
    std::ifstream in(qelCString(savedSearchPath(qelValue("Pa\xEDses"))), std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find(">= 1000000"), std::string::npos);
    EXPECT_EQ(file.find("1.000.000"), std::string::npos);
    releaseSavedSearches();
    qelValue saved = qelGet(loadSavedSearches("Pa\xEDses"), 0);
    ASSERT_EQ(saved.type(), QEL_TABLE_TYPE);
    EXPECT_STREQ(qelCString(qelGet(qelGet(qelGet(saved, "Criteria List"), 1), 2)), ">= 1000000");
    EXPECT_STREQ(qelCString(qelGet(qelGet(saved, "Contents"), 2)), "->>= 1000000");
    // Opened again, the search saved and one saved grouped (as this program wrote them before)
    // find the countries the typed one found, and show the figure grouped.
    std::vector<std::string> found = sortedNames(qelGet(typed, "DataRecs"));
    ASSERT_GT(found.size(), 100u);
    for (const char* criterion : { ">= 1000000", ">= 1.000.000" }) {
        qelValue reopened = run("BDMCDialog", [&] {
            return savedSearch("Pa\xEDses", { { row("Pa\xEDs", "Ascen", "", 1), 0 }, { row(population, "", criterion, 1), 8 } },
                0, "Ascen");
        });
        ASSERT_EQ(reopened.type(), QEL_TABLE_TYPE) << criterion;
        EXPECT_EQ(sortedNames(qelGet(reopened, "DataRecs")), found) << criterion;
        EXPECT_STREQ(qelCString(qelGet(qelGet(qelGet(reopened, "Criteria List"), 1), 2)), ">= 1.000.000") << criterion;
    }
}

TEST_F(DatabaseDialogs, ASavedNameRowNamingAFieldTheListLacksNamesTheCountryAgain)
{
    // A saved search's first row is the result's key column; one naming a field the dialog's
    // list lacks (its position past the list's end) gives the country's name back its column,
    // sorted as the row was, instead of failing the search.
    qelValue answer = run("BDMCDialog", [] {
        return savedSearch("Pa\xEDses",
            { { row("Religi\xE3o", "Desc", "Cat\xF3lica", 1), 99 }, { row("Continente", "", "Europa", 1), 2 } }, 0,
            "Desc");
    });
    ASSERT_EQ(answer.type(), QEL_TABLE_TYPE);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    qelValue fields = qelGet(answer, "FieldsUsed");
    ASSERT_EQ(qelCount(fields), 2);
    EXPECT_EQ(qelIntAt(fields, 0), 1);
    EXPECT_EQ(qelIntAt(fields, 1), 7);
    EXPECT_EQ(qelGetInt(answer, "Ordered Field"), 0);
    std::vector<std::string> names = column(qelGet(answer, "DataRecs"), 1);
    ASSERT_GE(names.size(), 2u);
    EXPECT_GT(names[0], names[1]) << "sorted by the name, descending";
}

namespace {

// A database of the home screen as its saved searches' file holds its searches: the kind (the
// search's "Tipo", UTF-8 for the text notation, cp1252 for the program), its region or bloc, its
// key field, where "Área" lies in the dialog's field list, and the content source that lists its
// records in the database's order.
struct SearchKind {
    const char* tipo;
    const char* tipoUtf8;
    const char* condition;
    const char* keyField;
    int areaPosition;
    const char* source;
};

// The names of the source's records, in its order (cp1252).
std::vector<std::string> sourceNames(const char* source)
{
    std::ifstream data(fs::path(QEL_TEST_DATA) / ".." / ".." / "content" / "almanac" / "data" / source);
    EXPECT_TRUE(data) << source;
    const std::string key = "(table (\"Nome\" \"";
    std::vector<std::string> names;
    for (std::string line; std::getline(data, line);) {
        size_t at = line.find(key);
        if (at != std::string::npos)
            names.push_back(qelFromUtf8(line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size())));
    }
    return names;
}

// What `qelc dump` prints for the file.
std::string qelcDump(const fs::path& file)
{
    return qel::test::commandOutput(qel::test::shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc") + " dump "
        + qel::test::shellQuoted(file.string()) + " 2>&1");
}

} // namespace

// A saved search as a program that follows the file's format may write it: with the "Abrir" the
// home screen puts into the search it opens, or with its sorted row's position left past its rows
// (rows removed, or "Limpar"). The file, made by qelc from its text, is read without a box and
// both searches are listed; the one with both opens as the home screen opens it, sorted by
// nothing (in the database's order, not by the area its row names); and a search saved after
// them writes the file again with both as they were. For each of the four databases.
TEST_F(DatabaseDialogs, ASavedSearchWithAKeyItDoesNotUseOrAStaleSortedRowIsListedOpenedAndKept)
{
    const SearchKind kinds[] = {
        { "Pa\xEDses", "Pa\xC3\xADses", nullptr, "Pa\xC3\xADs", 9, "paises.tbl" },
        { "Estados", "Estados", nullptr, "Estado", 7, "bdados.tbl" },
        { "Regi\xE3o", "Regi\xC3\xA3o", "Sudeste", "Estado", 7, "bdados.tbl" },
        { "Bloco econ\xF4mico", "Bloco econ\xC3\xB4mico", "Mercosul", "Pa\xC3\xADs", 9, "paises.tbl" },
    };
    for (const SearchKind& kind : kinds) {
        SCOPED_TRACE(kind.tipoUtf8);
        const std::string condition = kind.condition ? std::string(" (\"BR Cond\" \"") + kind.condition + "\")" : "";
        auto searchText = [&](const char* name, int ordered, const char* extra) {
            return std::string("(table (\"Name\" \"") + name + "\") (\"Tipo\" \"" + kind.tipoUtf8 + "\")" + condition
                + " (\"Contents\" (list \"" + kind.keyField + "\" \"\xC3\x81rea\t(Desc)\"))"
                + " (\"Criteria Table\" (table (\"" + kind.keyField + "\" 0) (\"\xC3\x81rea\" "
                + std::to_string(kind.areaPosition) + ")))"
                + " (\"Criteria List\" (list (list \"" + kind.keyField + "\" \"\" \"\" 1) (list \"\xC3\x81rea\" \"Desc\" \"\" 1)))"
                + " (\"Ordered Field\" " + std::to_string(ordered) + ") (\"Order\" \"Desc\")" + extra + ")";
        };
        const fs::path file = qelCString(savedSearchPath(qelValue(kind.tipo)));
        const fs::path text = user / "searches.txt";
        const fs::path value = user / "searches.bin";
        std::ofstream(text) << "(list " << searchText("Com Abrir", 1, " (\"Abrir\" true)") << " "
                            << searchText("Ordem Antiga", 2, " (\"Abrir\" true)") << ")";
        const std::string qelc = qel::test::shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc");
        qel::test::commandOutput(qelc + " compile " + qel::test::shellQuoted(text.string()) + " -o "
            + qel::test::shellQuoted(value.string()) + " && " + qelc + " archive "
            + qel::test::shellQuoted(file.string()) + " " + qel::test::shellQuoted(value.string()));
        const std::string made = qelcDump(file);
        ASSERT_NE(made.find("(\"Abrir\" true)"), std::string::npos) << made;

        // The stale one as the home screen opens it: a copy of the listed one with "Abrir" true.
        std::vector<std::string> listed;
        qelValue unsorted = run("BDMCDialog", [&] {
            releaseSavedSearches();
            qelValue searches = loadSavedSearches(qelValue(kind.tipo));
            qelValue chosen;
            for (int32_t i = 0; i < qelCount(searches); ++i) {
                listed.push_back(qelCString(qelGet(qelGet(searches, i), "Name")));
                if (listed.back() == "Ordem Antiga")
                    chosen = qelCopy(qelGet(searches, i));
            }
            if (chosen.type() != QEL_TABLE_TYPE)
                return qelValue();
            qelPut(chosen, "Abrir", qelMakeBoolean(1));
            return chosen;
        });
        EXPECT_TRUE(ui->headless->messageBoxes().empty()) << "a box at the reading";
        EXPECT_EQ(listed, (std::vector<std::string> { "Com Abrir", "Ordem Antiga" }));
        EXPECT_FALSE(fs::exists(user / qelCString(savedSearchAsideName(qelValue(kind.tipo)))));
        ASSERT_EQ(unsorted.type(), QEL_TABLE_TYPE);
        std::vector<std::string> names = column(qelGet(unsorted, "DataRecs"), 1);
        ASSERT_GE(names.size(), 4u);
        std::vector<std::string> inSourceOrder;
        for (const std::string& name : sourceNames(kind.source)) {
            if (std::find(names.begin(), names.end(), name) != names.end())
                inSourceOrder.push_back(name);
        }
        EXPECT_EQ(names, inSourceOrder) << "in the database's order";

        // Written again with a third search: the two stand in the file as they were made.
        releaseSavedSearches();
        qelValue third = qelTable(4, 100, 75);
        qelPut(third, "Name", "Nova");
        qelPut(third, "Contents", qelListOf({ qelValue("x") }));
        ASSERT_TRUE(addSavedSearch(qelValue(kind.tipo), third));
        const std::string rewritten = qelcDump(file);
        const std::string kept = made.substr(0, made.rfind(")\n"));
        EXPECT_EQ(rewritten.substr(0, kept.size()), kept) << rewritten;
        EXPECT_NE(rewritten.find("\"Nova\""), std::string::npos) << rewritten;
        releaseSavedSearches();
        fs::remove(file);
    }
}
