// The almanac's content data as the build derived it from content/almanac/data: every index
// agrees with the archives it points into, the category lists hold every record of their
// category, the pictures the entries name are media records with a picture, and every link of
// an entry's text or a media item's related entries leads to something on the disk.

#include "ErrorRecorder.h"

#include "app/atlas/records/AtlasRecords.h"
#include "app/personal/records/AgendaYearContent.h"
#include "app/reference/records/SearchFold.h"
#include "app/reference/records/SearchIds.h"
#include "app/shell/records/MediaRecords.h"
#include "app/shell/Registrations.h"
#include "framework/display/DisplayMakers.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Collation.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/StringObject.h"
#include "platform/gfx/Dib.h"
#include "recdb/index/IndexObject.h"
#include "tests/support/DiskPicture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string mediaPath(const char* file)
{
    return (fs::path(QEL_DISK_ROOT) / "disk" / "Media" / file).string();
}

class AlmanacData : public ::testing::Test {
protected:
    void SetUp() override
    {
        qelInstallDisplayMakers();
        for (const char* name : { "Verbetes.DAT", "Midias.DAT", "Atlas.DAT", "IDCatLst.DTT", "IDMidLst.DTT", "ATCatLst.DTT",
                 "DBCurio.dat", "CVSbCatL.dtt", "KeyWord.dat", "TimeLine.dat", "Retro.DAT", "Retro98.DAT", "Jogo.DAT" })
            archives[name] = qelOpenArchive(qelValue(mediaPath(name).c_str()), 0);
    }

    // One index for one look-up: the index layer opens each file for exclusive use.
    qelValue lookUp(const char* file, const qelValue& key)
    {
        qelValue index = qelOpenIndex(qelValue(mediaPath(file).c_str()), 0, 0);
        EXPECT_EQ(index.type(), QEL_INDEX_TYPE) << file;
        return index.type() == QEL_INDEX_TYPE ? qelGet(index, key) : qelNil;
    }

    qelValue record(const char* archive, int32_t n) { return qelGet(archives[archive], n); }
    int32_t count(const char* archive) { return qelCount(archives[archive]); }

    static bool holds(const qelValue& list, int32_t n)
    {
        for (int32_t i = 0; i < qelCount(list); ++i) {
            if (qelIntValue(qelGet(list, i)) == n)
                return true;
        }
        return false;
    }

    ErrorRecorder errors;
    std::map<std::string, qelValue> archives;
};

// The links of a text in rich text: each "!\{type:target\}" after hot text, as type and target.
std::vector<std::pair<std::string, std::string>> linksOf(const qelValue& text)
{
    std::vector<std::pair<std::string, std::string>> links;
    if (!text.isString())
        return links;
    std::string rtf = qelCString(text);
    for (size_t at = rtf.find("!\\{"); at != std::string::npos; at = rtf.find("!\\{", at + 3)) {
        size_t end = rtf.find("\\}", at + 3);
        if (end == std::string::npos)
            break;
        std::string context = rtf.substr(at + 3, end - at - 3);
        size_t colon = context.find(':');
        links.emplace_back(context.substr(0, colon), colon == std::string::npos ? "" : context.substr(colon + 1));
    }
    return links;
}

bool pageOnDisk(const std::string& page)
{
    std::string wanted = page + ".etn";
    for (const auto& entry : fs::directory_iterator(fs::path(QEL_DISK_ROOT) / "disk" / "Media")) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name == wanted)
            return true;
    }
    return false;
}

// The screen of a page of the disk as its resource holds it (nil when there is none).
qelValue pageScreen(const std::string& page)
{
    for (const auto& entry : fs::directory_iterator(fs::path(QEL_DISK_ROOT) / "disk" / "Media")) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name == page + ".etn") {
            qelValue stream = qelOpenFileStream(qelValue(entry.path().string().c_str()), 1, 1);
            return stream.isNil() ? qelNil : qelDecode(stream);
        }
    }
    return qelNil;
}

// A page a link may lead to: on the disk and authored, not the placeholder a registered name
// without its screen gets.
bool authoredPage(const std::string& page)
{
    qelValue screen = pageScreen(page);
    return qelTableOf(screen) && qelTableOf(screen)->get("Placeholder").isNil();
}

// A page's picture is the whole screen under its controls: where the menu bar's icons lie (the
// title band from x 336) and the three buttons (the foot band from x 246) it holds nothing but
// the band, so that no title or note runs under them.
bool pictureLeavesTheControlsClear(const std::string& path)
{
    std::optional<platform::gfx::Dib> picture = qel::test::readBmpFile(path);
    if (!picture || picture->width() != 640 || picture->height() != 480)
        return false;
    const platform::gfx::Dib& dib = *picture;
    struct Band {
        int x, y0, y1;
    };
    for (Band band : { Band { 336, 0, 56 }, Band { 246, 412, 480 } }) {
        for (int y = band.y0; y < band.y1; ++y)
            for (int x = band.x; x < 640; ++x)
                if (dib.pixel(x, y) != dib.pixel(band.x, band.y0))
                    return false;
    }
    return true;
}

TEST_F(AlmanacData, ArchivesOpenWithRecords)
{
    for (const auto& [name, archive] : archives) {
        EXPECT_EQ(archive.type(), QEL_ARCHIVE_TYPE) << name;
        EXPECT_GT(qelCount(archive), 0) << name;
    }
    // The media category list has an item for "all" and one per media kind 0 to 10.
    EXPECT_EQ(count("IDMidLst.DTT"), 12);
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacData, EntryIndexesAgreeWithTheEntryRecords)
{
    qelValue all = record("IDCatLst.DTT", 0);
    EXPECT_EQ(qelCount(all), count("Verbetes.DAT"));
    std::set<int32_t> ids;
    for (int32_t r = 0; r < count("Verbetes.DAT"); ++r) {
        qelValue entry = record("Verbetes.DAT", r);
        int32_t listId = qelIntValue(qelGet(entry, 0));
        std::string name = qelCString(qelGet(entry, 2));
        SCOPED_TRACE(name);
        EXPECT_TRUE(ids.insert(listId).second);
        EXPECT_EQ(qelIntValue(lookUp("VDBLstID.IDX", listId)), r);
        // An integer key and its decimal digits are one key.
        EXPECT_EQ(qelIntValue(lookUp("VDBLstID.IDX", std::to_string(listId).c_str())), r);
        EXPECT_EQ(lookUp("VDBNList.IDX", listId), qelValue(name.c_str()));
        EXPECT_EQ(qelIntValue(lookUp("VDBIDLst.IDX", qelLowerCase(qelValue(name.c_str())))), listId);
        // The search's lists name the entry as its index does ("Amazonas (estado)", whose
        // heading is "Amazonas, estado").
        EXPECT_EQ(lookUp("GNRNList.IDX", (64 << 16) | listId), qelValue(("Verbetes: " + name).c_str()));
        EXPECT_TRUE(holds(all, listId));
        EXPECT_TRUE(holds(record("IDCatLst.DTT", qelIntValue(qelGet(entry, 3))), listId));

        // Every picture the text shows is a media record whose content is a picture.
        qelValue pictures = qelGet(entry, 8);
        for (int32_t k = 0; pictures.type() == QEL_LIST_TYPE && k < qelCount(pictures); ++k) {
            int32_t m = qelIntValue(lookUp("MDBNList.IDX", qelGet(pictures, k)));
            ASSERT_GE(m, 0) << qelCString(qelGet(pictures, k));
            EXPECT_EQ(qelGet(record("Midias.DAT", m), 7).type(), QEL_IMAGE_TYPE);
        }
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacData, EveryLinkLeadsToAnEntryAMediaItemOrAPage)
{
    // An entry link names the entry page and the entry's name, which the page finds lower-cased
    // in the entries' id list; a media link names the item, found lower-cased in the media id
    // list; an infographic link names a page of the disk.
    auto follow = [&](const std::string& type, const std::string& target) {
        SCOPED_TRACE(type + ":" + target);
        qelValue lowered = qelLowerCase(qelValue(target.c_str()));
        if (type == "jump" || type == "verbete") {
            ASSERT_EQ(target.rfind("VerbeteForm;", 0), 0u);
            EXPECT_GE(qelIntValue(lookUp("VDBIDLst.IDX", qelLowerCase(qelValue(target.substr(12).c_str())))), 1);
        } else if (type == "info") {
            EXPECT_TRUE(authoredPage(qelCString(lowered)));
        } else if (type != "audio") {
            static const std::set<std::string> mediaTypes { "anim", "bandeira", "crono", "foto", "livro", "tabela",
                "video" };
            EXPECT_TRUE(mediaTypes.count(type));
            EXPECT_GE(qelIntValue(lookUp("MDBIDLst.IDX", lowered)), 1);
        }
    };
    for (int32_t r = 0; r < count("Verbetes.DAT"); ++r) {
        qelValue entry = record("Verbetes.DAT", r);
        SCOPED_TRACE(qelCString(qelGet(entry, 2)));
        int32_t toEntries = 0;
        for (const auto& [type, target] : linksOf(qelGet(entry, 4))) {
            follow(type, target);
            toEntries += type == "jump";
        }
        // No entry is a dead end.
        EXPECT_GT(toEntries, 0);
        for (const auto& [type, target] : linksOf(qelGet(entry, 5)))
            follow(type, target);
    }
    // The "see also" line links the entries it names: the entry "Brasil" names the river
    // Amazonas by its heading.
    qelValue brasil = record("Verbetes.DAT", qelIntValue(lookUp("VDBLstID.IDX", lookUp("VDBIDLst.IDX", qelValue("brasil")))));
    EXPECT_EQ(std::string(qelCString(qelGet(brasil, 5))),
        "{\\uldb Amazonas, rio}!\\{jump:VerbeteForm;amazonas\\}; {\\uldb Bras\xEDlia}!\\{jump:VerbeteForm;bras\xEDlia\\}");
    for (int32_t r = 0; r < count("Midias.DAT"); ++r) {
        qelValue media = record("Midias.DAT", r);
        SCOPED_TRACE(qelCString(qelGet(media, 1)));
        for (const auto& [type, target] : linksOf(qelGet(media, 10)))
            follow(type, target);
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacData, OnlyEntriesThatSpeakOfTheSeatOfGovernmentLinkTheCapitalsChronology)
{
    // The chronology of the capitals is a "see also" of the entries whose text tells where the
    // capital or the seat of the monarchy was; in an entry on another event it reads as a line
    // put there by mistake.
    int32_t linking = 0;
    for (int32_t r = 0; r < count("Verbetes.DAT"); ++r) {
        qelValue entry = record("Verbetes.DAT", r);
        std::string text = qelCString(qelLowerCase(qelGet(entry, 4)));
        size_t link = text.find("{\\uldb cronologia das capitais}");
        if (link == std::string::npos)
            continue;
        ++linking;
        // Only what the entry says before the link counts: the link's own words name the capitals.
        std::string said = text.substr(0, link);
        EXPECT_TRUE(said.find("capital") != std::string::npos || said.find("sede") != std::string::npos)
            << qelCString(qelGet(entry, 2));
    }
    EXPECT_GE(linking, 1);
}

TEST_F(AlmanacData, CuriositiesAgreeWithTheirCategoriesTitlesAndLinks)
{
    // Record n: [n, layout kind, category, title, text]; item c of the category lists holds the
    // records of category c; the title index gives category * 65536 + n, the search's names
    // "Curiosidades: " and the title under 4 << 16 | n.
    int32_t records = count("DBCurio.dat");
    EXPECT_GE(records, 50);
    ASSERT_EQ(count("CVSbCatL.dtt"), 10);
    std::set<int32_t> kinds;
    int32_t listed = 0;
    for (int32_t c = 0; c < 10; ++c) {
        qelValue list = record("CVSbCatL.dtt", c);
        EXPECT_GT(qelCount(list), 0) << "category " << c;
        listed += qelCount(list);
        for (int32_t i = 0; i < qelCount(list); ++i) {
            int32_t n = qelIntValue(qelGet(list, i));
            qelValue curiosity = record("DBCurio.dat", n);
            SCOPED_TRACE(qelCString(qelGet(curiosity, 3)));
            EXPECT_EQ(qelIntValue(qelGet(curiosity, 0)), n);
            EXPECT_EQ(qelIntValue(qelGet(curiosity, 2)), c);
            kinds.insert(qelIntValue(qelGet(curiosity, 1)));
            EXPECT_EQ(qelIntValue(lookUp("CDBIDLST.IDX", qelGet(curiosity, 3))), c * 65536 + n);
            EXPECT_EQ(qelCString(lookUp("GNRNList.IDX", qelValue((4 << 16) | n))),
                "Curiosidades: " + std::string(qelCString(qelGet(curiosity, 3))));
            for (const auto& [type, target] : linksOf(qelGet(curiosity, 4))) {
                SCOPED_TRACE(type + ":" + target);
                if (type == "info") {
                    EXPECT_TRUE(authoredPage(target));
                } else {
                    ASSERT_EQ(target.rfind("VerbeteForm;", 0), 0u);
                    EXPECT_GE(qelIntValue(lookUp("VDBIDLst.IDX", qelValue(target.substr(12).c_str()))), 1);
                }
            }
        }
    }
    EXPECT_EQ(listed, records);
    EXPECT_EQ(kinds, (std::set<int32_t> { 1, 2 }));
    // The infographics of the media library open pages of the disk.
    for (int32_t r = 0; r < count("Midias.DAT"); ++r) {
        qelValue media = record("Midias.DAT", r);
        if (qelIntValue(qelGet(media, 3)) == 6) {
            EXPECT_TRUE(pageOnDisk(qelCString(qelLowerCase(qelGet(media, 5))))) << qelCString(qelGet(media, 1));
        }
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacData, TablesThatUseTabsSetTheirTabStops)
{
    // A tab without a tab stop goes to the next default stop, so the columns of rows of other
    // widths do not line up: a table's text and heading set their stops ("\\tx").
    int32_t tables = 0;
    for (int32_t r = 0; r < count("Midias.DAT"); ++r) {
        qelValue media = record("Midias.DAT", r);
        if (qelIntValue(qelGet(media, 3)) != 9)
            continue;
        ++tables;
        for (int32_t element : { 7, 9 }) {
            qelValue text = qelGet(media, element);
            std::string rtf = text.isString() ? qelCString(text) : "";
            if (rtf.find("\\tab") != std::string::npos) {
                EXPECT_NE(rtf.find("\\tx"), std::string::npos) << qelCString(qelGet(media, 1)) << ": " << rtf;
            }
        }
    }
    EXPECT_GT(tables, 2);
}

TEST_F(AlmanacData, MediaIndexesAgreeWithTheMediaRecords)
{
    for (int32_t r = 0; r < count("Midias.DAT"); ++r) {
        qelValue media = record("Midias.DAT", r);
        int32_t id = qelIntValue(qelGet(media, 0));
        int32_t kind = qelIntValue(qelGet(media, 3));
        qelValue name = qelGet(media, 1);
        SCOPED_TRACE(qelCString(name));
        EXPECT_EQ(qelIntValue(lookUp("MDBLstID.IDX", id)), r);
        EXPECT_EQ(lookUp("MDBName.IDX", id), name);
        // The media screen finds a "foto:" link's lower-cased name through the id lists.
        EXPECT_EQ(qelIntValue(lookUp("MDBIDLst.IDX", qelLowerCase(name))), id);
        EXPECT_TRUE(holds(record("IDMidLst.DTT", kind + 1), id));
        EXPECT_TRUE(holds(record("IDMidLst.DTT", 0), id));
        if (kind == 2 || kind == 4 || kind == 8) {
            EXPECT_EQ(qelGet(media, 7).type(), QEL_IMAGE_TYPE);
        }
        // The atlas shows a flag's item 6.
        if (kind == 2) {
            EXPECT_EQ(qelGet(media, 6).type(), QEL_IMAGE_TYPE);
        }
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacData, AtlasIndexesAgreeWithTheAtlasRecords)
{
    for (int32_t id = 0; id < count("Atlas.DAT"); ++id) {
        qelValue place = record("Atlas.DAT", id);
        qelValue name = qelGet(place, 1);
        SCOPED_TRACE(qelCString(name));
        EXPECT_EQ(qelIntValue(qelGet(place, 0)), id);
        EXPECT_EQ(qelIntValue(lookUp("ATIDList.IDX", qelLowerCase(name))), id);
        EXPECT_EQ(lookUp("ATNamLst.IDX", id), name);
        EXPECT_TRUE(holds(record("ATCatLst.DTT", qelIntValue(qelGet(place, 2))), id));
        EXPECT_GE(qelIntValue(lookUp("MDBNList.IDX", qelGet(place, 4))), 0) << "map";
        qelValue flag = qelGet(place, 3);
        if (!(flag == "noflag")) {
            EXPECT_GE(qelIntValue(lookUp("MDBNList.IDX", flag)), 0) << "flag";
        }
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The atlas's index and its categories list the maps in a reader's order, by the names they
// show: the world and the continents first, then every map by name, "Federação Russa" among the
// F's however the country database names it.
TEST_F(AlmanacData, TheAtlasListsItsMapsByName)
{
    auto nameOf = [&](const qelValue& id) { return std::string(qelCString(qelGet(record("Atlas.DAT", qelIntValue(id)), 1))); };
    for (int32_t list = 0; list < count("ATCatLst.DTT"); ++list) {
        qelValue ids = record("ATCatLst.DTT", list);
        SCOPED_TRACE(list);
        // Item 0 and category 1 begin with the world's and the continents' maps, in their order.
        int32_t from = list <= 1 ? 7 : 0;
        if (list <= 1) {
            EXPECT_EQ(nameOf(qelGet(ids, 0)), "Mundo");
        }
        for (int32_t i = from + 1; i < qelCount(ids); ++i)
            EXPECT_LT(qelCollateForReading(nameOf(qelGet(ids, i - 1)).c_str(), nameOf(qelGet(ids, i)).c_str()), 0)
                << nameOf(qelGet(ids, i - 1)) << " before " << nameOf(qelGet(ids, i));
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(AlmanacData, EveryInfographicIsAnAuthoredPageFoundByItsTitleAndLinkedFromItsEntries)
{
    for (int32_t r = 0; r < count("Midias.DAT"); ++r) {
        qelValue media = record("Midias.DAT", r);
        if (qelIntValue(qelGet(media, 3)) != 6)
            continue;
        std::string title = qelCString(qelGet(media, 1));
        std::string page = qelCString(qelLowerCase(qelGet(media, 5)));
        SCOPED_TRACE(title);
        // Its own picture under the menu bar, clear of the controls, not a placeholder.
        ASSERT_TRUE(authoredPage(page)) << page;
        qelValue screen = pageScreen(page);
        qelValue picture = qelTableOf(screen)->get("Background Image");
        ASSERT_TRUE(picture.isString());
        EXPECT_TRUE(pictureLeavesTheControlsClear(mediaPath(qelCString(picture)))) << qelCString(picture);
        // Every word of its title the search keeps finds it.
        int32_t packed = searchid::packedId(searchid::mediaSection, qelIntValue(qelGet(media, 0)));
        std::string word;
        for (char c : title + " ") {
            if (c != ' ') {
                word += c;
                continue;
            }
            if (word.size() > 2) {
                qelValue item = lookUp("KeyWord.idx", qelValue(searchFold(word).c_str()));
                ASSERT_EQ(item.type(), QEL_INT_TYPE) << word;
                EXPECT_TRUE(holds(record("KeyWord.dat", qelIntValue(item)), packed)) << word;
            }
            word.clear();
        }
        // Each related entry leads back to the page from its text.
        for (const auto& [type, target] : linksOf(qelGet(media, 10))) {
            SCOPED_TRACE(target);
            ASSERT_EQ(type, "jump");
            qelValue id = lookUp("VDBIDLst.IDX", qelLowerCase(qelValue(target.substr(12).c_str())));
            qelValue entry = record("Verbetes.DAT", qelIntValue(lookUp("VDBLstID.IDX", id)));
            bool linked = false;
            for (const auto& [entryType, entryTarget] : linksOf(qelGet(entry, 4)))
                linked |= entryType == "info" && qelCString(qelLowerCase(qelValue(entryTarget.c_str()))) == page;
            EXPECT_TRUE(linked) << "the entry has no link to " << page;
        }
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

} // namespace

TEST_F(AlmanacData, EveryCountryOfTheAtlasShowsItsFlagAndTheLibraryListsIt)
{
    // Category 1 holds the world and the continents, which have no flag; the others hold the
    // countries, each followed by its regional maps (which show the country's flag again), and
    // the maps of a continent's regions (Central America), which are no country's: no flag, no
    // capital and no further data.
    std::set<std::string> flagFiles;
    for (int32_t id = 0; id < count("Atlas.DAT"); ++id) {
        qelValue place = record("Atlas.DAT", id);
        std::string name = qelCString(qelGet(place, 1));
        SCOPED_TRACE(name);
        std::string flag = qelCString(qelGet(place, 3));
        if (qelIntValue(qelGet(place, 2)) == 1) {
            EXPECT_EQ(flag, "noflag");
            continue;
        }
        if (flag == "noflag") {
            EXPECT_EQ(std::string(qelCString(qelGet(place, atlasrecord::textElement))).find("Capital:"), std::string::npos) << "a country without its flag";
            EXPECT_STREQ(qelCString(qelGet(place, atlasrecord::moreElement)), "");
            continue;
        }
        if (!flagFiles.insert(flag).second)
            continue;
        EXPECT_TRUE(fs::exists(mediaPath(flag.c_str()))) << flag;
        int32_t media = qelIntValue(lookUp("MDBNList.IDX", qelValue(flag.c_str())));
        ASSERT_GE(media, 0) << flag;
        qelValue item = record("Midias.DAT", media);
        EXPECT_EQ(qelIntValue(qelGet(item, mediarecord::kindElement)), mediarecord::flagKind) << flag;
        EXPECT_TRUE(holds(record("IDMidLst.DTT", mediarecord::kindItem(mediarecord::flagKind)),
            qelIntValue(qelGet(item, mediarecord::idElement))))
            << "listed under Bandeiras";
        // "<country>, bandeira", or "Bandeira do Brasil" and "Bandeira do Japão" of the entries.
        std::string itemName = qelCString(qelGet(item, mediarecord::nameElement));
        EXPECT_NE(itemName.find(name), std::string::npos) << itemName;
        EXPECT_EQ(qelGet(item, mediarecord::thumbnailElement).type(), QEL_IMAGE_TYPE) << "the flag the atlas shows";
    }
    EXPECT_GT(flagFiles.size(), 180u) << "the countries of 1998";
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// The README's account of the sample disk counts what the disk holds: each number it gives is
// the disk's, so that a change of the content that the README does not follow shows here.
TEST_F(AlmanacData, TheReadmeCountsWhatTheDiskHolds)
{
    std::ifstream in(fs::path(QEL_CONTENT_ROOT).parent_path() / "README.md", std::ios::binary);
    const std::string readme { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    ASSERT_FALSE(readme.empty());
    auto ofKind = [&](int32_t kind) { return qelCount(record("IDMidLst.DTT", mediarecord::kindItem(kind))); };
    // A country is an atlas map outside the world and the continents (category 1) with a flag
    // of its own (a regional map shows its country's flag again; a continent's region has none).
    std::set<std::string> flags;
    for (int32_t id = 0; id < count("Atlas.DAT"); ++id) {
        qelValue place = record("Atlas.DAT", id);
        if (qelIntValue(qelGet(place, 2)) != 1 && std::string(qelCString(qelGet(place, 3))) != "noflag")
            flags.insert(qelCString(qelGet(place, 3)));
    }
    // The quiz's scenes are those of its content that hold questions (the start, the rules, the
    // final and the end hold none), and the game's first screen counts them in words too.
    auto sourceText = [](const char* file) {
        std::ifstream source(fs::path(QEL_CONTENT_ROOT) / "almanac" / file, std::ios::binary);
        return std::string { std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>() };
    };
    const std::string quiz = sourceText("jogo/jogo.tbl");
    int32_t scenes = 0;
    for (size_t at = quiz.find("(\"Perguntas\""); at != std::string::npos; at = quiz.find("(\"Perguntas\"", at + 1))
        ++scenes;
    ASSERT_GT(scenes, 20) << "jogo.tbl's scenes with questions";
    ASSERT_LT(scenes, 40);
    const char* const units[] = { "", "um", "dois", "tr\xC3\xAAs", "quatro", "cinco", "seis", "sete", "oito", "nove" };
    const std::string inWords = std::string(scenes < 30 ? "Vinte" : "Trinta") + (scenes % 10 ? " e " : "")
        + units[scenes % 10] + " telas de perguntas";
    EXPECT_NE(sourceText("pictures-jogo.tbl").find(inWords), std::string::npos)
        << "the game's first screen does not say \"" << inWords << "\"";
    struct Said {
        int32_t count;
        const char* words;
    };
    for (const Said& said : { Said { count("Verbetes.DAT"), " entries" }, Said { ofKind(mediarecord::photoKind), " photographs" },
             Said { ofKind(mediarecord::mapKind), " maps" }, Said { ofKind(mediarecord::flagKind), " flags" },
             Said { ofKind(mediarecord::videoKind), " videos" }, Said { ofKind(mediarecord::animationKind), " animations" },
             Said { ofKind(mediarecord::soundKind), " sounds" }, Said { ofKind(mediarecord::chronologyKind), " chronologies" },
             Said { ofKind(mediarecord::tableKind), " tables" }, Said { ofKind(mediarecord::bookKind), " books" },
             Said { ofKind(mediarecord::infographicKind), " infographics" }, Said { int32_t(flags.size()), " countries" },
             Said { count("TimeLine.dat"), " events" }, Said { count("Retro.DAT"), " articles on the year 1997" },
             Said { count("Retro98.DAT"), " on 1998" }, Said { count("DBCurio.dat"), " curiosities" },
             Said { count("CVSbCatL.dtt"), " subjects" }, Said { count("Jogo.DAT"), " questions" },
             Said { scenes, " scenes" } }) {
        std::string phrase = std::to_string(said.count) + said.words;
        EXPECT_NE(readme.find(phrase), std::string::npos) << "README.md does not say \"" << phrase << "\"";
    }
    // The agenda's years: those it computes the almanac's content for.
    const std::string years = "any year from " + std::to_string(agendaFirstYear) + " to " + std::to_string(agendaLastYear);
    EXPECT_NE(readme.find(years), std::string::npos) << "README.md does not say \"" << years << "\"";
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}
