// The word search over the almanac's own keyword files and name list: what a reader's words find
// on the disk the program ships.

#include "app/reference/KeywordFiles.h"
#include "app/reference/SearchEngine.h"
#include "app/reference/SearchSources.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "recdb/index/IndexObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
// section searched.
struct AlmanacSearch {
    KeywordFiles keywords { qelOpenIndex(qelValue(almanacMediaFile("KeyWord.idx").c_str()), 0, 0),
        qelOpenArchive(qelValue(almanacMediaFile("KeyWord.dat").c_str()), 0) };
    IndexNames names { qelOpenIndex(qelValue(almanacMediaFile("GNRNList.IDX").c_str()), 0, 0) };
    EntryRecordTexts entries { [](qelValue& listIds, qelValue& records) {
        listIds = qelOpenIndex(qelValue(almanacMediaFile("VDBLstID.IDX").c_str()), 0, 0);
        records = qelOpenArchive(qelValue(almanacMediaFile("Verbetes.DAT").c_str()), 0);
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

} // namespace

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
// spelt alike never meets: "all" is a word of one text only, the Albânia atlas page's "Moeda: Lek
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
