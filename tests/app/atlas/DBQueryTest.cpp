// Searches over the disk's country and state databases (their records and value indexes as
// the build writes them), and over small databases made here for the scan path and damaged
// content.

#include "app/atlas/database/DBQuery.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Field numbers of the disk's layout (content/almanac/data/bdados.tbl).
enum CountryField : int32_t {
    // Field numbers index a record's items directly, so field 1 is the name that names() reads;
    // item 0 of each record is not counted as a field.
    Nome = 1,
    Densidade = 2,
    Area = 3,
    Populacao = 4,
    Altitude = 5,
    Capital = 6,
    Continente = 7,
    Regiao = 8,
    Blocos = 9,
    Temperatura = 14,
};
// The states' layout numbers its fields apart from the countries': the capital is field 5 there
// and 6 here, and the region is 7 here and 8 for countries.
enum StateField : int32_t { StateArea = 2, StatePopulacao = 4, StateCapital = 5, StateRegiao = 7 };

qelValue utf8(const char* text)
{
    // Literals here are UTF-8, while the database's texts are held in qelFromUtf8's encoding, so
    // an accented criterion must be converted before it can match a stored text exactly.
    return qelValue(qelFromUtf8(text).c_str());
}

qelValue openDiskArchive(const char* file)
{
    // Both archives sit under the disk tree that QEL_DISK_ROOT points to; a missing file surfaces
    // later as an empty or failing load in the test that reads it.
    std::string path = std::string(QEL_DISK_ROOT) + "/disk/Media/" + file;
    return qelOpenArchive(qelValue(path.c_str()), 0);
}

void loadDisk(DBQuery& query, int32_t kind)
{
    std::string name = DBQuery::fileName(kind);
    // The records come from the ".dat" archive and the value indexes from the ".idx" one, both
    // named by DBQuery::fileName for the kind.
    query.loadFrom(kind, openDiskArchive((name + ".dat").c_str()), openDiskArchive((name + ".idx").c_str()));
}

// The names (field 1) of a result, in UTF-8; "<nil>" for no result.
std::vector<std::string> names(const qelValue& records)
{
    // runQuery returns nil when no record is selected, and this marker lets such a result be
    // compared like any list of names.
    if (records.isNil())
        return { "<nil>" };
    std::vector<std::string> out;
    for (int32_t i = 0; i < qelCount(records); ++i)
        out.push_back(qelToUtf8(qelCString(qelGet(qelGet(records, i), 1))));
    return out;
}

using Names = std::vector<std::string>;

} // namespace

TEST(DBQuery, TheDisksDatabasesHoldEveryCountryAndState)
{
    DBQuery countries;
    loadDisk(countries, DBQuery::Countries);
    // Each country record holds 87 items, the same span that fields 0 to 86 of the formatter table
    // cover.
    ASSERT_GE(qelCount(countries.records()), 190);
    for (int32_t i = 0; i < qelCount(countries.records()); ++i)
        ASSERT_EQ(qelCount(qelGet(countries.records(), i)), 87) << i;
    Names all = names(countries.runQuery());
    // With no sort the records come in stored order, which starts with this name.
    EXPECT_EQ(all.front(), "Afeganistão");
    EXPECT_EQ(int32_t(all.size()), qelCount(countries.records()));

    DBQuery states;
    loadDisk(states, DBQuery::States);
    ASSERT_EQ(qelCount(states.records()), 27);
    // A state record holds 50 items but reports 49 fields, since item 0 is no field.
    EXPECT_EQ(qelCount(qelGet(states.records(), 0)), 50);
    EXPECT_EQ(states.fieldCount(), 49);
}

TEST(DBQuery, CountryCases)
{
    struct Case {
        const char* what;
        std::function<void(DBQuery&)> build;
        Names expected;
    };
    // Each case builds its query from scratch on a freshly loaded database, so no criterion, sort
    // or field choice carries over between cases.
    const std::vector<Case> cases = {
        { "a bloc through the index, in record order",
            [](DBQuery& q) { q.addTextCriterion(Blocos, "Mercosul"); },
            { "Argentina", "Brasil", "Paraguai", "Uruguai" } },
        { "two values of one field: the last one's records, then the earlier ones'",
            [](DBQuery& q) { q.addTextCriterion(Blocos, "Mercosul;Nafta"); },
            { "Canadá", "Estados Unidos", "México", "Argentina", "Brasil", "Paraguai", "Uruguai" } },
        { "a part written with blanks around it",
            [](DBQuery& q) { q.addTextCriterion(Blocos, utf8("Nafta ;  Mercosul")); },
            { "Argentina", "Brasil", "Paraguai", "Uruguai", "Canadá", "Estados Unidos", "México" } },
        { "a text and a number criterion",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "ALADI");
                q.filterNumeric(Populacao, ">", 90000000.0f);
            },
            { "Brasil", "México" } },
        { "the European Union's fifteen members of 1998",
            [](DBQuery& q) { q.addTextCriterion(Blocos, utf8("União Européia")); },
            { "Alemanha", "Áustria", "Bélgica", "Dinamarca", "Espanha", "Finlândia", "França", "Grécia", "Irlanda",
                "Itália", "Luxemburgo", "Países Baixos", "Portugal", "Reino Unido", "Suécia" } },
        { "an accented bloc and a ceiling on the area",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, utf8("União Européia"));
                q.filterNumeric(Area, "<", 50000.0f);
            },
            { "Bélgica", "Dinamarca", "Luxemburgo", "Países Baixos" } },
        { "sorted by population, descending",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "Mercosul");
                q.setSortOrder(Populacao, "Desc");
            },
            { "Brasil", "Argentina", "Paraguai", "Uruguai" } },
        { "sorted by name with accents folded",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, utf8("União Européia"));
                q.filterNumeric(Area, "<", 100000.0f);
                q.setSortOrder(Nome, "Ascen");
            },
            { "Áustria", "Bélgica", "Dinamarca", "Irlanda", "Luxemburgo", "Países Baixos", "Portugal" } },
        { "a missing altitude sorts as 0, before every figure",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, utf8("União Européia"));
                q.filterNumeric(Area, "<", 50000.0f);
                q.setSortOrder(Altitude, "Ascen");
            },
            { "Bélgica", "Países Baixos", "Dinamarca", "Luxemburgo" } },
        { "the capital has no index: the records are scanned",
            [](DBQuery& q) { q.addTextCriterion(Capital, utf8("Brasília")); },
            { "Brasil" } },
        { "texts compare exactly",
            [](DBQuery& q) { q.addTextCriterion(Capital, utf8("brasília")); },
            { "<nil>" } },
        { "a missing figure satisfies no comparison",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "Asean");
                // The ceiling lies above any real altitude, so only members whose altitude is
                // missing fall out of the result.
                q.filterNumeric(Altitude, "<", 1.0e9f);
            },
            { "Brunei", "Filipinas", "Indonésia", "Laos", "Malásia", "Tailândia" } },
        { "criteria that do not meet, then a third: nothing",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "Nafta");
                q.addTextCriterion(Continente, utf8("África"));
                q.filterNumeric(Populacao, ">", 0.0f);
            },
            { "<nil>" } },
        { "\"Todos\" removes the field's criterion and leaves the field unchosen",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "Nafta");
                q.addTextCriterion(Regiao, "Caribe");
                q.addTextCriterion(Regiao, "Todos");
            },
            { "Canadá", "Estados Unidos", "México" } },
        { "\"Todos\" among parts drops the parts before it",
            [](DBQuery& q) { q.addTextCriterion(Blocos, "Mercosul;Todos;Nafta"); },
            { "Canadá", "Estados Unidos", "México" } },
        { "\" \" as operator removes the numeric criterion",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "Nafta");
                q.filterNumeric(Populacao, ">", 200000000.0f);
                // With " " as operator the value passed is not used; the call only removes the
                // population criterion added before it.
                q.filterNumeric(Populacao, " ", 0.0f);
            },
            { "Canadá", "Estados Unidos", "México" } },
        { "a hidden field still restricts",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "Nafta");
                q.filterNumeric(Populacao, ">", 200000000.0f);
                // Hiding the field changes only what is shown, not the criterion: only one member
                // passes the population floor.
                q.setFieldShown(Populacao, 0);
            },
            { "Estados Unidos" } },
        { "a removed field takes its criterion along",
            [](DBQuery& q) {
                q.addTextCriterion(Blocos, "Nafta");
                q.filterNumeric(Populacao, ">", 200000000.0f);
                q.removeField(Populacao);
                // Added again after removal, the field comes back with no criterion, so every
                // member shows.
                q.addField(Populacao);
            },
            { "Canadá", "Estados Unidos", "México" } },
        { "an unknown operator matches nothing",
            [](DBQuery& q) { q.filterNumeric(Populacao, "<>", 1.0f); },
            { "<nil>" } },
    };
    // A fresh DBQuery per case keeps each expected list independent of the cases before it.
    for (const Case& c : cases) {
        DBQuery query;
        loadDisk(query, DBQuery::Countries);
        c.build(query);
        EXPECT_EQ(names(query.runQuery()), c.expected) << c.what;
    }
}

TEST(DBQuery, StateCases)
{
    DBQuery query;
    loadDisk(query, DBQuery::States);
    query.addTextCriterion(StateRegiao, "Sul");
    EXPECT_EQ(names(query.runQuery()), (Names { "Paraná", "Rio Grande do Sul", "Santa Catarina" }));
    query.setSortOrder(StatePopulacao, "Desc");
    EXPECT_EQ(names(query.runQuery()), (Names { "Rio Grande do Sul", "Paraná", "Santa Catarina" }));
    // An empty order clears the sort, so the next result returns to record order before the area
    // filter is applied.
    query.setSortOrder(StatePopulacao, "");
    query.filterNumeric(StateArea, ">", 200000.0f);
    EXPECT_EQ(names(query.runQuery()), (Names { "Rio Grande do Sul" }));
    // A search that selects nothing keeps the previous result.
    query.filterNumeric(StateArea, ">", 1.0e9f);
    EXPECT_TRUE(query.runQuery().isNil());
    // The failed search leaves resultRecords holding the last non-empty result.
    EXPECT_EQ(names(query.resultRecords()), (Names { "Rio Grande do Sul" }));

    std::vector<std::string> regions;
    qelValue values = query.fieldValues(StateRegiao);
    for (int32_t i = 0; i < qelCount(values); ++i)
        regions.push_back(qelToUtf8(qelCString(qelGet(values, i))));
    EXPECT_EQ(regions, (Names { "Todos", "Centro-Oeste", "Nordeste", "Norte", "Sudeste", "Sul" }));
    // Field 0 and field 50 lie outside the 49 fields of a state record, so neither offers values.
    EXPECT_TRUE(query.fieldValues(0).isNil());
    EXPECT_TRUE(query.fieldValues(50).isNil());
}

TEST(DBQuery, FieldSelection)
{
    DBQuery query;
    loadDisk(query, DBQuery::Countries);
    query.addField(Nome);
    query.addField(Populacao);
    query.addField(Area);
    query.setFieldShown(Populacao, 0);
    // addField on a field already chosen leaves its place and its hidden state as they were.
    query.addField(Populacao); // already chosen, hidden: unchanged
    auto ints = [](const qelValue& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < qelCount(list); ++i)
            out.push_back(qelIntAt(list, i));
        return out;
    };
    // fieldSelection keeps the chosen fields in the order they were added, a hidden one written as
    // its negative number; shownFields leaves hidden fields out.
    EXPECT_EQ(ints(query.fieldSelection()), (std::vector<int32_t> { Nome, -Populacao, Area }));
    EXPECT_EQ(ints(query.shownFields()), (std::vector<int32_t> { Nome, Area }));
    // A shown value of -1 flips the field: the hidden Populacao becomes shown and the shown Area
    // hidden.
    query.setFieldShown(Populacao, -1);
    query.setFieldShown(Area, -1);
    EXPECT_EQ(ints(query.fieldSelection()), (std::vector<int32_t> { Nome, Populacao, -Area }));
    // Any other non-zero value, here 7, shows the field; a field that was never chosen is not
    // affected.
    query.setFieldShown(Area, 7);
    query.setFieldShown(Temperatura, 0); // not chosen: nothing
    EXPECT_EQ(ints(query.fieldSelection()), (std::vector<int32_t> { Nome, Populacao, Area }));
    query.setSortOrder(Nome, "Ascen");
    EXPECT_EQ(query.sortField(), Nome);
    EXPECT_EQ(query.sortDescending(), 0);
    // "qualquer" is neither "Ascen" nor empty and is taken as descending.
    query.setSortOrder(Nome, "qualquer");
    EXPECT_EQ(query.sortDescending(), 1);
    query.setSortOrder(Nome, "");
    // An empty order clears the sort field to -1.
    EXPECT_EQ(query.sortField(), -1);
}

class SmallDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        // A random suffix gives each test its own folder under the temp directory; TearDown
        // removes it with everything written there.
        folder = fs::temp_directory_path() / ("qel-dbquery-" + std::to_string(std::random_device {}()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    qelValue archive(const char* file, const std::vector<qelValue>& items)
    {
        std::string path = (folder / file).string();
        {
            qelValue created = qelCreateArchive(qelValue(path.c_str()), 0);
            for (const qelValue& item : items)
                qelArchiveOf(created)->add(item);
            qelArchiveOf(created)->flush();
        }
        return qelOpenArchive(qelValue(path.c_str()), 0);
    }

    // A state record: name, then field 7 given, the rest missing.
    static qelValue record(const char* name, const qelValue& field7)
    {
        // Items 0 and 1 both hold the name, items 2 to 49 hold "n.d." except item 7, giving 50
        // items like a disk state record.
        qelValue r = qelMakeList(50, 100, QEL_GENERAL_LIST);
        qelAddItem(r, name);
        qelAddItem(r, name);
        for (int32_t i = 2; i < 50; ++i)
            qelAddItem(r, i == 7 ? field7 : qelValue("n.d."));
        return r;
    }

    fs::path folder;
};

TEST_F(SmallDatabase, ScannedMultiValuedTextsOfferAndMatchEachPart)
{
    // Field 7 mixes ";" separators, blanks around parts, letter case and one missing value.
    qelValue data = archive("d.dat",
        { record("um", "norte; Sul"), record("dois", "Sul"), record("tres", "n.d."), record("quatro", "Leste;Sul ") });
    // An empty index table gives field 7 no index, so criteria on it are checked by scanning the
    // records.
    qelValue index = archive("d.idx", { qelTable(4, 100, 75) });
    DBQuery query;
    query.loadFrom(DBQuery::States, data, index);
    std::vector<std::string> values;
    qelValue list = query.fieldValues(7);
    for (int32_t i = 0; i < qelCount(list); ++i)
        values.push_back(qelCString(qelGet(list, i)));
    EXPECT_EQ(values, (Names { "Todos", "Leste", "norte", "Sul" }));
    query.addTextCriterion(7, "Sul");
    // "Sul" matches a record when it equals any trimmed part, so "um" and "quatro" match as well
    // as "dois".
    EXPECT_EQ(names(query.runQuery()), (Names { "um", "dois", "quatro" }));
}

TEST_F(SmallDatabase, DamagedRecordsAndIndexEntriesAreLeftOut)
{
    // A record that is not a list and one cut short keep their numbers; the index points past
    // the records and holds a value that is not a number.
    qelValue shortRecord = qelListOf({ "curto", "curto" });
    // Record 1 is a string rather than a list, and record 2 holds only two items.
    qelValue data = archive("d.dat", { record("um", "Sul"), qelValue("estragado"), shortRecord });
    qelValue values = qelTable(4, 100, 75);
    // The index entry for "Sul" points at records 0 and 1, at 9 (past the three records), at the
    // text "x" and at -1; only the first two can be kept.
    qelPut(values, "Sul", qelListOf({ qelMakeInt(0), qelMakeInt(1), qelMakeInt(9), qelValue("x"), qelMakeInt(-1) }));
    qelValue index = qelTable(4, 100, 75);
    qelPut(index, "7", values);
    DBQuery query;
    query.loadFrom(DBQuery::States, data, archive("d.idx", { index }));
    // The damaged records keep their positions: each is stood in for by a 50-item record, so
    // record numbers in the index still line up.
    ASSERT_EQ(qelCount(query.records()), 3);
    EXPECT_EQ(qelCount(qelGet(query.records(), 1)), 50);
    EXPECT_EQ(qelCount(qelGet(query.records(), 2)), 50);
    query.addTextCriterion(7, "Sul");
    qelValue result = query.runQuery();
    // The result holds record 0 and the damaged record 1, whose name reads "n.d.", in record
    // order.
    ASSERT_EQ(qelCount(result), 2);
    EXPECT_EQ(names(result)[0], "um");
    // "n.d." everywhere but in record 0, whose cell shows the text "Sul": no cell shows a figure,
    // so no record meets a figure criterion (the search keeps the result it had).
    query.filterNumeric(7, ">=", 0.0f);
    // No cell of field 7 holds a figure, so the comparison selects nothing and the previous result
    // stays.
    EXPECT_TRUE(query.runQuery().isNil());
    EXPECT_EQ(qelCount(query.resultRecords()), 2);
    // The damaged record, all "n.d.", sorts as 0, before the text.
    query.filterNumeric(7, " ", 0.0f);
    query.addTextCriterion(7, "Sul");
    query.setSortOrder(7, "Ascen");
    EXPECT_EQ(names(query.runQuery()), (Names { "n.d.", "um" }));
}

TEST_F(SmallDatabase, SortingPutsNamesInAReadersOrderAndReversesTiesWhenDescending)
{
    // Field 7 of six states: texts with and without capitals and accents, a missing value and
    // two equal keys.
    qelValue data = archive("d.dat",
        { record("um", "beta"), record("dois", "Zeta"), record("tres", "n.d."), record("quatro", "\xE1gua"),
            record("cinco", "agua"), record("seis", "beta") });
    DBQuery query;
    // An empty index again forces a scan of field 7.
    query.loadFrom(DBQuery::States, data, archive("d.idx", { qelTable(4, 100, 75) }));
    query.addField(7);
    // Ascending: the missing value (the float 0) before every text, the letters before their
    // case (Zeta after beta) and the plain letter before the accented one, and the two equal
    // keys in record order.
    query.setSortOrder(7, "Ascen");
    // Traced: "tres" is missing and comes first; "cinco" (agua) precedes "quatro" (its accented
    // form); then the two "beta" records in record order, "um" before "seis"; "dois" (Zeta) comes
    // last.
    EXPECT_EQ(names(query.runQuery()), (Names { "tres", "cinco", "quatro", "um", "seis", "dois" }));
    // Descending reverses the whole order, the equal keys included.
    query.setSortOrder(7, "Desc");
    EXPECT_EQ(names(query.runQuery()), (Names { "dois", "seis", "um", "quatro", "cinco", "tres" }));
}
