// The world of the almanac's year on the sample disk: every sovereign state of 1998 has its
// record in the country database and its atlas page, with its map and its place on the
// locator; no name or currency that came after 1998 is anywhere in the disk's data; every
// population the atlas shows says the year it is for, and its source where not the World Bank's;
// Brazil's figures agree; a region search finds a neighbourhood whole; the atlas, the timeline
// and the year's review spell as Brazil wrote in 1998; a country's page spells its name one way;
// a continent's page gives its countries' areas summed, as many countries as the database puts
// in it, and the share of its largest country as the database's areas have it.

#include "ErrorRecorder.h"

#include "app/atlas/records/AtlasRecords.h"

#include "framework/display/DisplayMakers.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/CaseMap.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "tests/support/LaterSpellings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace almanacWorldTest {

namespace {

namespace fs = std::filesystem;

// The sovereign states of 1998 by ISO code: the 185 members of the United Nations and the
// Vatican, Switzerland, Kiribati, Nauru, Tonga and Tuvalu. Yugoslavia (YU) holds Serbia,
// Montenegro and Kosovo; Sudan holds South Sudan; East Timor was a territory.
const char* const statesOf1998 =
    "AD AE AF AG AL AM AO AR AT AU AZ BA BB BD BE BF BG BH BI BJ BN BO BR BS BT BW BY BZ CA CD CF CG "
    "CH CI CL CM CN CO CR CU CV CY CZ DE DJ DK DM DO DZ EC EE EG ER ES ET FI FJ FM FR GA GB GD GE GH "
    "GM GN GQ GR GT GW GY HN HR HT HU ID IE IL IN IQ IR IS IT JM JO JP KE KG KH KI KM KN KP KR KW KZ "
    "LA LB LC LI LK LR LS LT LU LV LY MA MC MD MG MH MK ML MM MN MR MT MU MV MW MX MY MZ NA NE NG NI "
    "NL NO NP NR NZ OM PA PE PG PH PK PL PT PW PY QA RO RU RW SA SB SC SD SE SG SI SK SL SM SN SO SR "
    "ST SV SY SZ TD TG TH TJ TM TN TO TR TT TV TZ UA UG US UY UZ VA VC VE VN VU WS YE YU ZA ZM ZW";

// The country database's fields (content/almanac/data/bdados.tbl, "Campos Paises").
constexpr int32_t nameField = 1;
constexpr int32_t areaField = 3;
constexpr int32_t capitalField = 6;
constexpr int32_t continentField = 7;
constexpr int32_t regionField = 8;
constexpr int32_t currencyField = 10;
constexpr int32_t codeField = 11;
constexpr int32_t domainField = 12;
constexpr int32_t callingCodeField = 16;

// The locator's box on the atlas screen (tools/convert-atlas.py): a marker's place, its middle
// less half its size, lies within it.
constexpr int32_t locatorLeft = 24 - 4, locatorRight = 24 + 192 - 4;
constexpr int32_t locatorTop = 328 - 4, locatorBottom = 328 + 96 - 4;

fs::path mediaFolder()
{
    return fs::path(QEL_DISK_ROOT) / "disk" / "Media";
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::set<std::string> mediaNames()
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(mediaFolder()))
        names.insert(lower(entry.path().filename().string()));
    return names;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    return { std::istream_iterator<std::string>(in), std::istream_iterator<std::string>() };
}

// The parts of a multi-valued text ("ESP; FRF"), without their blanks.
std::vector<std::string> parts(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ';');) {
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        out.push_back(part);
    }
    return out;
}

std::string text(const qelValue& value)
{
    return value.isString() ? qelCString(value) : std::string();
}

class AlmanacWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        qelInstallDisplayMakers();
        qelValue countries = qelOpenArchive(qelValue((mediaFolder() / "DBPaises.dat").string().c_str()), 0);
        for (int32_t r = 0; r < qelCount(countries); ++r)
            database[text(qelGet(qelGet(countries, r), codeField))] = qelGet(countries, r);
        qelValue atlas = qelOpenArchive(qelValue((mediaFolder() / "Atlas.DAT").string().c_str()), 0);
        for (int32_t r = 0; r < qelCount(atlas); ++r)
            pages.push_back(qelGet(atlas, r));
    }

    // The atlas page whose map is the country's.
    qelValue pageOf(const std::string& code)
    {
        std::string map = code == "BR" ? "mapbras.bmp" : "m_" + lower(code) + ".bmp";
        for (const qelValue& page : pages) {
            if (text(qelGet(page, atlasrecord::mapElement)) == map)
                return page;
        }
        return qelNil;
    }

    // The texts a continent's page draws (pictures-atlas-infos.tbl), in the order they are
    // drawn, joined, in cp1252: a sentence wrapped over the panel's lines reads whole.
    static std::string continentPageTexts(const std::string& picture)
    {
        std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / "pictures-atlas-infos.tbl", std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = source.find("(\"" + picture + "\"");
        if (at == std::string::npos)
            return {};
        std::string item = source.substr(at, source.find("\n  (\"", at) - at);
        const std::regex drawn("\\(list \"([^\"]*)\" -?[0-9]+ -?[0-9]+ \\(font");
        std::string texts;
        for (std::sregex_iterator t(item.begin(), item.end(), drawn), end; t != end; ++t)
            texts += " " + (*t)[1].str();
        return qelFromUtf8(texts);
    }

    // The area of the countries the database puts in the continent (and, when regions are
    // given, in one of them).
    double areaOf(const std::string& continent, const std::set<std::string>& regions = {})
    {
        double summed = 0;
        for (const auto& [code, record] : database) {
            if (text(qelGet(record, continentField)) == continent
                && (regions.empty() || regions.count(text(qelGet(record, regionField)))))
                summed += qelFloatValue(qelGet(record, areaField));
        }
        return summed;
    }

    ErrorRecorder errors;
    std::map<std::string, qelValue> database;
    std::vector<qelValue> pages;
};

TEST_F(AlmanacWorld, EveryStateOf1998HasItsRecordItsPageItsMapAndItsPlaceOnTheLocator)
{
    std::vector<std::string> expected = words(statesOf1998);
    std::vector<std::string> held;
    for (const auto& [code, record] : database)
        held.push_back(code);
    EXPECT_EQ(held, expected);

    std::set<std::string> media = mediaNames();
    for (const std::string& code : expected) {
        SCOPED_TRACE(code);
        qelValue page = pageOf(code);
        ASSERT_FALSE(page.isNil()) << "no atlas page";
        EXPECT_NE(qelIntValue(qelGet(page, atlasrecord::categoryElement)), 1);
        EXPECT_TRUE(media.count(lower(text(qelGet(page, atlasrecord::mapElement))))) << "no map";
        int32_t x = qelIntValue(qelGet(page, atlasrecord::xElement));
        int32_t y = qelIntValue(qelGet(page, atlasrecord::yElement));
        EXPECT_TRUE(x >= locatorLeft && x <= locatorRight && y >= locatorTop && y <= locatorBottom) << x << "," << y;
        // The page is the country's: its text opens with the database's name.
        std::string name = text(qelGet(database[code], nameField));
        EXPECT_EQ(text(qelGet(page, atlasrecord::textElement)).rfind("{\\b " + name + "}", 0), 0u) << name;
    }
    EXPECT_TRUE(media.count("at_loc.bmp"));
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// A country's outline on the world map: the box of its rings in degrees, each ring taken in
// one piece across the 180th meridian, the box the narrowest band of longitudes that holds
// them all (so it may run past +180).
struct OutlineBox {
    double west, east, south, north;
    bool holds(double lon, double lat, double slack) const
    {
        bool inLongitude = false;
        for (double l : { lon, lon + 360.0, lon - 360.0 })
            inLongitude = inLongitude || (l >= west - slack && l <= east + slack);
        return inLongitude && lat >= south - slack && lat <= north + slack;
    }
};

// content/almanac/maps/formas.tbl: ISO code -> box of its rings.
std::map<std::string, OutlineBox> outlineBoxes()
{
    std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / "maps" / "formas.tbl");
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::vector<std::pair<double, double>>> spans;
    std::map<std::string, OutlineBox> boxes;
    // One country a line: (list "CODE" (list lon lat lon lat ...) (list ...)).
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find("(list \"");
        size_t close = at == std::string::npos ? at : line.find('"', at + 7);
        if (close == std::string::npos || close == at + 7)
            continue;
        std::string code = line.substr(at + 7, close - at - 7);
        OutlineBox& box = boxes.emplace(code, OutlineBox { 0, 0, 90, -90 }).first->second;
        for (size_t ring = line.find("(list ", close); ring != std::string::npos; ring = line.find("(list ", ring + 1)) {
            std::vector<double> lons;
            std::istringstream numbers(line.substr(ring + 6, line.find(')', ring) - ring - 6));
            for (double lon, lat; numbers >> lon >> lat;) {
                lons.push_back(lon / 100.0);
                box.south = std::min(box.south, lat / 100.0);
                box.north = std::max(box.north, lat / 100.0);
            }
            if (lons.empty())
                continue;
            auto [low, high] = std::minmax_element(lons.begin(), lons.end());
            double west = *low, east = *high;
            // A ring cut by the 180th meridian: its western points lie east of +180.
            if (east - west > 180.0) {
                west = 360.0;
                east = -360.0;
                for (double lon : lons) {
                    double l = lon < 0 ? lon + 360.0 : lon;
                    west = std::min(west, l);
                    east = std::max(east, l);
                }
            }
            spans[code].push_back({ west, east });
        }
    }
    for (auto& [code, list] : spans) {
        // The narrowest band: the circle less its widest gap between the rings' spans.
        std::sort(list.begin(), list.end());
        std::vector<std::pair<double, double>> merged;
        for (const auto& span : list) {
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        double gap = merged.front().first + 360.0 - merged.back().second;
        OutlineBox& box = boxes[code];
        box.west = merged.front().first;
        box.east = merged.back().second;
        for (size_t i = 1; i < merged.size(); ++i) {
            if (merged[i].first - merged[i - 1].second > gap) {
                gap = merged[i].first - merged[i - 1].second;
                box.west = merged[i].first;
                box.east = merged[i - 1].second + 360.0;
            }
        }
    }
    return boxes;
}

TEST_F(AlmanacWorld, EveryCountrysLocatorMarkersLieOnItsOutline)
{
    // The markers point with their middle (4 pixels into their 9) at a place of the locator's
    // world map (192 x 96 pixels for 360 x 180 degrees, from x 24 and y 328): for every country
    // that place lies within its outline's box, with a pixel's slack for the rounding. Russia
    // and Fiji, which the 180th meridian crosses, sit on their land, not on Greenwich.
    constexpr double degreesPerPixel = 360.0 / 192.0;
    std::map<std::string, OutlineBox> boxes = outlineBoxes();
    ASSERT_GT(boxes.size(), 150u);
    for (const std::string& code : words(statesOf1998)) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(boxes.count(code)) << "no outline";
        qelValue page = pageOf(code);
        ASSERT_FALSE(page.isNil());
        double lon = (qelIntValue(qelGet(page, atlasrecord::xElement)) + 4 - 24) * degreesPerPixel - 180.0;
        double lat = 90.0 - (qelIntValue(qelGet(page, atlasrecord::yElement)) + 4 - 328) * degreesPerPixel;
        const OutlineBox& box = boxes[code];
        EXPECT_TRUE(box.holds(lon, lat, degreesPerPixel))
            << "marker at " << lon << ", " << lat << "; outline " << box.west << ".." << box.east << ", " << box.south
            << ".." << box.north;
    }
}

TEST_F(AlmanacWorld, MoreDataNamesEachCountrysCurrencyWithItsCode)
{
    // "Mais dados" names the currency and adds the database's code in brackets.
    const std::regex currency("Moeda: ([^\\\\]+)");
    const std::regex named("[^ ();][^();]* \\(([A-Z]{3})\\)");
    for (const std::string& code : words(statesOf1998)) {
        SCOPED_TRACE(code);
        std::string more = text(qelGet(pageOf(code), atlasrecord::moreElement));
        std::smatch match;
        ASSERT_TRUE(std::regex_search(more, match, currency)) << more;
        std::vector<std::string> codes;
        for (const std::string& part : parts(match[1].str())) {
            std::smatch name;
            EXPECT_TRUE(std::regex_match(part, name, named)) << part;
            codes.push_back(name[1].str());
        }
        EXPECT_EQ(codes, parts(text(qelGet(database[code], currencyField))));
    }
    const std::map<std::string, std::string> cases = { { "BR", "Real (BRL)" }, { "DE", "Marco alem\xE3o (DEM)" },
        { "YU", "Dinar iugoslavo (YUM)" }, { "US", "D\xF3lar norte-americano (USD)" },
        { "AD", "Peseta espanhola (ESP); Franco franc\xEAs (FRF)" }, { "MK", "Denar maced\xF4nio (MKD)" } };
    for (const auto& [code, shown] : cases)
        EXPECT_NE(text(qelGet(pageOf(code), atlasrecord::moreElement)).find("Moeda: " + shown + "\\par"),
            std::string::npos)
            << code;
}

TEST_F(AlmanacWorld, CurrenciesAreThoseOf1998)
{
    // Codes that came into use after 1998: the euro (1999) and the renamed or redenominated
    // currencies of the states of 1998.
    const std::set<std::string> later = { "EUR", "TRY", "VEF", "VES", "SSP", "RSD", "BYR", "BYN", "AZN", "BGN", "RON",
        "GHS", "MZN", "SDG", "ZMW", "MGA", "MRU", "STN", "AOA", "AFN", "TJS", "SRD", "TMT", "ZWL", "CUC", "SLE" };
    for (const auto& [code, record] : database) {
        for (const std::string& currency : parts(text(qelGet(record, currencyField))))
            EXPECT_EQ(later.count(currency), 0u) << code << ": " << currency;
    }
    const std::map<std::string, std::string> cases = { { "DE", "DEM" }, { "FR", "FRF" }, { "PT", "PTE" },
        { "SK", "SKK" }, { "TR", "TRL" }, { "VE", "VEB" }, { "YU", "YUM" }, { "GB", "GBP" }, { "AD", "ESP; FRF" },
        { "EC", "ECS" } };
    for (const auto& [code, currency] : cases)
        EXPECT_EQ(text(qelGet(database[code], currencyField)), currency) << code;
}

TEST_F(AlmanacWorld, NoNameFromAfter1998IsInTheDisksData)
{
    // In the disk's encoding (cp1252): names and capitals that came after 1998.
    const std::vector<std::string> later = { "Essuat\xEDni", "Eswatini", "Maced\xF4nia do Norte", "Sud\xE3o do Sul",
        "Naypyidaw", "Nay Pyi Taw", "Nur-Sultan", "Denali", "Ngerulmud", "Tch\xE9quia", "S\xE9rvia e Montenegro" };
    // What the search must find, so a file it cannot read does not pass unseen.
    const std::vector<std::string> present = { "Iugosl\xE1via", "Reino Unido", "Suazil\xE2ndia", "Rangum" };
    std::map<std::string, int> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(mediaFolder())) {
        std::string extension = lower(entry.path().extension().string());
        if (extension != ".dat" && extension != ".dtt" && extension != ".idx" && extension != ".etn")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& name : later)
            EXPECT_EQ(bytes.find(name), std::string::npos) << entry.path().filename().string() << " holds " << name;
        for (const std::string& name : present)
            found[name] += bytes.find(name) != std::string::npos;
    }
    for (const std::string& name : present)
        EXPECT_GT(found[name], 0) << name;

    // Parts of a state of 1998 and a territory of then, which neither the database nor the
    // atlas has as a country of its own (texts may still name them).
    const std::set<std::string> notStates = { "Montenegro", "S\xE9rvia", "Kosovo", "Sud\xE3o do Sul", "Timor-Leste",
        "Timor Leste", "Hong Kong", "Macau" };
    for (const auto& [code, record] : database)
        EXPECT_EQ(notStates.count(text(qelGet(record, nameField))), 0u) << code;
    for (const qelValue& page : pages)
        EXPECT_EQ(notStates.count(text(qelGet(page, atlasrecord::nameElement))), 0u);
    for (const char* code : { "RS", "ME", "SS", "TL", "XK", "HK", "MO" })
        EXPECT_EQ(database.count(code), 0u) << code;
}

TEST_F(AlmanacWorld, TheAtlasTheTimelineAndTheReviewSpellAsIn1998)
{
    // The spellings of the orthographic agreement Brazil took up after 1998 (tests/support/
    // LaterSpellings.h); in 1998: vôo, assembléia, Antigüidade, Pólo Sul, co-autor. The disk's
    // records of the three sections are read as their bytes (cp1252), the sources of their
    // pictures' texts (UTF-8) in cp1252.
    struct Source {
        fs::path path;
        bool utf8;
    };
    std::vector<Source> sources;
    for (const char* name : { "Atlas.DAT", "TimeLine.dat", "Retro.DAT", "Retro98.DAT", "RTTitulo.IDX", "RTTit98.IDX" })
        sources.push_back({ mediaFolder() / name, false });
    for (const char* name : { "pictures-atlas-infos.tbl", "pictures-atlas.tbl", "pictures-ltempo.tbl", "pictures-retro.tbl" })
        sources.push_back({ fs::path(QEL_CONTENT_ROOT) / "almanac" / name, true });
    for (const Source& source : sources) {
        std::ifstream in(source.path, std::ios::binary);
        ASSERT_TRUE(in) << source.path;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& word : qel::test::laterSpellingsIn(source.utf8 ? qelFromUtf8(bytes) : bytes))
            ADD_FAILURE() << source.path.filename().string() << " spells \"" << word << "\"";
    }
}

TEST_F(AlmanacWorld, EveryPopulationTheAtlasShowsSaysItsYearAndItsSource)
{
    // Each country's population is the estimate for 1998: the World Bank's, labelled with the
    // year alone, or one kept from 1998 itself, labelled with its source or as approximate.
    const std::regex population("Popula\xE7\xE3o: ([0-9.]+) \\(([0-9]{4})(, ([^)]*))?\\)");
    const std::set<std::string> sources = { "", "IBGE", "aproximada" };
    int countries = 0;
    for (const qelValue& page : pages) {
        std::string body = text(qelGet(page, atlasrecord::textElement));
        if (body.find("Popula\xE7\xE3o") == std::string::npos)
            continue;
        std::string name = text(qelGet(page, atlasrecord::nameElement));
        std::smatch match;
        ASSERT_TRUE(std::regex_search(body, match, population)) << name;
        EXPECT_EQ(match[2].str(), "1998") << name;
        EXPECT_EQ(sources.count(match[4].str()), 1u) << name << ": " << match[0].str();
        ++countries;
    }
    // The regional maps of two countries repeat none of their figures.
    EXPECT_EQ(countries, int(words(statesOf1998).size()));
}

TEST_F(AlmanacWorld, BrazilsPopulationIsOneFigureOf1998ThatItsStatesOf1996LeadUpTo)
{
    // The statistics institute's estimate for 1998 (161,790,311), on the atlas's page as in the
    // database; the states are its count of 1996 (157.1 million), which two years of growth of
    // under 1.5% a year must lead to.
    constexpr int32_t populationField = 4;
    const double brazil = qelFloatValue(qelGet(database["BR"], populationField));
    EXPECT_NEAR(brazil, 161.8e6, 0.1e6);
    EXPECT_NE(text(qelGet(pageOf("BR"), atlasrecord::textElement)).find("Popula\xE7\xE3o: 161.790.311 (1998, IBGE)"),
        std::string::npos);

    qelValue states = qelOpenArchive(qelValue((mediaFolder() / "DBEstado.dat").string().c_str()), 0);
    ASSERT_EQ(qelCount(states), 27);
    double summed = 0;
    for (int32_t r = 0; r < qelCount(states); ++r)
        summed += qelFloatValue(qelGet(qelGet(states, r), populationField));
    EXPECT_LT(summed, brazil);
    EXPECT_GT(summed, brazil / (1.015 * 1.015));
    EXPECT_NEAR(summed, 157.07e6, 0.05e6);
}

TEST_F(AlmanacWorld, EachNeighbourhoodIsOneRegionOfItsOwn)
{
    // A region search finds a neighbourhood whole: the countries of each group share one
    // region, which no country outside the group holds.
    constexpr int32_t regionField = 8;
    const std::vector<std::vector<std::string>> neighbourhoods = {
        { "CA", "US", "MX" },                                // North America, as the atlas's pages draw it
        { "BZ", "CR", "SV", "GT", "HN", "NI", "PA" },        // the isthmus
        { "GE", "AM", "AZ" },                                // the Caucasus
    };
    std::map<std::string, std::string> regionOf;
    for (const auto& [code, record] : database)
        regionOf[code] = text(qelGet(record, regionField));
    for (const std::vector<std::string>& group : neighbourhoods) {
        const std::string& region = regionOf[group.front()];
        SCOPED_TRACE(region);
        for (const std::string& code : group)
            EXPECT_EQ(regionOf[code], region) << code;
        for (const auto& [code, held] : regionOf) {
            if (std::find(group.begin(), group.end(), code) == group.end()) {
                EXPECT_NE(held, region) << code;
            }
        }
    }
    // Neighbourhoods inside a larger region: South Asia is one (Sri Lanka with India), Iran is
    // in the Middle East with Iraq.
    for (const auto& [code, with] : std::map<std::string, std::string> { { "LK", "IN" }, { "BD", "IN" }, { "PK", "IN" },
             { "IR", "IQ" }, { "SA", "IQ" } })
        EXPECT_EQ(regionOf[code], regionOf[with]) << code << " apart from " << with;
    // No region is a single country's: one alone is a neighbourhood split.
    std::map<std::string, int> sizes;
    for (const auto& [code, region] : regionOf)
        ++sizes[region];
    for (const auto& [region, size] : sizes)
        EXPECT_GT(size, 1) << region;
}

TEST_F(AlmanacWorld, TheVaticanHasItsAreaAndNoCoast)
{
    constexpr int32_t landlockedField = 13;
    // The database keeps a real in single precision.
    EXPECT_NEAR(qelFloatValue(qelGet(database["VA"], areaField)), 0.44, 1e-6);
    EXPECT_EQ(text(qelGet(database["VA"], landlockedField)), "Sim");
    EXPECT_NE(text(qelGet(pageOf("VA"), atlasrecord::textElement)).find("\xC1rea: 0,44 km\xB2"), std::string::npos);
}

TEST_F(AlmanacWorld, EveryStateOf1998HasItsCapitalCurrencyDomainAndCallingCode)
{
    // Every state of 1998 had them all (Micronesia's domain, .fm, since 1995): none is "n.d.".
    for (const auto& [code, record] : database) {
        for (int32_t field : { capitalField, currencyField, domainField, callingCodeField }) {
            std::string value = text(qelGet(record, field));
            EXPECT_TRUE(!value.empty() && value != "n.d.") << code << ": field " << field;
        }
    }
    EXPECT_EQ(text(qelGet(database["FM"], domainField)), ".fm");
    EXPECT_NE(text(qelGet(pageOf("FM"), atlasrecord::moreElement)).find("Dom\xEDnio na Internet: .fm\\par"),
        std::string::npos);
}

// A text folded for comparing spellings: accents dropped, in lower case (cp1252).
std::string folded(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += char(qelLowerCaseMap[qelFoldMap[static_cast<unsigned char>(c)]]);
    return out;
}

// The letters to insert, drop or change to make one text the other.
size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

TEST_F(AlmanacWorld, ACountrysPageSpellsItsNameOneWay)
{
    // A name a country's page gives after "de", "do", "da", "das" or "dos" (its currency's, its
    // capital's: "Dólar de Singapura", "Cidade do Panamá") that is the country's own is written
    // as the page names the country, or is the start of that name ("Dirham dos Emirados"). A name
    // is taken for the country's when, folded, it begins the country's name or is within a quarter
    // of its letters of it; other names ("Dólar do Caribe Oriental", "Região: América do Sul")
    // are not the country's.
    const std::regex named(" (de|do|da|das|dos) ([^ a-z;(){}\\\\][^;(){}\\\\]*?)(?= \\(|[;}\\\\]|$)");
    for (const std::string& code : words(statesOf1998)) {
        qelValue page = pageOf(code);
        ASSERT_FALSE(page.isNil()) << code;
        std::string country = text(qelGet(page, atlasrecord::nameElement));
        std::string body = text(qelGet(page, atlasrecord::textElement)) + "\\par " + text(qelGet(page, atlasrecord::moreElement));
        for (std::sregex_iterator at(body.begin(), body.end(), named), end; at != end; ++at) {
            std::string name = (*at)[2].str();
            bool begins = folded(country).rfind(folded(name), 0) == 0;
            if (!begins && editDistance(folded(name), folded(country)) > std::max<size_t>(1, country.size() / 4))
                continue;
            EXPECT_TRUE(name == country || country.rfind(name + " ", 0) == 0) << country << " is spelled \"" << name << "\"";
        }
    }
}

TEST_F(AlmanacWorld, AContinentsAreaIsItsCountriesAreasSummed)
{
    // The area a continent's page gives (pictures-atlas-infos.tbl, drawn on the page: "cerca de
    // 21,3 milhões de km²") is the sum of the areas of its countries in the database, with the
    // territories the page counts beside them, to within one unit of its last figure: the page
    // rounds, as its "cerca de" says. The database puts Central America and the Caribbean in North
    // America, and the atlas gives the region a page of its own too. Europe's and Asia's pages
    // each count a part of Russia's land, and Antarctica has no countries: they are not summed.
    const std::set<std::string> centralAmerica = { "Am\xE9rica Central", "Caribe" };
    struct Continent {
        const char* picture;
        const char* continent;
        std::set<std::string> regions;
        double territories;
    };
    const Continent continents[] = {
        { "mmamnor.bmp", "Am\xE9rica do Norte", {}, 0 },    // without Greenland, as it says
        { "mmamcen.bmp", "Am\xE9rica do Norte", centralAmerica, 0 },
        { "mmamsul.bmp", "Am\xE9rica do Sul", {}, 83534 },         // and French Guiana
        { "mmafric.bmp", "\xC1" "frica", {}, 266000 },              // and Western Sahara
        { "mmocean.bmp", "Oceania", {}, 0 },
    };
    const std::regex area("\xC1rea: cerca de ([0-9]+)(,([0-9]+))? (milh\xF5" "es|mil)( de)? km\xB2");
    for (const Continent& c : continents) {
        SCOPED_TRACE(c.picture);
        const double summed = c.territories + areaOf(c.continent, c.regions);
        const std::string texts = continentPageTexts(c.picture);
        std::smatch figure;
        ASSERT_TRUE(std::regex_search(texts, figure, area)) << texts;
        // "21,3 milhões": 21.3 million, to a tenth of a million; "750 mil": 750 thousand, to ten
        // thousand (a round figure's trailing noughts say nothing).
        const double scale = figure[4].str() == "mil" ? 1e3 : 1e6;
        const std::string whole = figure[1].str(), decimals = figure[3].str();
        double unit = scale;
        if (!decimals.empty()) {
            unit /= std::pow(10.0, double(decimals.size()));
        } else {
            for (size_t i = whole.size(); i > 1 && whole[i - 1] == '0'; --i)
                unit *= 10;
        }
        const double given = (std::stod(whole) + (decimals.empty() ? 0.0 : std::stod("0." + decimals))) * scale;
        EXPECT_NEAR(given, summed, unit) << figure[0].str();
    }
}

TEST_F(AlmanacWorld, AContinentsPageCountsTheCountriesTheDatabasePutsInIt)
{
    // "Países: 23, ..." on a continent's page is the number of countries whose "Continente" in the
    // database is that continent; the page of Central America and the Caribbean, a part of North
    // America, counts the countries of those two regions; Antarctica has none.
    struct Page {
        const char* picture;
        const char* continent;
        std::set<std::string> regions;
    };
    const Page continentPages[] = {
        { "mmafric.bmp", "\xC1" "frica", {} },
        { "mmeurop.bmp", "Europa", {} },
        { "mmasia.bmp", "\xC1" "sia", {} },
        { "mmamnor.bmp", "Am\xE9rica do Norte", {} },
        { "mmamcen.bmp", "Am\xE9rica do Norte", { "Am\xE9rica Central", "Caribe" } },
        { "mmamsul.bmp", "Am\xE9rica do Sul", {} },
        { "mmocean.bmp", "Oceania", {} },
        { "mmantar.bmp", "Ant\xE1rtida", {} },
    };
    const std::regex count("Pa\xEDses: ([0-9]+|nenhum)");
    for (const Page& page : continentPages) {
        SCOPED_TRACE(page.picture);
        int counted = 0;
        for (const auto& [code, record] : database) {
            counted += text(qelGet(record, continentField)) == page.continent
                && (page.regions.empty() || page.regions.count(text(qelGet(record, regionField))));
        }
        const std::string texts = continentPageTexts(page.picture);
        std::smatch given;
        ASSERT_TRUE(std::regex_search(texts, given, count)) << texts;
        EXPECT_EQ(given[1].str() == "nenhum" ? 0 : std::stoi(given[1].str()), counted) << given[0].str();
    }
}

TEST_F(AlmanacWorld, AContinentsPageGivesItsLargestCountrysShareAsTheAreasHaveIt)
{
    // "quase a metade", "mais de nove décimos": the share of the continent's area (its countries'
    // areas summed, with the territories its page counts) that its largest country has lies below
    // ("quase") or above ("mais de") the fraction said.
    struct Share {
        const char* picture;
        const char* continent;
        const char* country;
        double territories;
    };
    const Share shares[] = {
        { "mmamsul.bmp", "Am\xE9rica do Sul", "BR", 83534 },
        { "mmocean.bmp", "Oceania", "AU", 0 },
    };
    const std::map<std::string, double> fractions = { { "a metade", 0.5 }, { "nove d\xE9" "cimos", 0.9 } };
    const std::regex said("(quase|mais de) (a metade|nove d\xE9" "cimos)");
    for (const Share& s : shares) {
        SCOPED_TRACE(s.picture);
        const std::string texts = continentPageTexts(s.picture);
        std::smatch phrase;
        ASSERT_TRUE(std::regex_search(texts, phrase, said)) << texts;
        const double share = qelFloatValue(qelGet(database.at(s.country), areaField)) / (areaOf(s.continent) + s.territories);
        const double fraction = fractions.at(phrase[2].str());
        if (phrase[1].str() == "quase")
            EXPECT_LT(share, fraction) << phrase[0].str();
        else
            EXPECT_GT(share, fraction) << phrase[0].str();
    }
}

} // namespace

} // namespace almanacWorldTest
