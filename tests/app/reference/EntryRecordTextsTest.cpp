// The phrase test that reads the heading and text of an entry record in place answers what
// decoding the whole record, lower-casing and searching its heading and shown text answers: on the almanac's
// entries, and on records of the shapes a changed or damaged disk could hold; and the phrase
// search on texts as they are finds what searching their lower-cased copies finds.

#include "app/reference/SearchSources.h"
#include "app/reference/records/EntryRecords.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/CaseMap.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "recdb/index/IndexObject.h"
#include "tests/framework/runtime/ErrorRecorder.h"
#include "tests/recdb/RecDbTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The phrase filter's answer from the fully decoded texts: the heading, the text as its page
// shows it and the "see also" line as its page shows it, each on its own.
bool decodedHolds(EntryRecordTexts& entries, int32_t listId, const std::string& phrase)
{
    std::string heading;
    std::string text;
    std::string seeAlso;
    if (!entries.entryTexts(listId, heading, text, seeAlso))
        return false;
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(qelLowerCaseMap[uint8_t(c)]);
        return s;
    };
    return lower(searchShownText(text)).find(phrase) != std::string::npos
        || lower(heading).find(phrase) != std::string::npos
        || (!seeAlso.empty() && lower(searchShownText(entrySeeAlsoLine(seeAlso))).find(phrase) != std::string::npos);
}

// Both answers for every entry and phrase, with the errors each reported.
void expectSameAnswers(EntryRecordTexts& entries, const std::vector<int32_t>& listIds,
    const std::vector<std::string>& phrases, int* held = nullptr)
{
    ErrorRecorder errors;
    for (int32_t listId : listIds)
        for (const std::string& phrase : phrases) {
            errors.messages.clear();
            bool inPlace = entries.holdsPhrase(listId, LowerCasedPhrase(phrase));
            std::vector<std::string> inPlaceErrors = errors.messages;
            errors.messages.clear();
            EXPECT_EQ(inPlace, decodedHolds(entries, listId, phrase)) << "entry " << listId << ", \"" << phrase << "\"";
            EXPECT_EQ(inPlaceErrors, errors.messages) << "entry " << listId << ", \"" << phrase << "\"";
            if (held)
                *held += inPlace;
        }
}

// The entries of the list-id index and archive, with the archive of their shown texts when one
// is named.
EntryRecordTexts openEntries(const std::string& listIds, const std::string& archive, const std::string& shownTexts = "")
{
    return EntryRecordTexts([listIds, archive, shownTexts](qelValue& index, qelValue& records, qelValue& shown) {
        index = qelOpenIndex(qelValue(listIds.c_str()), 0, 0);
        records = qelOpenArchive(qelValue(archive.c_str()), 0);
        if (!shownTexts.empty())
            shown = qelOpenArchive(qelValue(shownTexts.c_str()), 0);
    });
}

qelValue listOf(const std::vector<qelValue>& elements)
{
    qelValue list = qelMakeList(int32_t(elements.size()) + 1, 100, QEL_GENERAL_LIST);
    for (const qelValue& element : elements)
        qelListObjectOf(list)->append(element);
    return list;
}

// An entry record as the disk builder writes it, nine elements, with these texts.
qelValue entryRecord(int32_t listId, const qelValue& heading, const qelValue& text)
{
    return listOf({ qelValue(listId), heading, heading, qelValue(12), text, qelValue("{\\i veja}"), qelNil, qelNil,
        listOf({ qelValue("rio.jpg"), qelValue("mapa.bmp") }) });
}

} // namespace

TEST(EntryRecordTexts, PhrasesReadInPlaceAnswerAsTheDecodedTextsOnTheAlmanac)
{
    std::filesystem::path media = std::filesystem::path(QEL_DISK_ROOT) / "disk" / "Media";
    std::string archive = (media / "Verbetes.DAT").string();
    std::vector<int32_t> listIds;
    {
        qelValue records = qelOpenArchive(qelValue(archive.c_str()), 0);
        for (int32_t n = 0; n < qelCount(records); ++n)
            listIds.push_back(qelIntValue(qelGet(qelGet(records, n), entryrecord::listIdElement)));
    }
    ASSERT_GT(listIds.size(), 50u);
    // A list id the disk does not have.
    listIds.push_back(999999);
    // Words, phrases across words and markup, control words, accented letters, the empty phrase
    // (every entry) and phrases no entry holds.
    const std::vector<std::string> phrases = { "rio de janeiro", "s\xE3o paulo", "de", "e", "\\par", "{\\b", "\\cf1 ",
        "bras", "\xE9", "1998", "de 1922", "veja tamb\xE9m", "", "zzz", "rio de janeiro zzz" };
    int held = 0;
    {
        EntryRecordTexts entries = openEntries((media / "VDBLstID.IDX").string(), archive);
        expectSameAnswers(entries, listIds, phrases, &held);
    }
    EXPECT_GT(held, int(listIds.size()) * 3);

    // The disk's shown texts give the same answers (the files opened once at a time, as the
    // dialog opens them).
    int heldShown = 0;
    {
        EntryRecordTexts shown
            = openEntries((media / "VDBLstID.IDX").string(), archive, (media / "KeyWord.pag").string());
        expectSameAnswers(shown, listIds, phrases, &heldShown);
    }
    EXPECT_EQ(heldShown, held);
}

TEST(EntryRecordTexts, RecordsOfEveryShapeAnswerAsTheirDecoding)
{
    recdbtest::ScratchDir dir;
    std::string listIds = dir.path("VDBLstID.IDX");
    std::string archivePath = dir.path("Verbetes.DAT");
    {
        qelValue archive = qelCreateArchive(qelValue(archivePath.c_str()), 16);
        qelValue index = qelCreateIndex(qelValue(listIds.c_str()));
        qelValue table = qelTable(8, 100, 80);
        qelTableOf(table)->put("Rio", qelValue("rio de janeiro"));
        std::vector<qelValue> wide(300, qelValue(7));
        wide[1] = qelValue("Heading of a wide record");
        wide[4] = qelValue("Ends in RIO DE JANEIRO");
        const qelValue records[] = {
            // 0: an ordinary entry, the phrase in upper case and accented capitals.
            entryRecord(1, qelValue("Rio de Janeiro"), qelValue("{\\b \xC9POCA} do RIO DE JANEIRO, \xC0 beira-mar")),
            // 1: a list too long for the short form.
            listOf(wide),
            // 2: a text that is no string, and a heading that holds the phrase.
            entryRecord(3, qelValue("Rio de Janeiro"), qelValue(44)),
            // 3: a record without a text element.
            listOf({ qelValue(4), qelValue("Rio de Janeiro"), qelValue("x") }),
            // 4: no list at all.
            qelValue("rio de janeiro"),
            // 5: a table among the elements: read by decoding.
            listOf({ qelValue(6), qelValue("Heading"), qelValue("x"), qelValue(1), qelValue("rio de janeiro"), table }),
            // 6: a NUL inside the text.
            entryRecord(7, qelValue("H"), qelStringValueN("rio\0de janeiro rio de janeiro", 30)),
            // 7: an int-list.
            qelMakeList(4, 100, QEL_INT_LIST),
            // 8: replaced below, so its bytes lie behind the items after it.
            entryRecord(9, qelValue("old"), qelValue("old")),
            // 9: empty texts.
            entryRecord(10, qelValue(""), qelValue("")),
        };
        for (int32_t n = 0; n < int32_t(std::size(records)); ++n) {
            qelArchiveOf(archive)->add(records[n]);
            qelIndexObjectOf(index)->put(qelValue(n + 1), qelValue(n));
        }
        qelArchiveOf(archive)->put(8, entryRecord(9, qelValue("Novo"), qelValue("no Rio de Janeiro")));
        // A list id whose record number lies past the archive, and one that names no number.
        qelIndexObjectOf(index)->put(qelValue(11), qelValue(50));
        qelIndexObjectOf(index)->put(qelValue(12), qelValue("3"));
        ASSERT_TRUE(qelArchiveOf(archive)->flush());
    }
    {
        EntryRecordTexts entries = openEntries(listIds, archivePath);
        expectSameAnswers(entries, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 },
            { "rio de janeiro", "\xE9poca", "\xE0 beira", "de ja", "", "rio", "novo", "old", "heading", "zzz" });
        // The page shows "Ã‰POCA do RIO": the brace of the stored text is no part of it.
        EXPECT_TRUE(entries.holdsPhrase(1, LowerCasedPhrase("\xE9poca do rio")));
        EXPECT_FALSE(entries.holdsPhrase(1, LowerCasedPhrase("\xE9poca} do rio")));
        EXPECT_TRUE(entries.holdsPhrase(2, LowerCasedPhrase("in rio de")));
        EXPECT_TRUE(entries.holdsPhrase(9, LowerCasedPhrase("no rio")));
        EXPECT_FALSE(entries.holdsPhrase(9, LowerCasedPhrase("old")));
        // The "see also" line as the page shows it, "(Veja Também: veja)", and never a phrase that
        // runs from the text into it.
        EXPECT_TRUE(entries.holdsPhrase(1, LowerCasedPhrase("(veja tamb\xE9m: veja)")));
        EXPECT_FALSE(entries.holdsPhrase(1, LowerCasedPhrase("beira-mar (veja")));
        EXPECT_FALSE(entries.holdsPhrase(1, LowerCasedPhrase("{\\i veja}")));
    }

    // Shown texts written from these records as the disk builder writes them, some items damaged:
    // the others answer from the shown texts, the damaged ones from their records, all as their
    // decoding does.
    std::string shownPath = dir.path("KeyWord.pag");
    {
        qelValue records = qelOpenArchive(qelValue(archivePath.c_str()), 0);
        qelValue shown = qelCreateArchive(qelValue(shownPath.c_str()), 16);
        for (int32_t n = 0; n < qelCount(records); ++n) {
            qelValue item = entryShownTextsItem(qelGet(records, n));
            if (n == 5)
                item = qelValue("rio de janeiro");
            else if (n == 6)
                item = listOf({ qelValue("rio de janeiro") });
            else if (n == 9)
                item = listOf({ qelValue(1), qelValue(2) });
            qelArchiveOf(shown)->add(item);
        }
        ASSERT_TRUE(qelArchiveOf(shown)->flush());
    }
    {
        EntryRecordTexts withShown = openEntries(listIds, archivePath, shownPath);
        expectSameAnswers(withShown, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 },
            { "rio de janeiro", "\xE9poca", "\xE0 beira", "de ja", "", "rio", "novo", "old", "heading", "zzz",
                "(veja tamb\xE9m: veja)", "beira-mar (veja" });
    }

    // Shown texts of other entries (not as many items) are not read: they would say "zzz".
    std::string otherPath = dir.path("Other.pag");
    {
        qelValue other = qelCreateArchive(qelValue(otherPath.c_str()), 4);
        for (int n = 0; n < 3; ++n)
            qelArchiveOf(other)->add(listOf({ qelValue("zzz"), qelValue("zzz") }));
        ASSERT_TRUE(qelArchiveOf(other)->flush());
    }
    EntryRecordTexts withOther = openEntries(listIds, archivePath, otherPath);
    expectSameAnswers(withOther, { 1, 2, 3, 9 }, { "zzz", "rio de janeiro", "novo" });
    EXPECT_FALSE(withOther.holdsPhrase(1, LowerCasedPhrase("zzz")));
}

TEST(LowerCasedPhrase, FindsWhatLowerCasingTheTextAndSearchingFinds)
{
    std::string longText(300, 'a');
    longText += "B";
    const std::pair<std::string, std::string> cases[] = {
        { "", "" },
        { "", "a" },
        { "abc", "" },
        { "ab", "abc" },
        { "AAAB", "aab" },
        { "abababac", "ababac" },
        { "x RIO DE JANEIRO", "rio de janeiro" },
        // The rarest letter stands at the start, the end, more than once and in either case.
        { "jx Jy JX", "jx" },
        { "Rio jan JANEIRO jan", "janeiro jan" },
        { "JJJJ", "jjj" },
        { "aj", "j" },
        { "ja", "aj" },
        { "RIO DE JANEIR", "rio de janeiro" },
        { "\xC9POCA \xC0 BEIRA", "\xE9poca \xE0 beira" },
        { "\xC9POCA", "\xC9poca" }, // a capital in the phrase matches nothing lower-cased
        { std::string("ri\0o", 4), std::string("i\0o", 3) },
        { longText, std::string(299, 'a') + "b" },
        { longText, std::string(301, 'a') },
    };
    for (const auto& [text, phrase] : cases) {
        std::string lowered = text;
        for (char& c : lowered)
            c = char(qelLowerCaseMap[uint8_t(c)]);
        EXPECT_EQ(LowerCasedPhrase(phrase).in(text), lowered.find(phrase) != std::string::npos)
            << "\"" << text << "\", \"" << phrase << "\"";
    }
}
