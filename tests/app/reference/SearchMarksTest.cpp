// The searched words struck through in an entry's rich text: whole words and prefixes, accents
// and case, phrases, the stray pieces of a query, links struck whole so they keep working, words
// of the query in any order, and a long entry with many matches marked in one pass. Only what the
// reader sees is searched: over every entry of the disk and a table of queries, the marked text
// shows the same characters in the same styles, and the same links, as the text itself.

#include "app/reference/SearchMarks.h"
#include "app/reference/records/EntryRecords.h"
#include "framework/display/Font.h"
#include "framework/richtext/RtfParser.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    const char* text;
    const char* searched;
    const char* expected;
};

const Case cases[] = {
    { "a whole word", "O rio corre.", "rio", "O {\\strike rio} corre." },
    { "not the start of a longer word", "Os rios correm.", "rio", "Os rios correm." },
    { "not the end of a longer word", "Barrio rio", "rio", "Barrio {\\strike rio}" },
    { "a prefix", "Os rios correm.", "rio*", "Os {\\strike rio}s correm." },
    { "a prefix holds for the later words", "brasileiros e rios", "bras* rio",
        "{\\strike bras}ileiros e {\\strike rio}s" },
    { "not for the earlier ones", "rios e brasileiros", "rio bras*", "rios e {\\strike bras}ileiros" },
    { "accents and case of the text", "A \xC1gua do RIO", "agua rio", "A {\\strike \xC1gua} do {\\strike RIO}" },
    { "accents and case of the query", "A agua do rio", "\xC1GUA", "A {\\strike agua} do rio" },
    { "a phrase", "Rio de Janeiro e rio", "(rio de janeiro)", "{\\strike Rio de Janeiro} e rio" },
    { "a phrase needs its words together", "rio e janeiro", "(rio janeiro)", "rio e janeiro" },
    { "a phrase left open ends with the query", "Rio de Janeiro", "(rio de", "{\\strike Rio de} Janeiro" },
    { "one word in parentheses", "o rio", "(rio)", "o {\\strike rio}" },
    { "blanks around and between words", "o rio e o mar", "  rio   mar ", "o {\\strike rio} e o {\\strike mar}" },
    { "a lone star makes the rest prefixes", "Os rios", "* () rio", "Os {\\strike rio}s" },
    { "nothing searched", "o rio", "", "o rio" },
    { "only blanks searched", "o rio", "   ", "o rio" },
    { "no text", "", "rio", "" },
    { "what may stand around a word", "(rio), \"rio\"; grande-rio-mar rio? rio! rio.",
        "rio",
        "({\\strike rio}), \"{\\strike rio}\"; grande-{\\strike rio}-mar {\\strike rio}? {\\strike rio}! "
        "{\\strike rio}." },
    { "a word in braces", "{\\b Rio}\\par", "rio", "{\\b {\\strike Rio}}\\par" },
    { "the shown words of a link strike the whole link",
        "Veja o {\\uldb Brasil}!\\{jump:VerbeteForm;brasil\\} hoje.", "brasil",
        "Veja o {\\strike {\\uldb Brasil}!\\{jump:VerbeteForm;brasil\\}} hoje." },
    { "a word of a link's target alone is not struck", "a {\\uldb capital}!\\{jump:VerbeteForm;brasil\\}.",
        "brasil", "a {\\uldb capital}!\\{jump:VerbeteForm;brasil\\}." },
    { "two links, the second struck", "{\\uldb Rio}!\\{foto:x\\} e {\\uldb Mar}!\\{foto:y\\}", "mar",
        "{\\uldb Rio}!\\{foto:x\\} e {\\strike {\\uldb Mar}!\\{foto:y\\}}" },
    { "a stray link end without its start is a plain match", "rio}! fim", "rio", "{\\strike rio}}! fim" },
    { "a link without a target is struck whole", "{\\uldb rio}!", "rio", "{\\strike {\\uldb rio}!}" },
    { "a word of a link's target beside its shown words",
        "Capital do {\\uldb estado do mesmo nome}!\\{jump:VerbeteForm;s\xE3o paulo (estado)\\} e maior cidade.",
        "s\xE3o paulo",
        "Capital do {\\uldb estado do mesmo nome}!\\{jump:VerbeteForm;s\xE3o paulo (estado)\\} e maior cidade." },
    { "control words are not words", "o {\\b mar}\\par\\tab fim", "par tab b uldb",
        "o {\\b mar}\\par\\tab fim" },
    { "picture names are not words", "{img riojan.bmp\\}Capital", "img riojan bmp", "{img riojan.bmp\\}Capital" },
    { "markup between letters joins them", "a {\\i Rio}de", "rio", "a {\\i Rio}de" },
    { "a phrase across markup is struck in pieces", "S\xE3o {\\b Paulo} hoje", "(s\xE3o paulo)",
        "{\\strike S\xE3o }{\\b {\\strike Paulo}} hoje" },
    { "a paragraph reads as a blank", "rio\\par mar", "mar", "rio\\par {\\strike mar}" },
    { "a character given by its code", "S\\'e3o Paulo", "sao", "{\\strike S\\'e3o} Paulo" },
    { "struck text is left alone", "{\\strike rio} rio", "rio", "{\\strike rio} {\\strike rio}" },
    { "a marker is not shown", "{\\uldb marker}!\\{jump:1\\}rio", "marker rio",
        "{\\uldb marker}!\\{jump:1\\}{\\strike rio}" },
    { "a phrase over a link and the text after it", "de {\\uldb S\xE3o Paulo}!\\{jump:x\\} hoje", "(paulo hoje)",
        "de {\\strike {\\uldb S\xE3o Paulo}!\\{jump:x\\}}{\\strike  hoje}" },
    { "a link of another shape is left alone", "{\\b\\uldb Rio}!\\{jump:x\\} e rio", "rio",
        "{\\b\\uldb Rio}!\\{jump:x\\} e {\\strike rio}" },
    { "the words of a query in any order", "O rio e o Janeiro e o rio.", "janeiro rio",
        "O {\\strike rio} e o {\\strike Janeiro} e o {\\strike rio}." },
    { "at one place the longer term", "Rio de Janeiro", "rio (rio de janeiro)", "{\\strike Rio de Janeiro}" },
    { "a match that does not count is passed over", "rios rio", "rio", "rios {\\strike rio}" },
};

TEST(SearchMarks, TableOfRichTextCases)
{
    for (const Case& c : cases)
        EXPECT_EQ(markSearchWords(c.text, c.searched), c.expected) << c.what;
}

TEST(SearchMarks, ALongEntryWithManyMatchesIsMarkedWhole)
{
    // About 100 KB with 1,000 matches, among links and words that only start like the one
    // searched.
    std::string text;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        std::string filler = "Texto corrido sobre riachos, rios e mares do pa\xEDs, com n\xFAmeros e datas; ";
        while (filler.size() < 90)
            filler += "mais texto ";
        text += filler + "o rio " + "{\\uldb mapa}!\\{mapa:x\\} ";
        expected += filler + "o {\\strike rio} " + "{\\uldb mapa}!\\{mapa:x\\} ";
    }
    ASSERT_GT(text.size(), 100000u);
    EXPECT_EQ(markSearchWords(text, "rio"), expected);
}

// What a reader gets of a rich text, as the parser gives it: the characters shown (a blank for a
// paragraph, tab, page or picture) with the style of each (bold, italic, underline; -1 for struck
// text, which is drawn in the colours of struck text whatever its group's style), and the targets
// of the links in order.
struct Reading {
    std::string shown;
    std::vector<int32_t> styles;
    std::vector<std::string> targets;
    bool operator==(const Reading&) const = default;
};

Reading readingOf(const std::string& text)
{
    qelValue request = qelTable(4, 100, 75);
    qelPut(request, qelValue("Type"), qelValue("RTF"));
    qelPut(request, qelValue("Buffer"), qelStringValueN(text.data(), int32_t(text.size())));
    qelValue parsed = qelParseRTF(request);
    qelValue runs = qelGet(parsed, qelValue("TextRuns"));
    qelValue fonts = qelGet(parsed, qelValue("ListFonts"));
    Reading reading;
    int32_t style = 0;
    auto show = [&](const std::string& characters, bool struck = false) {
        reading.shown += characters;
        reading.styles.insert(reading.styles.end(), characters.size(), struck ? -1 : style);
    };
    for (int32_t i = 0; i < qelCount(runs); ++i) {
        qelValue item = qelGet(runs, i);
        if (item.type() == QEL_INT_TYPE) {
            int32_t bare = qelIntValue(item);
            if (bare == QEL_RTF_PAR || bare == QEL_RTF_TAB || bare == QEL_RTF_PAGE)
                show(" ");
            continue;
        }
        auto element = [&](int32_t n) { return qelGet(item, n); };
        switch (qelIntValue(element(0))) {
        case QEL_RTF_FONT:
            // The hot bit is how struck text is drawn: what it shows does not change.
            style = qelFontOf(qelGet(fonts, qelIntValue(element(1))))->style & ~QEL_STYLE_HOT;
            break;
        case QEL_RTF_TEXT:
            show(qelCString(element(1)));
            break;
        case QEL_RTF_STRUCK:
            show(qelCString(element(1)), true);
            break;
        case QEL_RTF_CHAR:
            show(std::string(1, char(qelIntValue(element(1)))));
            break;
        case QEL_RTF_LINK:
        case QEL_RTF_STRUCK_LINK:
            show(qelCString(element(1)), qelIntValue(element(0)) == QEL_RTF_STRUCK_LINK);
            reading.targets.push_back(qelCString(element(2)));
            break;
        case QEL_RTF_IMG:
        case QEL_RTF_BMC:
            show(" ");
            break;
        case QEL_RTF_MARKER:
        case QEL_RTF_LINKED_IMAGE:
            reading.targets.push_back(qelCString(element(2)));
            break;
        default:
            break;
        }
    }
    return reading;
}

} // namespace

TEST(SearchMarks, EveryEntryShowsWhatItShowedWhateverIsSearched)
{
    UiFixture ui;
    qelValue entries = qelOpenArchive(
        qelValue((std::filesystem::path(QEL_DISK_ROOT) / "disk" / "Media" / "Verbetes.DAT").string().c_str()), 0);
    ASSERT_GT(qelCount(entries), 50);
    // Words of the texts, of their links' targets, of their control words and picture names;
    // phrases, prefixes, and the shortest words, found everywhere.
    const char* queries[] = { "s\xE3o paulo", "(s\xE3o paulo)", "rio*", "brasil", "estado", "(rio de janeiro)",
        "mapa pol\xEDtico", "par", "uldb", "b", "img", "bmp", "jump", "verbeteform", "info", "de", "e", "a o",
        "(de 1922)", "mar* bras*", "veja tamb\xE9m", "1998" };
    int32_t marked = 0;
    for (int32_t n = 0; n < qelCount(entries); ++n) {
        std::string text = qelCString(qelGet(qelGet(entries, n), entryrecord::textElement));
        Reading plain = readingOf(text);
        for (const char* query : queries) {
            std::string marks = markSearchWords(text, query);
            if (marks != text)
                ++marked;
            Reading struck = readingOf(marks);
            EXPECT_EQ(struck.shown, plain.shown) << "entry " << n << ", query " << query << ": " << marks;
            // Outside the struck text the styles are those of the text.
            for (size_t i = 0; i < struck.styles.size() && i < plain.styles.size(); ++i)
                if (struck.styles[i] >= 0 && struck.styles[i] != plain.styles[i]) {
                    ADD_FAILURE() << "entry " << n << ", query " << query << ": the style changes at " << i << ": "
                                  << marks;
                    break;
                }
            EXPECT_EQ(struck.targets, plain.targets) << "entry " << n << ", query " << query << ": " << marks;
        }
    }
    EXPECT_GT(marked, 300);
    EXPECT_TRUE(recordedErrors().empty());
}
