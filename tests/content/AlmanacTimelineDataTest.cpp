// The timeline's events as the build wrote them from content/almanac/data/ltempo.tbl: enough of
// them, in time order from deep time to 1998, six eras each a run of items, each item as the
// timeline screen reads it, and each named in the word search's general names; and the bytes of
// its items read by qelc, each field in its type, the years beyond 32 bits kept beside.

#include "ErrorRecorder.h"

#include "framework/display/DisplayMakers.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "recdb/index/IndexObject.h"
#include "tests/support/QelcDump.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>

namespace almanacTimelineDataTest {

namespace {

namespace fs = std::filesystem;

std::string mediaPath(const char* file)
{
    return (fs::path(QEL_DISK_ROOT) / "disk" / "Media" / file).string();
}

// A value of qelc's dump, as far as the test looks: an integer, a text or a list of values.
struct Dumped {
    enum Kind { Integer, Text, List, Other } kind = Other;
    std::string atom; // an integer's digits, a text's contents as dumped (escapes kept)
    std::vector<Dumped> items;
};

// The values after each "item N" line of a dump, read by its own rules: parentheses around a
// list (its first word "list" left out), double quotes around a text with backslash escapes,
// any other run of characters a word.
std::vector<Dumped> dumpedItems(const std::string& dump)
{
    std::vector<Dumped> items;
    size_t at = 0;
    std::function<Dumped()> value = [&]() {
        Dumped out;
        while (at < dump.size() && std::isspace(static_cast<unsigned char>(dump[at])))
            ++at;
        if (at >= dump.size())
            return out;
        if (dump[at] == '(') {
            ++at;
            out.kind = Dumped::List;
            bool first = true;
            while (true) {
                while (at < dump.size() && std::isspace(static_cast<unsigned char>(dump[at])))
                    ++at;
                if (at >= dump.size() || dump[at] == ')')
                    break;
                Dumped element = value();
                if (!(first && element.kind == Dumped::Other && element.atom == "list"))
                    out.items.push_back(element);
                first = false;
            }
            ++at;
        } else if (dump[at] == '"') {
            out.kind = Dumped::Text;
            for (++at; at < dump.size() && dump[at] != '"'; ++at) {
                if (dump[at] == '\\')
                    out.atom += dump[at++];
                out.atom += dump[at];
            }
            ++at;
        } else {
            while (at < dump.size() && !std::isspace(static_cast<unsigned char>(dump[at])) && dump[at] != '('
                && dump[at] != ')')
                out.atom += dump[at++];
            out.kind = std::regex_match(out.atom, std::regex("-?[0-9]+")) ? Dumped::Integer : Dumped::Other;
        }
        return out;
    };
    const std::regex header(R"(^item ([0-9]+)$)");
    std::smatch match;
    while (at < dump.size()) {
        size_t end = dump.find('\n', at);
        std::string line = dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? dump.size() : end + 1;
        if (!std::regex_match(line, match, header))
            continue;
        EXPECT_EQ(std::stoul(match[1]), items.size()) << line;
        items.push_back(value());
    }
    return items;
}

// The years of the timeline's source, content/almanac/data/ltempo.tbl, in the order of its
// event lines (list year ...), whose year is an integer or, for deep time, a decimal text.
std::vector<int64_t> sourceYears()
{
    std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / "data" / "ltempo.tbl");
    const std::regex eventLine(R"re(^\s*\(list "?(-?[0-9]+)"? ")re");
    std::vector<int64_t> years;
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, match, eventLine))
            years.push_back(std::stoll(match[1]));
    }
    return years;
}

} // namespace

// Each event of TimeLine.dat as qelc reads its bytes: a list of its item number (an integer),
// its year (a 32-bit integer, negative before Christ), its date and line (texts) and its era (an
// integer from 1 to 6). The years of the source beyond 32 bits are held at -2147483647 there and
// kept whole in TimeLineYears.dat, an (item "year") for each and for nothing else.
TEST(AlmanacTimelineData, EveryEventHoldsItsFieldsInTheirTypesAndTheDeepYearsBeside)
{
    std::vector<int64_t> years = sourceYears();
    std::vector<Dumped> events = dumpedItems(qel::test::qelcDump(mediaPath("TimeLine.dat")));
    ASSERT_EQ(events.size(), years.size());
    std::map<size_t, std::string> beyond;
    for (size_t item = 0; item < events.size(); ++item) {
        const Dumped& event = events[item];
        ASSERT_EQ(event.kind, Dumped::List) << item;
        ASSERT_EQ(event.items.size(), 5u) << item;
        EXPECT_EQ(event.items[0].kind, Dumped::Integer) << item;
        EXPECT_EQ(event.items[0].atom, std::to_string(item));
        ASSERT_EQ(event.items[1].kind, Dumped::Integer) << item << ": the year " << event.items[1].atom;
        int64_t year = std::stoll(event.items[1].atom);
        EXPECT_GE(year, INT32_MIN) << item;
        EXPECT_LE(year, INT32_MAX) << item;
        if (years[item] < INT32_MIN) {
            EXPECT_EQ(year, -2147483647) << item;
            beyond[item] = std::to_string(years[item]);
        } else {
            EXPECT_EQ(year, years[item]) << item;
        }
        EXPECT_EQ(event.items[2].kind, Dumped::Text) << item;
        EXPECT_EQ(event.items[3].kind, Dumped::Text) << item;
        ASSERT_EQ(event.items[4].kind, Dumped::Integer) << item;
        EXPECT_GE(std::stoi(event.items[4].atom), 1) << item;
        EXPECT_LE(std::stoi(event.items[4].atom), 6) << item;
    }
    EXPECT_GE(beyond.size(), 4u) << "the Big Bang and the Earth's first ages";
    std::map<size_t, std::string> beside;
    for (const Dumped& entry : dumpedItems(qel::test::qelcDump(mediaPath("TimeLineYears.dat")))) {
        ASSERT_EQ(entry.kind, Dumped::List);
        ASSERT_EQ(entry.items.size(), 2u);
        ASSERT_EQ(entry.items[0].kind, Dumped::Integer);
        EXPECT_EQ(entry.items[1].kind, Dumped::Text);
        beside[std::stoul(entry.items[0].atom)] = entry.items[1].atom;
    }
    EXPECT_EQ(beside, beyond);
}

TEST(AlmanacTimelineData, EventsInTimeOrderInSixErasNamedForTheWordSearch)
{
    ErrorRecorder errors;
    qelInstallDisplayMakers();
    qelValue archive = qelOpenArchive(qelValue(mediaPath("TimeLine.dat").c_str()), 0);
    ASSERT_EQ(archive.type(), QEL_ARCHIVE_TYPE);
    int32_t count = qelCount(archive);
    EXPECT_GE(count, 150);
    qelValue names = qelOpenIndex(qelValue(mediaPath("GNRNList.IDX").c_str()), 0, 0);
    ASSERT_EQ(names.type(), QEL_INDEX_TYPE);
    std::map<int32_t, int64_t> deepYears;
    qelValue deep = qelOpenArchive(qelValue(mediaPath("TimeLineYears.dat").c_str()), 0);
    ASSERT_EQ(deep.type(), QEL_ARCHIVE_TYPE);
    for (int32_t n = 0; n < qelCount(deep); ++n)
        deepYears[qelIntValue(qelGet(qelGet(deep, n), 0))] = std::stoll(qelCString(qelGet(qelGet(deep, n), 1)));
    EXPECT_GE(deepYears.size(), 1u);
    int64_t previousYear = INT64_MIN;
    int32_t previousEra = 1, antiquity = 0;
    for (int32_t item = 0; item < count; ++item) {
        qelValue event = qelGet(archive, item);
        ASSERT_EQ(qelCount(event), 5) << item;
        EXPECT_EQ(qelIntValue(qelGet(event, 0)), item);
        // A year of deep time, beyond 32 bits, is whole in the years beside the timeline.
        int64_t year = qelIntValue(qelGet(event, 1));
        if (auto whole = deepYears.find(item); whole != deepYears.end())
            year = whole->second;
        int32_t era = qelIntValue(qelGet(event, 4));
        EXPECT_GE(year, previousYear) << item;
        EXPECT_TRUE(era == previousEra || era == previousEra + 1) << item << ": the eras are runs in order";
        previousYear = year;
        previousEra = era;
        antiquity += era == 3;
        std::string date = qelCString(qelGet(event, 2));
        std::string line = qelCString(qelGet(event, 3));
        EXPECT_EQ(line.rfind(date + " \x96 ", 0), 0u) << line;
        EXPECT_EQ(qelGet(names, qelMakeInt((8 << 16) | item)), qelValue(("Linha do Tempo: " + line).c_str())) << line;
    }
    EXPECT_EQ(previousEra, 6);
    EXPECT_EQ(previousYear, 1998);
    EXPECT_GE(antiquity, 12) << "Antiquity fills at least a page";
    // The line of the discovery of Brazil, as the screen shows it.
    bool found = false;
    for (int32_t item = 0; item < count && !found; ++item)
        found = qelGet(qelGet(archive, item), 3) == "22/4/1500 \x96 A frota de Pedro \xc1lvares Cabral chega ao Brasil.";
    EXPECT_TRUE(found);
}

} // namespace almanacTimelineDataTest
