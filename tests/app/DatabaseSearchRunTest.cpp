// The country database's searches run as the reader meets them, in the program on the almanac's
// disk, and the saved searches read back from PesqPais.DTT in the user folder: "Abrir" on a
// search that finds nothing, new or saved, tells it and leaves the search in the criteria dialog
// to be changed; a search is saved under a name, never under an empty one or one of blanks.

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "tests/support/CountryResults.h"
#include "tests/support/FileText.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/QelcDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace databaseSearchRunTest {

namespace fs = std::filesystem;

using qel::test::countriesWhere;
using qel::test::fileText;
using qel::test::resultTableRows;
using qel::test::statesWhere;

namespace {

// The database's home from the main menu, "Países", and its saved searches' dialog.
const char* const countrySearches = "wait 1500\nclick 116 224\nwait 1500\nclick 180 175\nwait 500\n";
// From there, "Nova Pesquisa", "Área" added as the search's second row, and its criterion cell
// opened with the caret after what it holds.
const char* const newAreaSearch = "click 386 365\nwait 500\ndblclick 140 311\nwait 600\nclick 490 180\nwait 300\n";
const char* const areaCell = "click 490 180\nwait 300\nkey End\n";
const char* const abrir = "click 114 420\n";
const char* const salvar = "click 250 420\n";
const char* const quit = "close\nwait 100\nkey Enter\n";

const char* const nothingFound = "O crit\xC3\xA9rio atribu\xC3\xAD" "do resultar\xC3\xA1 em uma pesquisa NULA.";

std::string keys(const char* key, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += std::string("key ") + key + "\n";
    return out;
}

// The lines of the run's boxes.txt: the texts of its message boxes in the order they came (UTF-8).
std::vector<std::string> boxesOf(const HeadlessRun& run)
{
    std::vector<std::string> lines;
    std::string text = fileText(run.root / "shots" / "boxes.txt");
    for (size_t from = 0, end; from < text.size(); from = end + 1) {
        end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

// A saved search as its file holds it: the name, and each row's field and criterion.
struct StoredSearch {
    std::string name;
    std::vector<std::pair<std::string, std::string>> rows;
    bool operator==(const StoredSearch&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StoredSearch& search)
{
    out << '"' << search.name << '"';
    for (const auto& [field, criterion] : search.rows)
        out << " [" << field << " " << criterion << "]";
    return out;
}

// The searches PesqPais.DTT in the run's user folder holds, read back as the program reads it
// (cp1252 texts).
std::vector<StoredSearch> storedSearches(const HeadlessRun& run)
{
    std::vector<StoredSearch> out;
    fs::path file = run.root / "user" / "PesqPais.DTT";
    if (!fs::exists(file))
        return out;
    qelValue archive = qelOpenArchive(qelValue(file.c_str()), 0);
    qelArchiveObject* object = archive.isNil() ? nullptr : qelArchiveOf(archive);
    EXPECT_TRUE(object && object->count() == 1) << file;
    qelValue searches = object ? object->get(0) : qelNil;
    for (int32_t i = 0; searches.type() == QEL_LIST_TYPE && i < qelCount(searches); ++i) {
        qelValue search = qelGet(searches, i);
        StoredSearch stored { qelCString(qelValueToString(qelGet(search, "Name"))), {} };
        qelValue rows = qelGet(search, "Criteria List");
        for (int32_t r = 0; rows.type() == QEL_LIST_TYPE && r < qelCount(rows); ++r)
            stored.rows.emplace_back(qelCString(qelGet(qelGet(rows, r), 0)), qelCString(qelGet(qelGet(rows, r), 2)));
        out.push_back(stored);
    }
    return out;
}

// How many inhabitants one unit of the words counts: "milhares de habitantes" a thousand,
// "habitantes" one, anything else none (0).
int inhabitantsPerUnit(const std::string& words)
{
    if (words.rfind("milhares de habitantes", 0) == 0)
        return 1000;
    return words.rfind("habitantes", 0) == 0 ? 1 : 0;
}

// The unit in which the disk's help page (cp1252) says the states' population is typed into a
// criterion: the words after "se digita em" in the sentence that speaks of it, read as a browser
// shows them (a line break one blank).
std::string typedStatePopulationUnit()
{
    std::string page;
    for (char c : fileText(fs::path(QEL_DISK_ROOT) / "disk" / "VL98.html")) {
        bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank || (!page.empty() && page.back() != ' '))
            page += blank ? ' ' : c;
    }
    size_t subject = page.find("popula\xE7\xE3o dos estados");
    EXPECT_NE(subject, std::string::npos) << "the help page speaks of the states' population";
    size_t sentenceEnd = page.find('.', subject);
    size_t typed = page.find("se digita em ", subject);
    if (subject == std::string::npos || typed == std::string::npos || typed > sentenceEnd)
        return "";
    return page.substr(typed + 13, sentenceEnd - typed - 13);
}

} // namespace

TEST(DatabaseSearchRun, TheStatesPopulationTypedAsTheHelpPageSaysFindsTheStatesTheSourceCounts)
{
    // The states above five million inhabitants by the content's own figures (bdados.tbl, the
    // count of 1996 in inhabitants).
    const int populous = statesWhere("Popula\xC3\xA7\xC3\xA3o", [](double p) { return p > 5000000; });
    ASSERT_GT(populous, 0);
    ASSERT_LE(populous, 11) << "the table's page shows eleven rows of two lines";

    // The help page, the column's heading ("(mil hab.)" on the picture the disk draws from its
    // description) and the criterion name one unit.
    const std::string unit = typedStatePopulationUnit();
    const int perUnit = inhabitantsPerUnit(unit);
    ASSERT_GT(perUnit, 0) << "the help page names the unit a reader types: \"" << unit << "\"";
    std::string headings = fileText(fs::path(QEL_DISK_ROOT) / "almanac-stamps" / "heading-pictures.tbl");
    size_t heading = headings.find("(\"EHeading4.bmp\"");
    ASSERT_NE(heading, std::string::npos);
    const bool headingInThousands = headings.substr(heading, headings.find("\n  (\"", heading + 1) - heading)
                                        .find("(mil hab.)")
        != std::string::npos;
    EXPECT_EQ(perUnit, headingInThousands ? 1000 : 1) << "the help page's unit is the heading's";

    // The states' new search, "Popula\xE7\xE3o" added (the seventh entry of the field list), the
    // criterion "more than five million" typed in the help page's unit, and "Abrir".
    HeadlessRun run;
    const std::string script = "wait 1500\nclick 116 224\nwait 1500\nclick 460 175\nwait 500\nclick 386 365\n"
                               "wait 500\ndblclick 140 260\nwait 600\nclick 490 180\nwait 300\ntext \"> "
        + std::to_string(5000000 / perUnit) + "\"\nkey Enter\nwait 300\n" + abrir + "wait 1500\n"
        + "shot estados\n" + quit;
    EXPECT_EQ(run.play(script), 0);
    EXPECT_EQ(resultTableRows(run.root / "shots" / "estados.png", 146), populous);
    EXPECT_EQ(fileText(run.root / "shots" / "boxes.txt"), "") << "no box: the search finds the states";
}

TEST(DatabaseSearchRun, AbrirOnASearchThatFindsNothingTellsItAndKeepsTheSearchToChange)
{
    // No country has more than 3.000.000.000 km2; seven have more than 3.000.000.
    const int large = countriesWhere("\xC3\x81rea", [](double area) { return area > 3000000; });
    ASSERT_GT(large, 0);
    ASSERT_LE(large, 11) << "the table's page shows eleven rows of two lines";
    ASSERT_EQ(countriesWhere("\xC3\x81rea", [](double area) { return area > 3000000000.0; }), 0);

    HeadlessRun run;
    std::string script = std::string(countrySearches) + newAreaSearch
        // The criterion taken with Enter finds nothing, and is told; "Salvar" keeps the search;
        // "Abrir" tells again that it finds nothing.
        + "text \"> 3.000.000.000\"\nkey Enter\nanswer 1\nwait 300\n" + salvar + "answer 1\nwait 300\n" + abrir
        + "answer 1\nwait 1500\n"
        // The criterion written on in its cell and "Abrir" pressed at once: the press takes it,
        // which tells that the search finds nothing, once.
        + areaCell + "text \".000\"\n" + abrir + "answer 1\nwait 1500\n"
        // What was typed is still in the cell: its last eight characters gone, it reads
        // "> 3.000.000", and "Abrir" shows the table.
        + areaCell + keys("Backspace", 8) + "key Enter\nwait 300\n" + abrir + "wait 1500\nshot nova\n"
        // Back home, the saved search opened with "Abrir": it finds nothing, is told, and the
        // criteria dialog shows it to be changed as the new one was.
        + "click 596 28\nwait 1500\nclick 180 175\nwait 500\nclick 122 365\nanswer 1\nwait 1500\n" + areaCell
        + keys("Backspace", 4) + "key Enter\nwait 300\n" + abrir + "wait 1500\nshot salva\n" + quit;
    EXPECT_EQ(run.play(script), 0);
    EXPECT_EQ(boxesOf(run),
        (std::vector<std::string> { nothingFound, "A pesquisa \"Minha Pesquisa\" foi salva.", nothingFound,
            nothingFound, nothingFound }));
    EXPECT_EQ(resultTableRows(run.root / "shots" / "nova.png"), large) << "the new search changed";
    EXPECT_EQ(resultTableRows(run.root / "shots" / "salva.png"), large) << "the saved search changed";
    // The search saved is the one typed, its figure without thousands points.
    EXPECT_EQ(storedSearches(run),
        (std::vector<StoredSearch> { { "Minha Pesquisa", { { "Pa\xEDs", "" }, { "\xC1rea", "> 3000000000" } } } }));
}

TEST(DatabaseSearchRun, ASearchIsSavedUnderANameNeverAnEmptyOneOrOneOfBlanks)
{
    // The name field's text at its end, "Salvar" with it empty, then with three blanks: both are
    // refused alike and nothing is saved; then "Grandes" is saved.
    const std::string name = "click 350 110\nkey End\n";
    HeadlessRun run;
    std::string script = std::string(countrySearches) + newAreaSearch + "text \"> 3.000.000\"\nkey Enter\nwait 300\n"
        + name + keys("Backspace", 14) + salvar + "answer 1\nwait 300\n" + name + "text \"   \"\n" + salvar
        + "answer 1\nwait 300\n" + name + keys("Backspace", 3) + "text \"Grandes\"\n" + salvar + "answer 1\nwait 300\n"
        + "key Escape\nwait 500\n" + quit;
    EXPECT_EQ(run.play(script), 0);
    const std::string refused = "D\xC3\xAA um nome \xC3\xA0 pesquisa.";
    EXPECT_EQ(boxesOf(run), (std::vector<std::string> { refused, refused, "A pesquisa \"Grandes\" foi salva." }));
    EXPECT_EQ(storedSearches(run),
        (std::vector<StoredSearch> { { "Grandes", { { "Pa\xEDs", "" }, { "\xC1rea", "> 3000000" } } } }));
}

} // namespace databaseSearchRunTest

namespace databaseSearchRunTest {

// A name typed with the "**" that marks the program's own searches (which the list keeps from
// being deleted) is saved without it, as a tour's name is, so that the reader can delete every
// search he saved: saved, then chosen in the list and deleted with "Excluir". A name of stars
// and blanks alone is refused as an empty one.
TEST(DatabaseSearchRun, ANameTypedWithTheStarsOfTheProgramsOwnSearchesIsSavedWithoutThem)
{
    const std::string refused = "D\xC3\xAA um nome \xC3\xA0 pesquisa.";
    struct Case {
        const char* typed;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        { "**Minha", { "A pesquisa \"Minha\" foi salva." } },
        { " ****Minha ", { "A pesquisa \"Minha\" foi salva." } },
        { "** Minha", { "A pesquisa \"Minha\" foi salva." } },
        { "** **", { refused } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HeadlessRun run;
        // Saved (its box answered), the criteria dialog closed; the list again, its first row
        // chosen and "Excluir".
        std::string script = std::string(countrySearches) + newAreaSearch + "text \"> 3.000.000\"\nkey Enter\nwait 300\n"
            + "click 350 110\nkey End\n" + keys("Backspace", 14) + "text \"" + c.typed + "\"\n" + salvar
            + "answer 1\nwait 300\nkey Escape\nwait 500\nclick 180 175\nwait 500\nclick 100 158\nwait 100\n"
              "click 518 364\nwait 300\nkey Escape\nwait 500\n"
            + quit;
        EXPECT_EQ(run.play(script), 0);
        EXPECT_EQ(boxesOf(run), c.boxes);
        EXPECT_EQ(storedSearches(run), std::vector<StoredSearch> {}) << "deleted";
    }
}

} // namespace databaseSearchRunTest

namespace databaseSearchRunTest {

// A name of non-breaking spaces shows as blank as one of blanks: it is refused alike, and those
// around a name go as blanks do.
TEST(DatabaseSearchRun, NonBreakingSpacesAroundANameOrAloneAreBlanks)
{
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        std::string typed;
        std::vector<std::string> boxes;
        std::vector<StoredSearch> stored;
    };
    const Case cases[] = {
        { nbsp + nbsp + nbsp, { "D\xC3\xAA um nome \xC3\xA0 pesquisa." }, {} },
        { nbsp + " " + nbsp, { "D\xC3\xAA um nome \xC3\xA0 pesquisa." }, {} },
        { nbsp + "Sul" + nbsp, { "A pesquisa \"Sul\" foi salva." },
            { { "Sul", { { "Pa\xEDs", "" }, { "\xC1rea", "> 3000000" } } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HeadlessRun run;
        std::string script = std::string(countrySearches) + newAreaSearch + "text \"> 3.000.000\"\nkey Enter\nwait 300\n"
            + "click 350 110\nkey End\n" + keys("Backspace", 14) + "text \"" + c.typed + "\"\n" + salvar
            + "answer 1\nwait 300\nkey Escape\nwait 500\n" + quit;
        EXPECT_EQ(run.play(script), 0);
        EXPECT_EQ(boxesOf(run), c.boxes);
        EXPECT_EQ(storedSearches(run), c.stored);
    }
}

} // namespace databaseSearchRunTest

namespace databaseSearchRunTest {

// Entries of PesqPais.DTT that are no searches, as another program may write them beside the
// searches (a "Name" that is no text, no "Name", an entry that is no table), are no damage and are
// never dropped: a search saved beside them keeps each in the file as it was, where it was, and
// the searches are read as they were.
TEST(DatabaseSearchRun, EntriesOfTheSearchFileThatAreNoSearchesAreKeptWhereTheyWere)
{
    HeadlessRun run;
    const fs::path file = run.root / "user" / "PesqPais.DTT";
    qel::test::qelcArchive(file,
        R"((list (table ("Name" "Grandes") ("Contents" (list "Pais"))) (table ("Name" 7) ("Contents" (list "Sete")))
                 (table ("Contents" (list "Sem nome"))) "Anotacao" (table ("Name" "Pequenos") ("Contents" (list "Pais")))))");
    const std::string stored = qel::test::qelcDump(file);
    ASSERT_NE(stored.find("\"Anotacao\""), std::string::npos) << stored;
    std::string script = std::string(countrySearches) + newAreaSearch + "text \"> 3.000.000\"\nkey Enter\nwait 300\n"
        + salvar + "answer 1\nwait 300\nkey Escape\nwait 500\n" + quit;
    EXPECT_EQ(run.play(script), 0);
    EXPECT_EQ(boxesOf(run), (std::vector<std::string> { "A pesquisa \"Minha Pesquisa\" foi salva." }));
    EXPECT_FALSE(fs::exists(run.root / "user" / "PesqPais.BAD"));
    const std::string saved = qel::test::qelcDump(file);
    // The five entries as they were, the search saved after them.
    const size_t end = stored.rfind(')');
    ASSERT_NE(end, std::string::npos) << stored;
    EXPECT_EQ(saved.substr(0, end), stored.substr(0, end)) << saved;
    EXPECT_NE(saved.find("(\"Name\" \"Minha Pesquisa\")", end), std::string::npos) << saved;
}

} // namespace databaseSearchRunTest

namespace databaseSearchRunTest {

// A saved search holding only "Name" and "Contents", as the file's format lets another program
// write it, opens as a search of the database whose file holds it: "Abrir" and "Modificar" show
// it in the criteria dialog with that database's fields, starting as a new search does, and a
// criterion on "Área" added there finds that database's records; saved over it, the search is the
// database's.
TEST(DatabaseSearchRun, ASavedSearchOfNameAndContentsAloneOpensInTheDatabaseOfItsFile)
{
    struct Database {
        const char* file;
        const char* button;
        int areaRow;
        const char* typed;
        int keyRight;
        int found;
        const char* tipo;
    };
    const Database databases[] = {
        { "PesqPais.DTT", "180 175", 311, "> 3.000.000", 168,
            countriesWhere("\xC3\x81rea", [](double area) { return area > 3000000; }), "(\"Tipo\" \"Pa\\xedses\")" },
        { "PesqEsta.DTT", "460 175", 277, "> 500.000", 146,
            statesWhere("\xC3\x81rea", [](double area) { return area > 500000; }), "(\"Tipo\" \"Estados\")" },
    };
    for (const Database& database : databases) {
        ASSERT_GT(database.found, 0) << database.file;
        ASSERT_LE(database.found, 11) << database.file << ": the table's page shows eleven rows";
        for (const char* action : { "122 365", "254 365" }) {
            SCOPED_TRACE(std::string(database.file) + (action[1] == '2' ? " Abrir" : " Modificar"));
            HeadlessRun run;
            qel::test::qelcArchive(
                run.root / "user" / database.file, R"((list (table ("Name" "Ilhas") ("Contents" (list "Pais")))))");
            std::string script = std::string("wait 1500\nclick 116 224\nwait 1500\nclick ") + database.button
                + "\nwait 500\nclick " + action + "\nwait 500\ndblclick 100 " + std::to_string(database.areaRow)
                + "\nwait 600\nclick 490 180\nwait 300\ntext \"" + database.typed + "\"\nkey Enter\nwait 300\n" + salvar
                + "wait 300\nclick 240 308\nanswer 1\nwait 300\n" + abrir + "wait 1500\nshot found\n" + quit;
            EXPECT_EQ(run.play(script), 0);
            EXPECT_EQ(resultTableRows(run.root / "shots" / "found.png", database.keyRight), database.found);
            const std::string saved = qel::test::qelcDump(run.root / "user" / database.file);
            EXPECT_NE(saved.find(database.tipo), std::string::npos) << saved;
            EXPECT_NE(qel::test::qelcDumpedEntry(saved, "Criteria List").find("\\xc1rea"), std::string::npos) << saved;
        }
    }
}

} // namespace databaseSearchRunTest

namespace databaseSearchRunTest {

// A saved search whose name has blanks in front, as another program may write it, modified and
// saved ("Sim" to the question whether it is replaced) replaces the search it came from, under the
// name it had: there are never two of one name the reader tells apart only by the blanks.
TEST(DatabaseSearchRun, AModifiedSearchNamedWithBlanksInFrontReplacesTheOneItCameFrom)
{
    HeadlessRun run;
    qel::test::qelcArchive(run.root / "user" / "PesqPais.DTT",
        R"((list (table ("Name" "Grandes") ("Contents" (list "Pais"))) (table ("Name" "  Ilhas") ("Contents" (list "Pais")))))");
    // "Modificar" on the second search, "Área" added with its criterion, "Salvar", "Sim".
    std::string script = std::string(countrySearches) + "click 100 178\nwait 100\nclick 254 365\nwait 500\n"
        + "dblclick 140 311\nwait 600\nclick 490 180\nwait 300\ntext \"> 3.000.000\"\nkey Enter\nwait 300\n" + salvar
        + "wait 300\nclick 240 308\nanswer 1\nwait 300\nkey Escape\nwait 500\n" + quit;
    EXPECT_EQ(run.play(script), 0);
    const std::string saved = qel::test::qelcDump(run.root / "user" / "PesqPais.DTT");
    const std::string ilhas = qel::test::qelcDumpedEntry(saved, "Criteria List");
    EXPECT_EQ(saved.find("Ilhas"), saved.rfind("Ilhas")) << "two searches of the name: " << saved;
    EXPECT_NE(saved.find("(\"Name\" \"  Ilhas\")"), std::string::npos) << saved;
    EXPECT_NE(ilhas.find("\"> 3000000\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("(\"Name\" \"Grandes\")"), std::string::npos) << saved;
    EXPECT_EQ(boxesOf(run), (std::vector<std::string> { "A pesquisa \"  Ilhas\" foi salva." }));
}

} // namespace databaseSearchRunTest

namespace databaseSearchRunTest {

namespace {

// A saved search of the countries by their area, as the criteria dialog saves one: the name row,
// then "Área" with the criterion.
std::string areaSearch(const std::string& name, const std::string& criterion)
{
    return "(table (\"Name\" \"" + name + "\") (\"Tipo\" \"Pa\\xedses\")"
        + " (\"Criteria List\" (list (list \"Pa\\xeds\" \"Ascen\" \"\" 1) (list \"\\xc1rea\" \"\" \"" + criterion
        + "\" 1)))"
        + " (\"Contents\" (list \"Pa\\xeds\\t(Ascen)\" \"\\xc1rea\" \"->" + criterion + "\"))"
        + " (\"Ordered Field\" 0) (\"Criteria Table\" (table (\"\\xc1rea\" 9) (\"Pa\\xeds\" 0)))"
        + " (\"Order\" \"Ascen\"))";
}

} // namespace

// Two saved searches of one name, "Duas", the countries above three million km2 and those above
// eight million: the second row chosen in the list is the search "Abrir" shows (its table as
// drawn), and the one "Modificar" (of the list, or of the table that "Abrir" showed) shows and
// "Salvar", "Sim" replaces, the first staying as it was and no other name given.
TEST(DatabaseSearchRun, TheRowChosenAmongSearchesOfOneNameIsTheSearchOpenedOrReplaced)
{
    const int aboveThree = countriesWhere("\xC3\x81rea", [](double area) { return area > 3000000; });
    const int aboveEight = countriesWhere("\xC3\x81rea", [](double area) { return area > 8000000; });
    ASSERT_GT(aboveEight, 0);
    ASSERT_NE(aboveThree, aboveEight);
    ASSERT_LE(aboveThree, 11) << "the table's page shows eleven rows of two lines";
    const std::vector<StoredSearch> both = { { "Duas", { { "Pa\xEDs", "" }, { "\xC1rea", "> 3000000" } } },
        { "Duas", { { "Pa\xEDs", "" }, { "\xC1rea", "> 8000000" } } } };
    // "Salvar" in the criteria dialog, "Sim" to replacing the search of the name, the box that
    // says it was saved; then "Abrir" there.
    const std::string savedAndOpened
        = std::string(salvar) + "wait 300\nclick 240 308\nanswer 1\nwait 300\n" + abrir + "wait 1500\nshot found\n";
    const std::vector<std::string> saved = { "A pesquisa \"Duas\" foi salva." };
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        { "Abrir", "click 122 365\nwait 1500\nshot found\n", {} },
        { "Modificar, Salvar, Sim", "click 254 365\nwait 500\n" + savedAndOpened, saved },
        { "Abrir, the table's Modificar, Salvar, Sim",
            "click 122 365\nwait 1500\nclick 126 43\nwait 500\n" + savedAndOpened, saved },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        qel::test::qelcArchive(run.root / "user" / "PesqPais.DTT",
            "(list " + areaSearch("Duas", "> 3000000") + " " + areaSearch("Duas", "> 8000000") + ")");
        ASSERT_EQ(storedSearches(run), both);
        EXPECT_EQ(run.play(std::string(countrySearches) + "click 100 178\nwait 100\n" + c.script + quit), 0);
        EXPECT_EQ(resultTableRows(run.root / "shots" / "found.png"), aboveEight);
        EXPECT_EQ(boxesOf(run), c.boxes);
        EXPECT_EQ(storedSearches(run), both);
    }
}

} // namespace databaseSearchRunTest

namespace databaseSearchRunTest {

// Two saved searches alike in every key, "Gemea", as the file's format lets a program write them,
// beside "Outra": "Excluir" on one of them deletes that one alone, the row chosen, and the file
// keeps the other where it was.
TEST(DatabaseSearchRun, DeletingOneOfTwoSearchesAlikeDeletesThatOneAlone)
{
    const std::string gemea = areaSearch("Gemea", "> 3000000");
    const std::string outra = areaSearch("Outra", "> 8000000");
    const StoredSearch storedGemea { "Gemea", { { "Pa\xEDs", "" }, { "\xC1rea", "> 3000000" } } };
    const StoredSearch storedOutra { "Outra", { { "Pa\xEDs", "" }, { "\xC1rea", "> 8000000" } } };
    struct Case {
        const char* what;
        std::string file;
        int row;
        std::vector<StoredSearch> kept;
    };
    const Case cases[] = {
        { "the first of [Outra, Gemea, Gemea]", outra + gemea + gemea, 1, { storedOutra, storedGemea } },
        { "the second of [Outra, Gemea, Gemea]", outra + gemea + gemea, 2, { storedOutra, storedGemea } },
        { "the second of [Gemea, Outra, Gemea]", gemea + outra + gemea, 2, { storedGemea, storedOutra } },
        { "the first of [Gemea, Outra, Gemea]", gemea + outra + gemea, 0, { storedOutra, storedGemea } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        qel::test::qelcArchive(run.root / "user" / "PesqPais.DTT", "(list " + c.file + ")");
        // The row chosen, "Excluir"; the dialog closed.
        EXPECT_EQ(run.play(std::string(countrySearches) + "click 100 " + std::to_string(158 + 20 * c.row)
                      + "\nwait 100\nclick 518 364\nwait 300\nkey Escape\nwait 500\n" + quit),
            0);
        EXPECT_EQ(boxesOf(run), std::vector<std::string> {});
        EXPECT_EQ(storedSearches(run), c.kept);
    }
}

} // namespace databaseSearchRunTest
