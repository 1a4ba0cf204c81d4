// The user's saved searches: the file's bytes, the file shared by names that fold alike,
// replacing a search only with consent, a damaged file moved aside without touching the other
// databases' searches, and a failed save told to the user.

#include "app/atlas/database/SavedSearches.h"
#include "app/shell/TrimBlanks.h"

#include "../../framework/runtime/ErrorRecorder.h"
#include "../shell/ShellDisk.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/sys/File.h"
#include "tests/support/MessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>

namespace savedSearchesTest {

using namespace shelltest;

namespace {

// "Países" as the program writes it (cp1252).
const qelValue paises()
{
    return qelValue(qelFromUtf8("Países").c_str());
}

qelValue search(const char* name, std::initializer_list<const char*> lines)
{
    qelValue table = qelTable(4, 100, 75);
    qelValue contents = qelMakeList(4, 100, QEL_GENERAL_LIST);
    for (const char* line : lines)
        qelAddItem(contents, line);
    qelPut(table, "Name", name);
    qelPut(table, "Contents", contents);
    return table;
}

std::vector<std::string> namesOf(const qelValue& searches)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < qelCount(searches); ++i)
        out.push_back(qelCString(qelGet(qelGet(searches, i), "Name")));
    return out;
}

class Searches : public ShellDisk {
protected:
    void SetUp() override
    {
        ShellDisk::SetUp();
        setSavedSearchConfirm([this] {
            ++questions;
            return consent;
        });
    }
    void TearDown() override
    {
        setSavedSearchConfirm(nullptr);
        releaseSavedSearches();
        ShellDisk::TearDown();
    }
    // The program ends and starts again: only the files remain.
    void restart() { releaseSavedSearches(); }

    int questions = 0;
    bool consent = true;
};

} // namespace

TEST_F(Searches, OneSmallSearchIsStoredAsAListOfOneTable)
{
    ErrorRecorder errors;
    addSavedSearch(paises(), search("Sul", { "Bloco: Mercosul" }));
    const Bytes expected = {
        0x30, 0x51, 0x45, 0x4C, 0x3B, 0x00, 0x00, 0x00, // magic, directory at 59
        0x23, 0x01, // a list of one value
        0x09, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // a table of capacity 4, two entries in slot order
        0x22, 0x08, 'C', 'o', 'n', 't', 'e', 'n', 't', 's', // "Contents"
        0x23, 0x01, 0x22, 0x0F, 'B', 'l', 'o', 'c', 'o', ':', ' ', 'M', 'e', 'r', 'c', 'o', 's', 'u', 'l', // ("Bloco: Mercosul")
        0x22, 0x04, 'N', 'a', 'm', 'e', 0x22, 0x03, 'S', 'u', 'l', // "Name" "Sul"
        0x08, 0x01, 0x00, 0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00 }; // directory: item 0 at 8
    EXPECT_EQ(fileBytes(user / "PesqPais.DTT"), expected);
    EXPECT_TRUE(errors.messages.empty());
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1);
}

TEST_F(Searches, NamesThatFoldAlikeShareTheirFile)
{
    EXPECT_EQ(qelToUtf8(qelCString(savedSearchPath(paises()))), user.string() + "/PesqPais.DTT");
    EXPECT_EQ(qelCString(savedSearchPath("Paises")), user.string() + "/PesqPais.DTT");
    EXPECT_EQ(qelCString(savedSearchPath(qelValue(qelFromUtf8("Região").c_str()))), user.string() + "/PesqRegi.DTT");
    EXPECT_EQ(qelCString(savedSearchPath("Estados")), user.string() + "/PesqEsta.DTT");
    addSavedSearch(paises(), search("Um", { "a" }));
    restart();
    EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "Um" }));
}

TEST_F(Searches, TheFirstLoadMakesNoFileAndTheListIsShared)
{
    qelValue list = loadSavedSearches("Estados");
    EXPECT_EQ(qelCount(list), 0);
    EXPECT_FALSE(fs::exists(user / "PesqEsta.DTT"));
    addSavedSearch("Estados", search("Norte", {}));
    // The caller's list is the cached one, changed in place.
    EXPECT_EQ(qelCount(list), 1);
    EXPECT_TRUE(loadSavedSearches("Estados") == list);
}

TEST_F(Searches, ReplacingANameAsksAndAppendsTheNewOne)
{
    addSavedSearch("Paises", search("A", { "1" }));
    addSavedSearch("Paises", search("B", { "2" }));
    consent = false;
    addSavedSearch("Paises", search("A", { "3" }));
    EXPECT_EQ(questions, 1);
    restart();
    EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "A", "B" }));
    consent = true;
    qelValue replacement = search("A", { "3" });
    addSavedSearch("Paises", replacement);
    restart();
    qelValue stored = loadSavedSearches("Paises");
    EXPECT_EQ(namesOf(stored), (std::vector<std::string> { "B", "A" }));
    EXPECT_EQ(std::string(qelCString(qelGet(qelGet(qelGet(stored, 1), "Contents"), 0))), "3");
    // A table without a name changes nothing.
    Bytes before = fileBytes(user / "PesqPais.DTT");
    addSavedSearch("Paises", qelTable(4, 100, 75));
    EXPECT_EQ(fileBytes(user / "PesqPais.DTT"), before);
}

TEST_F(Searches, AFullDiskKeepsTheStoredSearchesAndTellsTheUser)
{
    addSavedSearch("Regiao", search("A", { "1" }));
    const Bytes stored = fileBytes(user / "PesqRegi.DTT");
    qel::test::MessageBoxes boxes;
    {
        platform::FullDiskStandIn full;
        addSavedSearch("Regiao", search("B", { "2" }));
    }
    EXPECT_EQ(fileBytes(user / "PesqRegi.DTT"), stored);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0],
        "Aviso! N\xe3o foi poss\xedvel salvar as pesquisas em " + (user / "PesqRegi.DTT").string()
            + ".\nO disco est\xe1 cheio.\nA c\xf3pia gravada antes foi mantida.");
    // The search stays in the list, and the next save with room writes it.
    addSavedSearch("Regiao", search("C", {}));
    restart();
    EXPECT_EQ(namesOf(loadSavedSearches("Regiao")), (std::vector<std::string> { "A", "B", "C" }));
}

TEST_F(Searches, RemovingTakesThatTableAndRewritesTheFile)
{
    addSavedSearch("Paises", search("A", {}));
    addSavedSearch("Paises", search("B", {}));
    qelValue list = loadSavedSearches("Paises");
    removeSavedSearch("Paises", search("A", {})); // an equal table, not the stored one
    EXPECT_EQ(namesOf(list), (std::vector<std::string> { "A", "B" }));
    removeSavedSearch("Paises", qelGet(list, 0));
    EXPECT_EQ(namesOf(list), (std::vector<std::string> { "B" }));
    restart();
    EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "B" }));
}

TEST_F(Searches, ADamagedFileIsMovedAsideAndTheOthersStayUsable)
{
    addSavedSearch("Estados", search("Sul", {}));
    addSavedSearch("Paises", search("Mercosul", {}));
    restart();
    struct Damage {
        const char* what;
        Bytes bytes;
    };
    Bytes good = fileBytes(user / "PesqPais.DTT");
    Bytes cut(good.begin(), good.begin() + 20);
    // An archive whose item is a table, not a list.
    const Bytes notAList = { 0x30, 0x51, 0x45, 0x4C, 0x11, 0x00, 0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x08, 0x01, 0x00, 0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00 };
    // Each damaged copy is kept beside the earlier ones.
    const char* asideNames[] = { "PesqPais.BAD", "PesqPais.1.BAD", "PesqPais.2.BAD" };
    const char* const* aside = asideNames;
    for (const Damage& damage : { Damage { "cut short", cut }, Damage { "no archive", { 'x', 'y' } },
             Damage { "an item that is no list", notAList } }) {
        ErrorRecorder errors;
        writeBytes(user / "PesqPais.DTT", damage.bytes);
        EXPECT_EQ(qelCount(loadSavedSearches("Paises")), 0) << damage.what;
        EXPECT_EQ(fileBytes(user / *aside++), damage.bytes) << damage.what;
        EXPECT_EQ(namesOf(loadSavedSearches("Estados")), (std::vector<std::string> { "Sul" })) << damage.what;
        addSavedSearch("Paises", search("Nova", {}));
        restart();
        EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "Nova" })) << damage.what;
        restart();
    }
}

TEST_F(Searches, EntriesThatAreNoSearchesAreLeftOut)
{
    qelValue list = qelListOf({ search("A", {}), qelValue("texto"), qelTable(4, 100, 75), search("B", {}) });
    writeArchive(user / "PesqPais.DTT", { list });
    EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "A", "B" }));
}

// Another copy replaced a search this copy read ("A" with "2" for "1"): this copy's replacing
// it (the user agreed to replace the one he saw) or deleting it leaves the other copy's, and a
// replacement goes under the next free name.
TEST_F(Searches, TheSearchAnotherCopyPutInPlaceOfTheOneThisCopyKnewStays)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        { "replaced", [] { addSavedSearch("Paises", search("A", { "3" })); }, { "A", "A 1" } },
        { "deleted", [] { removeSavedSearch("Paises", qelGet(loadSavedSearches("Paises"), 0)); }, { "A" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addSavedSearch("Paises", search("A", { "1" }));
        restart();
        EXPECT_EQ(namesOf(loadSavedSearches("Paises")), (std::vector<std::string> { "A" }));
        writeArchive(user / "PesqPais.DTT", { qelListOf({ search("A", { "2" }) }) });
        c.change();
        restart();
        qelValue stored = loadSavedSearches("Paises");
        EXPECT_EQ(namesOf(stored), c.names);
        EXPECT_STREQ(qelCString(qelGet(qelGet(qelGet(stored, 0), "Contents"), 0)), "2");
        restart();
        fs::remove(user / "PesqPais.DTT");
    }
}

// A file holding two searches alike ("G" with "1"), as another program may write it: deleting one,
// or replacing one with the search made from it, takes that one alone, the other staying where it
// was.
TEST_F(Searches, OneOfTwoSearchesAlikeIsTakenAlone)
{
    struct Case {
        const char* what;
        std::vector<const char*> file;
        int row;
        bool replaced;
        std::vector<std::string> names;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "the second deleted", { "G", "G", "X" }, 1, false, { "G", "X" }, { "1", "x" } },
        { "the first deleted", { "G", "X", "G" }, 0, false, { "X", "G" }, { "x", "1" } },
        { "the last replaced", { "G", "X", "G" }, 2, true, { "G", "X", "G" }, { "1", "x", "2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qelValue stored = qelMakeList(4, 100, QEL_GENERAL_LIST);
        for (const char* name : c.file)
            qelAddItem(stored, search(name, { name[0] == 'G' ? "1" : "x" }));
        writeArchive(user / "PesqPais.DTT", { stored });
        qelValue list = loadSavedSearches("Paises");
        qelValue chosen = qelGet(list, c.row);
        if (c.replaced)
            addSavedSearch("Paises", search("G", { "2" }), chosen);
        else
            removeSavedSearch("Paises", chosen);
        restart();
        qelValue saved = loadSavedSearches("Paises");
        EXPECT_EQ(namesOf(saved), c.names);
        std::vector<std::string> lines;
        for (int32_t i = 0; i < qelCount(saved); ++i)
            lines.push_back(qelCString(qelGet(qelGet(qelGet(saved, i), "Contents"), 0)));
        EXPECT_EQ(lines, c.lines);
        restart();
    }
}

TEST(TrimBlanks, OnlyOuterBlanksGo)
{
    const std::pair<const char*, const char*> cases[] = {
        { "  Sul  ", "Sul" },
        { "Rio Grande do Sul", "Rio Grande do Sul" },
        { "\tSul\t", "\tSul\t" },
        { "   ", "" },
        { "", "" },
        { " a \t b ", "a \t b" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(std::string(qelCString(trimBlanks(in))), out) << '"' << in << '"';
    EXPECT_EQ(std::string(qelCString(trimBlanks(qelMakeInt(3)))), "");
}

} // namespace savedSearchesTest
