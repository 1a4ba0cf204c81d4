// The word search (keyword index, posting-list archive, general names, entry records) against
// SQLite FTS5 on synthetic corpora around the size of a full almanac (25,500 items: 12,000
// entries with long texts, 8,000 media items, 3,000 timeline events, 1,500 curiosities and 1,000
// articles), scaled down to 1,000 and 10,000 items and up to 100,000, over a vocabulary of 60,000
// words drawn with a Zipf distribution, and at every size the 365 days of the agenda's year with
// their short texts. The corpus goes through the project's keyword writer into
// "KeyWord.idx"/"KeyWord.dat", with a general name list, an entry list-id index, an entry
// archive, the entries' shown texts and the agenda's records, as the disk builder writes them;
// FTS5 gets the same rows
// (the words as the writer reads them, the packed id, the section and the lower-cased name).
//
// Each query ends in a list sorted by name: ours by the search's own sort (which then puts the
// timeline's events in their own order), FTS5's by ORDER BY with a collation that compares as
// the search's names do. Before timing, each query's results are compared as sets. The phrase
// query is "(rio janeiro)" (entries and days holding both words and then the phrase in what their
// pages show, read from the shown texts the disk builder writes beside the keyword files and from
// the agenda's records) against FTS5's phrase "rio janeiro" over entries and days. The goals: "*" over 100,000 items, every item sorted
// by name, no slower than FTS5; the phrase query no slower than FTS5 at every size.
//
//   search_bench [runs] [items...]   runs per query (default 15); corpus sizes (default 1000
//                                    10000 25500 100000)

#include "app/reference/KeywordFiles.h"
#include "app/reference/SearchEngine.h"
#include "app/reference/SearchSources.h"
#include "app/reference/records/KeywordWriter.h"
#include "bench/GoalLine.h"
#include "bench/Usage.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "recdb/index/IndexObject.h"
#include "tests/support/TempFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Item {
    int32_t id;
    int32_t section;
    std::string heading;
    std::string text; // rich text for entries, plain for the rest
    std::string name; // "Section: heading"
};

constexpr int32_t agendaDays = 365;

struct Corpus {
    std::vector<std::string> vocabulary;
    std::vector<Item> items;
};

// Words of 2 to 10 letters from syllables; none holds "rio" or "janeiro", so the phrase query's
// words occur only where the generator puts them, and substring and word matches agree.
std::vector<std::string> makeVocabulary(size_t count, std::mt19937& random)
{
    static const char* const syllables[] = { "ba", "ca", "da", "fe", "gu", "lha", "ma", "nho", "pe", "qui", "ra",
        "sa", "ta", "vi", "xo", "zu", "te", "lo", "mi", "no", "pa", "ce", "bo", "de", "an", "es", "or", "ul" };
    std::set<std::string> seen { "rio", "janeiro", "all", "brasil", "brasileiro", "brasilia", "brasa", "sao", "paulo" };
    // The most common words first: the named ones sit at chosen ranks below.
    std::vector<std::string> words;
    while (words.size() < count) {
        std::string word;
        size_t parts = 1 + random() % 4;
        for (size_t i = 0; i < parts; ++i)
            word += syllables[random() % (sizeof syllables / sizeof *syllables)];
        if (word.find("rio") != std::string::npos || word.find("janeiro") != std::string::npos)
            continue;
        if (seen.insert(word).second)
            words.push_back(word);
    }
    // Ranks: "de" like a common word, "brasil" frequent, its family and the phrase's words less so.
    words[20] = "brasil";
    words[400] = "rio";
    words[900] = "janeiro";
    words[1500] = "brasileiro";
    words[3000] = "brasilia";
    words[9000] = "brasa";
    words[200] = "sao";
    words[300] = "paulo";
    return words;
}

// The corpus at a size: each section's share of the full almanac's 25,500 items.
Corpus makeCorpus(int32_t size)
{
    std::mt19937 random(1998);
    Corpus corpus;
    corpus.vocabulary = makeVocabulary(60000, random);
    // Zipf: rank r drawn with weight 1 / (r + 1).
    std::vector<double> cumulative(corpus.vocabulary.size());
    double sum = 0;
    for (size_t r = 0; r < cumulative.size(); ++r)
        cumulative[r] = sum += 1.0 / double(r + 1);
    std::uniform_real_distribution<double> uniform(0, sum);
    auto word = [&]() -> const std::string& {
        size_t r = size_t(std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random)) - cumulative.begin());
        return corpus.vocabulary[std::min(r, cumulative.size() - 1)];
    };
    struct Section {
        int32_t bit;
        const char* label;
        int32_t count;
        int32_t words;
    };
    const Section sections[] = { { 64, "Verbetes", 12000, 300 }, { 16, "M\xED" "dias", 8000, 30 },
        { 8, "Linha do Tempo", 3000, 40 }, { 4, "Curiosidades", 1500, 60 }, { 32, "Retrospectiva", 1000, 120 } };
    for (const Section& section : sections) {
        int32_t count = std::max<int32_t>(1, int32_t(int64_t(section.count) * size / 25500));
        for (int32_t n = 1; n <= count; ++n) {
            Item item;
            item.id = section.bit << 16 | n;
            item.section = section.bit;
            std::string heading = word() + " " + word();
            heading[0] = char(heading[0] - 'a' + 'A');
            item.heading = heading;
            std::string body;
            for (int32_t w = 0; w < section.words; ++w) {
                body += word();
                // Some entries name the city, a few of them as the phrase.
                if (section.bit == 64 && w == 10 && n % 13 == 0)
                    body += n % 2 ? " rio janeiro" : " janeiro rio";
                body += (w % 12 == 11) ? ". " : " ";
            }
            item.text = section.bit == 64 ? "{\\b " + heading + "}\\par\\par " + body : body;
            item.name = std::string(section.label) + ": " + heading;
            corpus.items.push_back(std::move(item));
        }
    }
    // The agenda's year, whatever the size: each day found by its short text (a holiday, the
    // moon, a "você sabia"), named by its date.
    static const char* const weekdays[] = { "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab" };
    for (int32_t n = 0; n < agendaDays; ++n) {
        Item day;
        day.id = 1 << 16 | n;
        day.section = 1;
        std::string text;
        for (int32_t w = 0; w < 16; ++w) {
            text += word();
            if (w == 5 && n % 29 == 0)
                text += n % 2 ? " rio janeiro" : " janeiro rio";
            text += " ";
        }
        day.text = text;
        day.name = "Agenda: " + std::string(weekdays[(n + 4) % 7]) + ", " + std::to_string(n) + " 1998";
        corpus.items.push_back(std::move(day));
    }
    return corpus;
}

struct OurSide {
    qelValue names;
    qelValue listIds;
    qelValue entries;
    std::string folder;
};

OurSide writeOurFiles(const Corpus& corpus, const std::string& folder)
{
    KeywordWriter writer;
    for (const Item& item : corpus.items)
        writer.addRichText(item.id, item.heading + " " + item.text);
    std::string error;
    if (!writer.write(folder + "/KeyWord.idx", folder + "/KeyWord.dat", error)) {
        std::fprintf(stderr, "search_bench: %s\n", error.c_str());
        std::exit(1);
    }
    std::printf("keyword index: %zu words\n", writer.wordCount());
    {
        qelValue names = qelCreateIndex(qelValue((folder + "/GNRNList.IDX").c_str()));
        qelValue listIds = qelCreateIndex(qelValue((folder + "/VDBLstID.IDX").c_str()));
        std::remove((folder + "/Verbetes.DAT").c_str());
        qelValue entries = qelCreateArchive(qelValue((folder + "/Verbetes.DAT").c_str()), 12001);
        int32_t record = 0;
        for (const Item& item : corpus.items) {
            qelIndexObjectOf(names)->put(qelValue(item.id), qelValue(item.name.c_str()));
            if (item.section != 64)
                continue;
            qelValue list = qelMakeList(6, 100, QEL_GENERAL_LIST);
            for (const qelValue& element : { qelValue(item.id & 0xFFFF), qelValue(item.heading.c_str()),
                     qelValue(item.heading.c_str()), qelValue(1), qelValue(item.text.c_str()) })
                qelListObjectOf(list)->append(element);
            qelArchiveOf(entries)->add(list);
            qelIndexObjectOf(listIds)->put(qelValue(item.id & 0xFFFF), qelValue(record++));
        }
        qelArchiveOf(entries)->flush();
        // What each entry's page shows, item n for record n, as the disk builder writes it.
        std::remove((folder + "/KeyWord.pag").c_str());
        qelValue shown = qelCreateArchive(qelValue((folder + "/KeyWord.pag").c_str()), record + 1);
        for (int32_t n = 0; n < record; ++n)
            qelArchiveOf(shown)->add(entryShownTextsItem(qelGet(entries, n)));
        qelArchiveOf(shown)->flush();
        // The agenda's records, record n for day n: [day, date, moon, text, moon's text, flag, fact].
        std::remove((folder + "/Agenda.dat").c_str());
        qelValue agenda = qelCreateArchive(qelValue((folder + "/Agenda.dat").c_str()), agendaDays + 1);
        for (const Item& item : corpus.items) {
            if (item.section != 1)
                continue;
            qelValue list = qelMakeList(8, 100, QEL_GENERAL_LIST);
            for (const qelValue& element : { qelValue(item.id & 0xFFFF), qelValue(item.name.c_str()), qelValue("Nova"),
                     qelValue(item.text.c_str()), qelValue(""), qelValue(0), qelValue("") })
                qelListObjectOf(list)->append(element);
            qelArchiveOf(agenda)->add(list);
        }
        qelArchiveOf(agenda)->flush();
    }
    OurSide side;
    side.folder = folder;
    side.names = qelOpenIndex(qelValue((folder + "/GNRNList.IDX").c_str()), 0, 0);
    return side;
}

int signedCompare(void*, int la, const void* a, int lb, const void* b)
{
    std::string x(static_cast<const char*>(a), size_t(la));
    std::string y(static_cast<const char*>(b), size_t(lb));
    return SearchEngine::compareNames(x, y);
}

sqlite3* writeFts(const Corpus& corpus, const std::string& path)
{
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_create_collation(db, "SIGNED", SQLITE_UTF8, nullptr, signedCompare);
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
        "CREATE VIRTUAL TABLE items USING fts5(body, pid UNINDEXED, section UNINDEXED, name UNINDEXED,"
        " tokenize='unicode61 remove_diacritics 0', prefix='2 3 4');",
        nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO items(body, pid, section, name) VALUES(?, ?, ?, ?)", -1, &insert, nullptr);
    for (const Item& item : corpus.items) {
        std::string body;
        for (const std::string& w : KeywordWriter::wordsOf(KeywordWriter::plainText(item.heading + " " + item.text)))
            body += w + " ";
        std::string name = item.name;
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            else if (uint8_t(c) >= 0xC0 && uint8_t(c) <= 0xDE && uint8_t(c) != 0xD7)
                c = char(uint8_t(c) + 0x20);
        sqlite3_bind_text(insert, 1, body.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, item.id);
        sqlite3_bind_int(insert, 3, item.section);
        sqlite3_bind_blob(insert, 4, name.data(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

struct NoCancel final : SearchCancel {
    bool cancelRequested() override { return false; }
};

struct Query {
    std::string label;
    std::string ours;
    std::string fts; // the FTS5 statement
};

std::vector<int32_t> runOurs(
    OurSide& side, KeywordFiles& keywords, EntryRecordTexts& entries, AgendaDayTexts& days, const std::string& query)
{
    IndexNames names(side.names);
    NoCancel cancel;
    SearchEngine engine(keywords, names, entries, days, cancel);
    int32_t mask = SearchEngine::allSections;
    bool phrase = false;
    return engine.search(query, mask, phrase);
}

std::vector<int32_t> runFts(sqlite3* db, const std::string& sql)
{
    std::vector<int32_t> ids;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    return ids;
}

struct Timing {
    double median;
    double p95;
};

Timing timeRuns(int runs, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms[std::min(ms.size() - 1, size_t(std::ceil(0.95 * double(ms.size()))) - 1)] };
}

// Writes both sides for a corpus of that size, checks that they agree on every query and prints
// the timings; false when a query's results differ.
bool runSize(int32_t size, int runs)
{
    // A folder of this run, removed when the size is done: a second run at once has its own.
    TempFolder scratch("qel_search_bench");
    std::string folder = scratch.string();

    Corpus corpus = makeCorpus(size);
    std::printf("\ncorpus: %zu items, vocabulary %zu words\n", corpus.items.size(), corpus.vocabulary.size());
    OurSide ours = writeOurFiles(corpus, folder);
    sqlite3* db = writeFts(corpus, folder + "/fts.db");
    KeywordFiles keywords(qelOpenIndex(qelValue((folder + "/KeyWord.idx").c_str()), 0, 0),
        qelOpenArchive(qelValue((folder + "/KeyWord.dat").c_str()), 0));
    // The entry files open at the first phrase search and stay open, as the dialog keeps them.
    EntryRecordTexts entries([&ours](qelValue& listIds, qelValue& records, qelValue& shown) {
        listIds = qelOpenIndex(qelValue((ours.folder + "/VDBLstID.IDX").c_str()), 0, 0);
        records = qelOpenArchive(qelValue((ours.folder + "/Verbetes.DAT").c_str()), 0);
        shown = qelOpenArchive(qelValue((ours.folder + "/KeyWord.pag").c_str()), 0);
    });
    // The agenda's records, read at the first phrase and kept, as the dialog keeps them.
    AgendaDayTexts days(
        [&ours](qelValue& records) { records = qelOpenArchive(qelValue((ours.folder + "/Agenda.dat").c_str()), 0); });
    const std::string order = " ORDER BY name COLLATE SIGNED";
    const std::string common = corpus.vocabulary[2];
    const std::string rare = corpus.vocabulary[50000];
    const std::string union3 = corpus.vocabulary[700] + " " + corpus.vocabulary[5000] + " " + corpus.vocabulary[20000];
    const Query queries[] = {
        { "common word", common, "SELECT pid FROM items WHERE items MATCH '" + common + "'" + order },
        { "rare word", rare, "SELECT pid FROM items WHERE items MATCH '" + rare + "'" + order },
        { "3-word union", union3,
            "SELECT pid FROM items WHERE items MATCH '" + corpus.vocabulary[700] + " OR " + corpus.vocabulary[5000]
                + " OR " + corpus.vocabulary[20000] + "'" + order },
        { "bras*", "bras*", "SELECT pid FROM items WHERE items MATCH 'bras*'" + order },
        { "a*", "a*", "SELECT pid FROM items WHERE items MATCH 'a*'" + order },
        { "*", "*", "SELECT pid FROM items" + order },
        { "(rio janeiro)", "(rio janeiro)",
            "SELECT pid FROM items WHERE items MATCH '\"rio janeiro\"' AND section IN (64, 1)" + order },
    };

    bool same = true;
    double everythingRatio = 0;
    double phraseRatio = 0;
    std::printf("\n%-16s %8s %12s %12s %12s %12s %8s\n", "query", "items", "ours med", "ours p95", "fts5 med",
        "fts5 p95", "ratio");
    for (const Query& query : queries) {
        std::vector<int32_t> a = runOurs(ours, keywords, entries, days, query.ours);
        std::vector<int32_t> b = runFts(db, query.fts);
        std::vector<int32_t> sa(a), sb(b);
        std::sort(sa.begin(), sa.end());
        std::sort(sb.begin(), sb.end());
        if (sa != sb) {
            same = false;
            std::printf("%-16s DIFFERENT SETS: ours %zu, fts5 %zu\n", query.label.c_str(), a.size(), b.size());
            continue;
        }
        Timing t1 = timeRuns(runs, [&] { runOurs(ours, keywords, entries, days, query.ours); });
        Timing t2 = timeRuns(runs, [&] { runFts(db, query.fts); });
        std::printf("%-16s %8zu %10.2fms %10.2fms %10.2fms %10.2fms %7.2fx\n", query.label.c_str(), a.size(),
            t1.median, t1.p95, t2.median, t2.p95, t1.median / t2.median);
        if (query.ours == "*")
            everythingRatio = t1.median / t2.median;
        if (query.ours == "(rio janeiro)")
            phraseRatio = t1.median / t2.median;
    }
    // Why 100,000 items: the largest corpus, where the sort by name of every item weighs most.
    if (size == 100000 && everythingRatio > 0)
        bench::printRatioGoal("\"*\" over 100000 items, ours / fts5", everythingRatio, 1);
    // The phrase at every size: its candidates' shown texts are read at each search.
    if (phraseRatio > 0)
        bench::printRatioGoal(
            ("\"(rio janeiro)\" over " + std::to_string(size) + " items, ours / fts5").c_str(), phraseRatio, 1);
    sqlite3_close(db);
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage
        = "Usage: search_bench [RUNS [SIZE...]]\n"
          "Times the word search against its peer over indexes of SIZE items (1000 10000 25500\n"
          "100000), the median of RUNS runs (15), and checks both find the same.\n";
    if (std::optional<int> status = bench::printUsageIfAsked(argc, argv, usage))
        return *status;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return bench::refuseUnknown(argv[i], usage);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<int32_t> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = { 1000, 10000, 25500, 100000 };
    bool same = true;
    for (int32_t size : sizes)
        same = runSize(size, runs) && same;
    std::printf("\nresults %s\n", same ? "identical on both sides" : "DIFFER");
    return same ? 0 : 1;
}
