// The figure criteria over the disk's two databases, checked against the result table's cells: for
// every figure column, every operator and, as borders, every figure a cell shows and its
// neighbours one unit up and down in the last digit shown, the rows a criterion finds are the
// rows whose cells, as the table draws them and a reader reads them, show a figure that meets it.

#include "app/atlas/database/BDMCDialog.h"
#include "app/atlas/database/DBFormat.h"
#include "app/atlas/database/DBQuery.h"
#include "app/atlas/database/DBTableLayout.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "tests/framework/ui/UiFixture.h"
#include "tools/explore/ReadFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace dBFigureCriteriaTest {

namespace {

qelValue openDiskArchive(const std::string& file)
{
    std::string path = std::string(QEL_DISK_ROOT) + "/disk/Media/" + file;
    return qelOpenArchive(qelValue(path.c_str()), 0);
}

void loadDisk(DBQuery& query, int32_t kind)
{
    std::string name = DBQuery::fileName(kind);
    query.loadFrom(kind, openDiskArchive(name + ".dat"), openDiskArchive(name + ".idx"));
}

// The cells are read as a reader reads them, apart from the program's own reader (dbShownFigure).
using explore::ReadFigure;
using explore::readFigure;
using explore::trimmedFigure;

const char* const operators[] = { "<", "<=", "=", ">=", ">" };

bool meets(const ReadFigure& shown, int op, const ReadFigure& border)
{
    int c = ReadFigure::compare(shown, border);
    switch (op) {
    case 0:
        return c < 0;
    case 1:
        return c <= 0;
    case 2:
        return c == 0;
    case 3:
        return c >= 0;
    default:
        return c > 0;
    }
}

std::string name(const qelValue& record)
{
    return qelCString(qelGet(record, 1));
}

bool isFigureFormatter(DBFormatter formatter)
{
    return formatter == DBFormatter::Integer || formatter == DBFormatter::Decimals1 || formatter == DBFormatter::Decimals2
        || formatter == DBFormatter::Decimals3 || formatter == DBFormatter::Thousands;
}

} // namespace

TEST(DBFigureCriteria, EveryFigureACellShowsFindsTheRowsWhoseCellsShowAFigureThatMeetsIt)
{
    UiFixture ui;
    int columns = 0;
    int criteria = 0;
    for (int32_t kind : { DBQuery::Countries, DBQuery::States }) {
        DBQuery query;
        loadDisk(query, kind);
        qelValue records = query.records();
        int32_t count = qelCount(records);
        ASSERT_GT(count, 0);
        // The rows a search finds are the database's own records: their names' very strings.
        std::unordered_map<const char*, int32_t> rowOfName;
        for (int32_t row = 0; row < count; ++row)
            rowOfName[qelCString(qelGet(qelGet(records, row), 1))] = row;
        ASSERT_EQ(int32_t(rowOfName.size()), count);
        for (int32_t field = 1; field <= query.fieldCount(); ++field) {
            if (!isFigureFormatter(dbFieldFormatter(kind, field)))
                continue;
            // The column as the result table draws it over every record.
            DBTableLayout layout;
            layout.setup(records, kind, 1, 0, 0);
            layout.setHeading(field, qelValue("None"), qelNil);
            std::vector<std::optional<ReadFigure>> shown;
            std::set<std::string> borders;
            for (int32_t row = 0; row < qelCount(records); ++row) {
                qelValue text = layout.shownCellText(row);
                ASSERT_TRUE(text.isString()) << kind << "/" << field << " row " << row;
                shown.push_back(readFigure(qelCString(text)));
                if (!shown.back())
                    continue;
                // The figure as the cell writes it, and its neighbours as a reader types them.
                std::string cell = trimmedFigure(qelCString(text));
                borders.insert(cell == "-" ? std::string("0") : cell);
                borders.insert(explore::typedFigure(explore::neighbourOf(*shown.back(), -1)));
                borders.insert(explore::typedFigure(explore::neighbourOf(*shown.back(), +1)));
            }
            // A column of the disk whose cells show no figure holds no data (a field this disk
            // does not carry).
            if (borders.empty())
                continue;
            ++columns;
            std::vector<std::string> faults;
            for (const std::string& border : borders) {
                std::optional<ReadFigure> typedFigure = readFigure(border);
                ASSERT_TRUE(typedFigure) << border;
                for (int op = 0; op < 5; ++op) {
                    std::string criterion = std::string(operators[op]) + " " + border;
                    BDMCDialog::NumberCriterion read = BDMCDialog::readNumberCriterion(qelValue(criterion.c_str()));
                    ASSERT_TRUE(read.readable) << criterion;
                    query.filterNumeric(field, read.op, read.number);
                    qelValue found = query.runQuery();
                    std::vector<char> got(size_t(count), 0);
                    for (int32_t i = 0; !found.isNil() && i < qelCount(found); ++i) {
                        auto at = rowOfName.find(qelCString(qelGet(qelGet(found, i), 1)));
                        ASSERT_NE(at, rowOfName.end());
                        got[size_t(at->second)] = 1;
                    }
                    std::vector<char> expected(size_t(count), 0);
                    for (int32_t row = 0; row < count; ++row)
                        expected[size_t(row)] = shown[size_t(row)] && meets(*shown[size_t(row)], op, *typedFigure);
                    ++criteria;
                    if (got != expected && faults.size() < 10) {
                        std::string fault = "\"" + criterion + "\":";
                        for (int32_t row = 0; row < count; ++row)
                            if (got[size_t(row)] != expected[size_t(row)])
                                fault += std::string(got[size_t(row)] ? " +" : " -") + name(qelGet(records, row));
                        faults.push_back(fault);
                    }
                }
            }
            query.removeCriterion(field);
            std::string all;
            for (const std::string& f : faults)
                all += f + "\n";
            EXPECT_TRUE(faults.empty()) << (kind == DBQuery::States ? "Estados" : "Pa\xEDses") << " field " << field
                                        << ":\n"
                                        << all;
        }
    }
    // The disk's figure columns: the countries' density, area, population, altitude, temperature
    // and telephone code, the states' area, density, population (thousands) and municipalities.
    EXPECT_EQ(columns, 10);
    EXPECT_GT(criteria, 1000);
}

namespace {

std::string contentFile(const char* name)
{
    std::ifstream in(std::string(QEL_TEST_DATA) + "/../../content/almanac/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A figure as the source writes it ("10.35", "-4.03", "483593"), shown with that many decimals as
// a reader rounds it: half away from zero, the whole part's digits grouped by "."; without
// decimals, the whole part (of the figure divided by 10^shift: a thousands column shifts 3).
std::string roundedAsAReaderDoes(std::string written, int decimals, int shift)
{
    bool negative = written[0] == '-';
    if (negative)
        written.erase(0, 1);
    size_t point = written.find('.');
    std::string whole = written.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : written.substr(point + 1);
    while (int(whole.size()) <= shift)
        whole.insert(0, "0");
    fraction = whole.substr(whole.size() - size_t(shift)) + fraction;
    whole.erase(whole.size() - size_t(shift));
    long long scaled = std::stoll(whole);
    for (int i = 0; i < decimals; ++i)
        scaled = scaled * 10 + (i < int(fraction.size()) ? fraction[size_t(i)] - '0' : 0);
    if (decimals > 0 && int(fraction.size()) > decimals && fraction[size_t(decimals)] >= '5')
        ++scaled;
    std::string digits = std::to_string(scaled);
    while (int(digits.size()) <= decimals)
        digits.insert(0, "0");
    std::string wholeDigits = digits.substr(0, digits.size() - size_t(decimals));
    std::string out;
    for (size_t i = 0; i < wholeDigits.size(); ++i) {
        if (i > 0 && (wholeDigits.size() - i) % 3 == 0)
            out += '.';
        out += wholeDigits[i];
    }
    if (decimals > 0)
        out += "," + digits.substr(digits.size() - size_t(decimals));
    return (negative ? "-" : "") + out;
}

// The source's records: each line's "Nome" and the figures it writes, by field name (UTF-8).
std::map<std::string, std::map<std::string, std::string>> sourceFigures(const std::string& text)
{
    std::map<std::string, std::map<std::string, std::string>> figures;
    static const std::regex nameOf(R"rx(\(table \("Nome" "([^"]+)"\))rx");
    static const std::regex figure(R"rx(\("([^"]+)" (-?[0-9]+(\.[0-9]+)?)\))rx");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch name;
        if (!std::regex_search(line, name, nameOf))
            continue;
        auto& record = figures[name[1].str()];
        for (auto it = std::sregex_iterator(line.begin(), line.end(), figure); it != std::sregex_iterator(); ++it)
            record[(*it)[1].str()] = (*it)[2].str();
    }
    return figures;
}

} // namespace

TEST(DBFigureCriteria, ACellShowsTheFigureTheSourceWroteRoundedHalfAwayFromZero)
{
    // Every figure of the sources (content/almanac/data) in its cell on the disk: the countries'
    // temperature (27 of them written with two decimals ending in 5) and density at one decimal,
    // their population and altitude whole; the states' area at two decimals, density at one,
    // population in thousands (its whole part) and municipalities. The countries' area is checked
    // against the atlas's own pages, which write it for every country ("0,44" for the Vatican).
    struct Column {
        int32_t kind;
        int32_t field;
        const char* name; // in the source
        int decimals;
        int shift;
    };
    const Column columns[] = {
        { DBQuery::Countries, 14, "Temperatura m\u00e9dia", 1, 0 },
        { DBQuery::Countries, 2, "Densidade demogr\u00e1fica", 1, 0 },
        { DBQuery::Countries, 4, "Popula\u00e7\u00e3o", 0, 0 },
        { DBQuery::Countries, 5, "Altitude m\u00e9dia", 0, 0 },
        { DBQuery::States, 2, "\u00c1rea", 2, 0 },
        { DBQuery::States, 3, "Densidade demogr\u00e1fica", 1, 0 },
        { DBQuery::States, 4, "Popula\u00e7\u00e3o", 0, 3 },
        { DBQuery::States, 8, "Munic\u00edpios", 0, 0 },
    };
    auto countries = sourceFigures(contentFile("paises.tbl"));
    auto states = sourceFigures(contentFile("bdados.tbl"));
    ASSERT_EQ(countries.size(), 191u);
    ASSERT_EQ(states.size(), 27u);
    // The atlas's area of each country, as its page writes it ("Área: 0,44 km²").
    std::map<std::string, std::string> atlasArea;
    {
        std::istringstream lines(contentFile("atlas.tbl"));
        static const std::regex nameOf(R"rx(\(table \("Nome" "([^"]+)"\))rx");
        static const std::regex area("\u00c1rea: ([0-9.,]+) km\u00b2");
        std::string current;
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, nameOf))
                current = m[1].str();
            if (std::regex_search(line, m, area))
                atlasArea[current] = m[1].str();
        }
    }
    ASSERT_EQ(atlasArea.size(), 191u);

    int checked = 0;
    int ties = 0;
    int areas = 0;
    for (int32_t kind : { DBQuery::Countries, DBQuery::States }) {
        DBQuery query;
        loadDisk(query, kind);
        qelValue records = query.records();
        auto& source = kind == DBQuery::States ? states : countries;
        for (int32_t row = 0; row < qelCount(records); ++row) {
            qelValue record = qelGet(records, row);
            std::string name = qelToUtf8(qelCString(qelGet(record, 1)));
            ASSERT_TRUE(source.count(name)) << name;
            auto cellOf = [&](int32_t field) {
                qelValue text = DBTableLayout::recordCellText(record, kind, field, qelNil).text;
                return trimmedFigure(qelCString(text));
            };
            for (const Column& c : columns) {
                if (c.kind != kind || !source[name].count(c.name))
                    continue;
                const std::string& written = source[name][c.name];
                ties += c.decimals > 0 && written.size() > 2 && written.back() == '5'
                    && written.size() - written.find('.') - 1 == size_t(c.decimals + 1);
                EXPECT_EQ(cellOf(c.field), roundedAsAReaderDoes(written, c.decimals, c.shift))
                    << name << ", " << c.name << " " << written;
                ++checked;
            }
            // The atlas names every country as the database does.
            if (kind == DBQuery::Countries && atlasArea.count(name)) {
                EXPECT_EQ(cellOf(3), atlasArea[name]) << name << "'s area";
                ++areas;
            }
        }
    }
    EXPECT_GT(checked, 191 * 4);
    EXPECT_EQ(areas, 191);
    EXPECT_GE(ties, 27);
}

TEST(DBFigureCriteria, ATelephoneCodeWrittenWithABlankIsOneNumber)
{
    // The countries' codes as the source writes them ("1 268" for Antigua): the criteria find the
    // countries whose code, its digits read together, meets them.
    auto countries = sourceFigures(contentFile("paises.tbl"));
    std::map<std::string, long> codes;
    {
        std::istringstream lines(contentFile("paises.tbl"));
        static const std::regex nameOf(R"rx(\(table \("Nome" "([^"]+)"\))rx");
        static const std::regex code(R"rx(\("DDI" "([0-9 ]+)"\))rx");
        for (std::string line; std::getline(lines, line);) {
            std::smatch name, m;
            if (std::regex_search(line, name, nameOf) && std::regex_search(line, m, code)) {
                std::string digits;
                for (char c : m[1].str())
                    if (c != ' ')
                        digits += c;
                codes[name[1].str()] = std::stol(digits);
            }
        }
    }
    ASSERT_EQ(codes.size(), countries.size());
    struct Case {
        const char* typed;
        bool (*meets)(long);
    };
    const Case cases[] = {
        { "< 30", [](long c) { return c < 30; } },
        { "> 1.000", [](long c) { return c > 1000; } },
        { "= 1 268", [](long c) { return c == 1268; } },
        { ">= 1268", [](long c) { return c >= 1268; } },
        { "< 1 300", [](long c) { return c < 1300; } },
    };
    DBQuery query;
    loadDisk(query, DBQuery::Countries);
    for (const Case& c : cases) {
        BDMCDialog::NumberCriterion read = BDMCDialog::readNumberCriterion(qelValue(c.typed));
        ASSERT_TRUE(read.readable) << c.typed;
        query.filterNumeric(16, read.op, read.number);
        qelValue found = query.runQuery();
        std::set<std::string> got;
        for (int32_t i = 0; !found.isNil() && i < qelCount(found); ++i)
            got.insert(qelToUtf8(qelCString(qelGet(qelGet(found, i), 1))));
        std::set<std::string> expected;
        for (const auto& [name, code] : codes)
            if (c.meets(code))
                expected.insert(name);
        EXPECT_EQ(got, expected) << c.typed;
    }
    // Six countries' codes are below 30 (Canada and the United States 1, Kazakhstan and Russia 7,
    // Egypt 20, South Africa 27), eleven are four digits long.
    EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](const auto& c) { return c.second < 30; }), 6);
}

TEST(DBFigureCriteria, EveryFigureColumnSortsAsNumbersWithItsMissingFiguresTogether)
{
    // Each figure column of both tables sorted up and down: the cells, as the table draws them
    // and a reader reads them, run in the order of their figures, and the rows whose cells show
    // "n.d." lie together.
    UiFixture ui;
    int columns = 0;
    for (int32_t kind : { DBQuery::Countries, DBQuery::States }) {
        DBQuery query;
        loadDisk(query, kind);
        for (int32_t field = 1; field <= query.fieldCount(); ++field) {
            if (!isFigureFormatter(dbFieldFormatter(kind, field)))
                continue;
            for (const char* order : { "Ascen", "Desc" }) {
                query.setSortOrder(field, qelValue(order));
                qelValue sorted = query.runQuery();
                ASSERT_EQ(qelCount(sorted), qelCount(query.records()));
                DBTableLayout layout;
                layout.setup(sorted, kind, 1, 0, 0);
                layout.setHeading(field, qelValue("None"), qelNil);
                std::optional<ReadFigure> previous;
                int figures = 0;
                int missingRuns = 0;
                bool lastMissing = false;
                std::string where = std::string(kind == DBQuery::States ? "Estados" : "Pa\xEDses") + " field "
                    + std::to_string(field) + " " + order;
                for (int32_t row = 0; row < qelCount(sorted); ++row) {
                    std::string text = trimmedFigure(qelCString(layout.shownCellText(row)));
                    std::optional<ReadFigure> figure = readFigure(text);
                    if (!figure) {
                        EXPECT_EQ(text, "n.d.") << where << " row " << row;
                        missingRuns += lastMissing ? 0 : 1;
                        lastMissing = true;
                        continue;
                    }
                    lastMissing = false;
                    ++figures;
                    if (previous) {
                        int c = ReadFigure::compare(*previous, *figure);
                        EXPECT_TRUE(order[0] == 'A' ? c <= 0 : c >= 0)
                            << where << ": " << explore::typedFigure(*previous) << " before " << text << " (row " << row << ")";
                    }
                    previous = figure;
                }
                if (figures == 0)
                    break;
                EXPECT_LE(missingRuns, 1) << where;
                columns += order[0] == 'A';
            }
        }
    }
    EXPECT_EQ(columns, 10);
}

} // namespace dBFigureCriteriaTest
