// The database's name columns in the order Portuguese is sorted by (ICU's collation the
// reference): each column sorted ascending and descending, the values a criterion offers, and the
// unsorted table, over the disk's country and state databases.

#include "app/atlas/database/DBQuery.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "tests/support/PortugueseOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void loadNameOrderDisk(DBQuery& query, int32_t kind)
{
    std::string media = std::string(QEL_DISK_ROOT) + "/disk/Media/";
    std::string name = DBQuery::fileName(kind);
    query.loadFrom(kind, qelOpenArchive(qelValue((media + name + ".dat").c_str()), 0),
        qelOpenArchive(qelValue((media + name + ".idx").c_str()), 0));
}

// The fields whose every value a record holds is a text with a letter: the names, codes and
// answers the table shows as words (not the figures, nor the telephone codes, all digits).
std::vector<int32_t> nameColumns(const DBQuery& query)
{
    std::vector<int32_t> fields;
    const qelValue& records = query.records();
    for (int32_t field = 1; field <= query.fieldCount(); ++field) {
        bool names = false;
        bool others = false;
        for (int32_t r = 0; r < qelCount(records); ++r) {
            qelValue value = qelGet(qelGet(records, r), field);
            if (dbIsMissing(value))
                continue;
            std::string text = value.isString() ? qelCString(value) : "";
            bool letter = false;
            for (char c : text)
                letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || uint8_t(c) >= 0xC0;
            (letter ? names : others) = true;
        }
        if (names && !others)
            fields.push_back(field);
    }
    return fields;
}

// The texts of a field in the rows of a result, the missing values left out.
std::vector<std::string> columnTexts(const qelValue& records, int32_t field)
{
    std::vector<std::string> texts;
    for (int32_t r = 0; r < qelCount(records); ++r) {
        qelValue value = qelGet(qelGet(records, r), field);
        if (!dbIsMissing(value))
            texts.push_back(qelCString(value));
    }
    return texts;
}

// Each text sorts before the next, or alike (STRICT: strictly before), by Portuguese's order;
// DESCENDING the other way round.
void expectInPortugueseOrder(const PortugueseOrder& portuguese, const std::vector<std::string>& texts,
    bool descending, bool strict, const std::string& what)
{
    int wrong = 0;
    for (size_t i = 1; i < texts.size(); ++i) {
        int order = portuguese.compare(texts[i - 1], texts[i]) * (descending ? -1 : 1);
        if ((order > 0 || (strict && order == 0)) && wrong++ < 5)
            ADD_FAILURE() << what << ": \"" << portuguese.utf8(texts[i - 1]) << "\" before \""
                          << portuguese.utf8(texts[i]) << "\"";
    }
    EXPECT_EQ(wrong, 0) << what;
}

} // namespace

TEST(DBNameOrder, EveryNameColumnSortsAsPortugueseIsSorted)
{
    PortugueseOrder portuguese;
    ASSERT_TRUE(portuguese.ready());
    struct Database {
        int32_t kind;
        const char* label;
        // The fields of bdados.tbl that hold words: the countries' name, capital, continent,
        // region, economic blocs, currency, code, internet domain and whether they lie inland;
        // the states' name, capital, code and region.
        size_t nameColumns;
    };
    for (const Database& database : { Database { DBQuery::Countries, "countries", 9 },
             Database { DBQuery::States, "states", 4 } }) {
        DBQuery query;
        loadNameOrderDisk(query, database.kind);
        int32_t recordCount = qelCount(query.records());
        ASSERT_GT(recordCount, 0) << database.label;
        std::vector<int32_t> fields = nameColumns(query);
        EXPECT_EQ(fields.size(), database.nameColumns) << database.label;

        // With no sort the table lists the records in their order, the names' order.
        expectInPortugueseOrder(portuguese, columnTexts(query.runQuery(), 1), false, true,
            std::string(database.label) + " unsorted");

        for (int32_t field : fields) {
            std::string what = std::string(database.label) + " field " + std::to_string(field);
            query.addField(field);
            for (const char* order : { "Ascen", "Desc" }) {
                query.setSortOrder(field, qelValue(order));
                qelValue result = query.runQuery();
                ASSERT_EQ(qelCount(result), recordCount) << what;
                expectInPortugueseOrder(portuguese, columnTexts(result, field), order[0] == 'D', false,
                    what + " " + order);
            }
            // The values a criterion of the field offers, after "Todos", each once.
            qelValue offered = query.fieldValues(field);
            std::vector<std::string> values;
            for (int32_t i = 1; i < qelCount(offered); ++i)
                values.push_back(qelCString(qelGet(offered, i)));
            EXPECT_GT(values.size(), 1u) << what;
            expectInPortugueseOrder(portuguese, values, false, true, what + " values");
        }
    }
}
