// The word search over the almanac's own keyword files and name list: what a reader's words and
// phrases find on the disk the program ships.

#include "app/reference/KeywordFiles.h"
#include "app/reference/SearchEngine.h"
#include "app/reference/SearchSources.h"
#include "app/reference/records/EntryRecords.h"
#include "app/shell/records/MediaRecords.h"
#include "framework/display/DisplayMakers.h"
#include "framework/display/Font.h"
#include "framework/display/Region.h"
#include "framework/richtext/RtfParser.h"
#include "framework/richtext/TextLayout.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "recdb/index/IndexObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

std::string almanacMediaFile(const char* name)
{
    return (std::filesystem::path(QEL_DISK_ROOT) / "disk" / "Media" / name).string();
}

class NeverCancelled final : public SearchCancel {
public:
    bool cancelRequested() override { return false; }
};

// The search as the dialog runs it, over the disk's keyword files and general name list, every
// section searched; the entries' shown texts read from the disk's "KeyWord.pag", or, as on a
// disk without it, from their records.
struct AlmanacSearch {
    explicit AlmanacSearch(bool readsShownTexts = true)
        : shownTexts(readsShownTexts)
    {
    }
    bool shownTexts;
    KeywordFiles keywords { qelOpenIndex(qelValue(almanacMediaFile("KeyWord.idx").c_str()), 0, 0),
        qelOpenArchive(qelValue(almanacMediaFile("KeyWord.dat").c_str()), 0) };
    IndexNames names { qelOpenIndex(qelValue(almanacMediaFile("GNRNList.IDX").c_str()), 0, 0) };
    EntryRecordTexts entries { [this](qelValue& listIds, qelValue& records, qelValue& shown) {
        listIds = qelOpenIndex(qelValue(almanacMediaFile("VDBLstID.IDX").c_str()), 0, 0);
        records = qelOpenArchive(qelValue(almanacMediaFile("Verbetes.DAT").c_str()), 0);
        if (shownTexts)
            shown = qelOpenArchive(qelValue(almanacMediaFile("KeyWord.pag").c_str()), 0);
    } };
    NeverCancelled cancel;
    SearchEngine engine { keywords, names, entries, cancel };

    std::vector<int32_t> find(const std::string& query)
    {
        int32_t mask = SearchEngine::allSections;
        bool phrase = false;
        return engine.search(query, mask, phrase);
    }
};

// The words a rich text shows as the media viewer's text controls lay it out (Arial 9, wrapped
// in a wide box): the texts of the laid-out runs, cut at every character that is no letter
// (cp1252) or digit.
std::set<std::string> wordsDrawn(const qelValue& text)
{
    qelValue request = qelTable(4, 100, 75);
    qelPut(request, qelValue("Type"), qelValue("RTF"));
    qelPut(request, qelValue("Buffer"), qelRtfTextBuffer(text, false));
    qelPut(request, qelValue("Font"), qelFontValue(qelValue("Arial"), 9, 0));
    qelValue layout = qelLayoutText(qelParseRTF(request), qelRectValue(0, 0, 16000, 16000));
    auto inWord = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    };
    std::set<std::string> words;
    qelValue pages = qelGet(layout, "Pages");
    for (int32_t page = 0; page < qelCount(pages); ++page) {
        qelValue runs = qelGet(qelGet(pages, page), 0);
        for (int32_t r = 0; r < qelCount(runs); ++r) {
            qelValue runText = qelGet(qelGet(runs, r), 2);
            std::string drawn = (runText.isString() ? std::string(qelCString(runText)) : "") + " ";
            std::string word;
            for (char c : drawn) {
                if (inWord(static_cast<unsigned char>(c))) {
                    word += c;
                } else if (!word.empty()) {
                    words.insert(word);
                    word.clear();
                }
            }
        }
    }
    return words;
}

} // namespace

// The pages of tables and chronologies: every word their rich texts draw (title, caption, column
// headings and text) finds the page, and the numbers of a table's size ("{\width 8}",
// "{\height 6}"), which the page never draws, do not.
TEST(AlmanacSearch, ATablesOrAChronologysDrawnWordsFindItAndItsSizeSettingsDoNot)
{
    qelInstallDisplayMakers();
    struct Page {
        int32_t packedId;
        std::string name;
        std::set<std::string> drawn;
        std::set<std::string> sizes;
    };
    std::vector<Page> pages;
    {
        qelValue media = qelOpenArchive(qelValue(almanacMediaFile("Midias.DAT").c_str()), 0);
        ASSERT_EQ(media.type(), QEL_ARCHIVE_TYPE);
        const std::regex sizeSetting(R"(\\(width|height) ([0-9]+))");
        for (int32_t r = 0; r < qelCount(media); ++r) {
            qelValue record = qelGet(media, r);
            int32_t kind = qelIntValue(qelGet(record, mediarecord::kindElement));
            if (kind != mediarecord::tableKind && kind != mediarecord::chronologyKind)
                continue;
            Page page { searchid::packedId(searchid::mediaSection, qelIntValue(qelGet(record, mediarecord::idElement))),
                qelCString(qelGet(record, mediarecord::nameElement)), {}, {} };
            for (mediarecord::Element element : { mediarecord::titleElement, mediarecord::captionElement,
                     mediarecord::headerElement, mediarecord::contentElement }) {
                qelValue text = qelGet(record, element);
                if (!text.isString())
                    continue;
                page.drawn.merge(wordsDrawn(text));
                std::string rtf = qelCString(text);
                for (std::sregex_iterator at(rtf.begin(), rtf.end(), sizeSetting), end; at != end; ++at)
                    page.sizes.insert((*at)[2]);
            }
            pages.push_back(std::move(page));
        }
    }
    ASSERT_GE(pages.size(), 6u);

    AlmanacSearch search;
    int32_t sizesChecked = 0;
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        EXPECT_FALSE(page.drawn.empty());
        auto finds = [&](const std::string& word) {
            std::vector<int32_t> found = search.find(word);
            return std::find(found.begin(), found.end(), page.packedId) != found.end();
        };
        for (const std::string& word : page.drawn)
            EXPECT_TRUE(finds(word)) << word;
        for (const std::string& number : page.sizes) {
            if (page.drawn.count(number))
                continue;
            ++sizesChecked;
            EXPECT_FALSE(finds(number)) << number;
        }
    }
    EXPECT_GT(sizesChecked, 0) << "no page has a size setting it does not draw";
}

// A question mark ends a word as a full stop and an exclamation mark do: a word typed as a
// question finds what the word alone finds.
TEST(AlmanacSearch, AQuestionMarkEndsAWordAsAFullStopDoes)
{
    AlmanacSearch search;
    struct Case {
        const char* query;
        const char* sameAs;
    };
    const Case cases[] = {
        { "rio?", "rio" },
        { "rio.", "rio" },
        { "rio!", "rio" },
        { "Rio?", "rio" },
        { "rio??", "rio" },
        { "brasil?rio", "brasil rio" },
        { "rio?!", "rio" },
        { "bras*?", "bras*" },
        { "onde fica o rio amazonas?", "onde fica o rio amazonas" },
    };
    for (const Case& c : cases) {
        std::vector<int32_t> found = search.find(c.query);
        EXPECT_FALSE(found.empty()) << c.query;
        EXPECT_EQ(found, search.find(c.sameAs)) << c.query;
    }
}

// The keyword index keeps the list of every item under a key of its own, which a reader's word
// spelt alike never meets: "all" is a word of one text only, the AlbÃ¢nia atlas page's "Moeda: Lek
// (ALL)" (content/almanac/data/atlas.tbl), while "*" alone still finds every item the general
// name list names.
TEST(AlmanacSearch, AReadersWordNeverMeetsTheIndexsOwnKeys)
{
    // The packed ids the general name list names (read before the search opens the list: an
    // index is open to one reader at a time).
    std::vector<int32_t> named;
    {
        qelValue nameIndex = qelOpenIndex(qelValue(almanacMediaFile("GNRNList.IDX").c_str()), 0, 0);
        qelValue keys = qelIndexObjectOf(nameIndex)->keysWithPrefix(qelValue(""), nullptr);
        for (int32_t i = 0; i < qelCount(keys); ++i) {
            std::string key = qelCString(qelGet(keys, i));
            if (key != qelIndexObject::countKey)
                named.push_back(std::stoi(key));
        }
    }
    std::sort(named.begin(), named.end());
    EXPECT_GT(named.size(), 1000u);

    AlmanacSearch search;
    for (const char* query : { "all", "ALL", "All.", "(all)", "xyz all" }) {
        std::vector<int32_t> found = search.find(query);
        ASSERT_EQ(found.size(), 1u) << query;
        EXPECT_EQ(search.names.nameOf(found.front()), "Atlas: Alb\xE2nia") << query;
    }
    std::vector<int32_t> everything = search.find("*");
    std::sort(everything.begin(), everything.end());
    EXPECT_EQ(everything, named);
}

namespace {

// The text in lower case, cp1252: the letters A-Z and those from 0xC0 but 0xD7 and 0xDF.
std::string lowerCased(std::string text)
{
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = char(u + 0x20);
    }
    return text;
}

// The text an entry's page lays out: the entry's rich text read as its text view reads it, laid
// out in a box too wide to wrap a paragraph (16,000 pixels, some 2,500 characters), its runs'
// texts in the order laid out, each line's after the line before and "\n" between, lower-cased.
std::string pageTextLaidOut(const qelValue& text)
{
    qelValue request = qelTable(4, 100, 75);
    qelPut(request, qelValue("Type"), qelValue("RTF"));
    qelPut(request, qelValue("Buffer"), qelRtfTextBuffer(text, false));
    qelPut(request, qelValue("Font"), qelFontValue(qelValue("Arial"), 12, 0));
    qelValue layout = qelLayoutText(qelParseRTF(request), qelRectValue(0, 0, 16000, 16000));
    std::string shown;
    int32_t lastX = -1;
    qelValue pages = qelGet(layout, "Pages");
    for (int32_t page = 0; page < qelCount(pages); ++page) {
        qelValue runs = qelGet(qelGet(pages, page), 0);
        for (int32_t r = 0; r < qelCount(runs); ++r) {
            qelValue run = qelGet(runs, r);
            int32_t x = qelIntValue(qelGet(run, 0));
            if (x <= lastX)
                shown += '\n';
            lastX = x;
            qelValue runText = qelGet(run, 2);
            if (runText.isString())
                shown.append(qelCString(runText), size_t(qelCount(runText)));
        }
    }
    return lowerCased(shown);
}

} // namespace

// A phrase in parentheses is looked for in the entry's text as its page shows it: "A capital é
// Brasília", "América do Sul ocupa" (a link between the words in the stored text) are found, and
// the codes of the stored text ("uldb") are not; and in the "see also" line under the text, as the
// page shows it ("(Veja Também: Tarsila do Amaral)" on Portinari's page, whose word "tarsila" the
// word search finds). Every entry the search lists holds the phrase in its laid-out text, its
// laid-out "see also" line or its heading, and every entry whose page holds it is listed.
TEST(AlmanacSearch, APhraseIsFoundInTheTextAsThePageShowsIt)
{
    qelInstallDisplayMakers();
    struct Entry {
        int32_t packedId;
        std::string heading;
        std::string page;
        std::string seeAlso; // the "see also" view's text laid out; empty when the page hides it
    };
    std::vector<Entry> entries;
    {
        qelValue records = qelOpenArchive(qelValue(almanacMediaFile("Verbetes.DAT").c_str()), 0);
        ASSERT_EQ(records.type(), QEL_ARCHIVE_TYPE);
        for (int32_t r = 0; r < qelCount(records); ++r) {
            qelValue record = qelGet(records, r);
            qelValue seeAlso = qelGet(record, entryrecord::seeAlsoElement);
            // The page's "see also" view, shown for a line that is not empty: "(Veja Também: ", the
            // line, ")".
            std::string seeAlsoShown;
            if (seeAlso.isString() && qelCount(seeAlso) > 0) {
                std::string line = "(Veja Tamb\xE9m: " + std::string(qelCString(seeAlso), size_t(qelCount(seeAlso))) + ")";
                seeAlsoShown = pageTextLaidOut(qelStringValueN(line.data(), int32_t(line.size())));
            }
            entries.push_back({ searchid::packedId(searchid::entriesSection,
                                    qelIntValue(qelGet(record, entryrecord::listIdElement))),
                lowerCased(qelCString(qelGet(record, entryrecord::headingElement))),
                pageTextLaidOut(qelGet(record, entryrecord::textElement)), seeAlsoShown });
        }
    }
    ASSERT_GT(entries.size(), 50u);

    struct Case {
        const char* query;
        const char* phrase; // lower-cased, as the page's text is compared
        const char* mustFind; // an entry's row that lists it; null: nothing is found
    };
    const Case cases[] = {
        { "(capital \xE9 bras\xEDlia)", "capital \xE9 bras\xEDlia", "Verbetes: Brasil" },
        { "(sul ocupa)", "sul ocupa", "Verbetes: Brasil" },
        { "(Am\xE9rica do Sul ocupa)", "am\xE9rica do sul ocupa", "Verbetes: Brasil" },
        { "(uldb am\xE9rica)", "uldb am\xE9rica", nullptr },
        { "(jump verbeteform)", "jump verbeteform", nullptr },
        { "(rio de janeiro)", "rio de janeiro", "Verbetes: Brasil" },
        { "(capital \xE9)", "capital \xE9", "Verbetes: Acre" },
        // Not folded: the page's "é" is no "e".
        { "(capital e brasilia)", "capital e brasilia", nullptr },
        // The "see also" line: Portinari's text never names Tarsila, the line under it does.
        { "(tarsila do amaral)", "tarsila do amaral", "Verbetes: Portinari" },
    };
    // With the disk's shown texts, and without them as on a disk that lacks them.
    for (bool readsShownTexts : { true, false }) {
        SCOPED_TRACE(readsShownTexts ? "KeyWord.pag read" : "no KeyWord.pag");
        AlmanacSearch search(readsShownTexts);
        for (const Case& c : cases) {
            std::set<int32_t> expected;
            for (const Entry& entry : entries)
                if (entry.page.find(c.phrase) != std::string::npos || entry.seeAlso.find(c.phrase) != std::string::npos
                    || entry.heading.find(c.phrase) != std::string::npos)
                    expected.insert(entry.packedId);
            std::vector<int32_t> found = search.find(c.query);
            EXPECT_EQ(std::set<int32_t>(found.begin(), found.end()), expected) << c.query;
            if (c.mustFind) {
                std::vector<std::string> rows;
                for (int32_t id : found)
                    rows.push_back(search.names.nameOf(id));
                EXPECT_NE(std::find(rows.begin(), rows.end(), c.mustFind), rows.end()) << c.query;
            } else {
                EXPECT_TRUE(found.empty()) << c.query;
            }
        }

        // The word alone finds the same page: the keyword files index its "see also" line.
        std::vector<std::string> rows;
        for (int32_t id : search.find("tarsila"))
            rows.push_back(search.names.nameOf(id));
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Verbetes: Portinari"), rows.end());
    }
}

// The disk's "KeyWord.pag" says what each entry's page shows: item n holds the text of record n
// of "Verbetes.DAT" as its page lays it out, and the "see also" line as the page's view under it
// lays it out ("(Veja Também: ", the line, ")"), empty where the page hides that view; compared
// lower-cased, each run of line breaks as one, none at either end.
TEST(AlmanacSearch, TheDisksShownTextsSayWhatEachPageShows)
{
    qelInstallDisplayMakers();
    qelValue records = qelOpenArchive(qelValue(almanacMediaFile("Verbetes.DAT").c_str()), 0);
    qelValue shown = qelOpenArchive(qelValue(almanacMediaFile("KeyWord.pag").c_str()), 0);
    ASSERT_EQ(records.type(), QEL_ARCHIVE_TYPE);
    ASSERT_EQ(shown.type(), QEL_ARCHIVE_TYPE);
    ASSERT_EQ(qelCount(shown), qelCount(records));
    auto lines = [](std::string text) {
        std::string out;
        for (char c : lowerCased(text))
            if (c != '\n' || (!out.empty() && out.back() != '\n'))
                out += c;
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    auto stringOf = [](const qelValue& value) {
        return value.isString() ? std::string(qelCString(value), size_t(qelCount(value))) : std::string("<no string>");
    };
    int seeAlsoLines = 0;
    for (int32_t r = 0; r < qelCount(records); ++r) {
        qelValue record = qelGet(records, r);
        qelValue item = qelGet(shown, r);
        ASSERT_EQ(qelCount(item), 2) << "record " << r;
        EXPECT_EQ(lines(stringOf(qelGet(item, 0))), lines(pageTextLaidOut(qelGet(record, entryrecord::textElement))))
            << "record " << r;
        std::string seeAlso = stringOf(qelGet(record, entryrecord::seeAlsoElement));
        std::string seeAlsoShown;
        if (!seeAlso.empty()) {
            std::string line = "(Veja Tamb\xE9m: " + seeAlso + ")";
            seeAlsoShown = pageTextLaidOut(qelStringValueN(line.data(), int32_t(line.size())));
            ++seeAlsoLines;
        }
        EXPECT_EQ(lines(stringOf(qelGet(item, 1))), lines(seeAlsoShown)) << "record " << r;
    }
    EXPECT_GT(seeAlsoLines, 50);
}
