// The keyed index object against SQLite and LMDB on the same deterministic key sets: 10,000 and
// 200,000 keys of 5 to 40 bytes (some cp1252 letters) with small values, and 10,000 keys with
// values of 2 to 10 KB. Operations: bulk build in ascending key order, point get (hit and miss,
// random order), prefix scans of 1 to 3 characters, a full scan, and open + get + close (the
// program's own pattern). A set of 1,000,000 small keys is built once and only scanned whole.
// Prints the time ratios against each peer at the end, and the goal lines.
//
// SQLite is set up as its users set it up: pages of 4 KB (its default), a WITHOUT ROWID table
// keyed by k where rows are small, and for the values of several kilobytes a rowid table with a
// unique index on k (a WITHOUT ROWID row that large overflows its page, so every key comparison
// of a lookup would read the overflow); journal off, prepared statements reused, lookups inside
// one transaction; point gets also with a cache of 10 KB (cache_size=-10), the record library's
// page cache (ten pages of 1 KB) before the index object enlarged it. LMDB: one read transaction
// per batch (per call for open + get + close); its 4 KB memory-mapped pages make it an upper
// bound rather than a like-for-like peer. Its get hands out a pointer into the map and reads
// none of the value; lmdb_copy also copies the value out, as a caller that keeps it does (our
// get hands out a value of its own), which is what a get of values of several kilobytes costs.
//
// Durability is the same on every side: the record library flushes the file to the disk when
// an index built for writing is closed, so SQLite syncs its commit (synchronous=FULL) and LMDB
// its environment once at the end of a build.

#include "framework/runtime/Buffer.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "recdb/index/IndexObject.h"
#include "tests/support/TempFolder.h"

#include "bench/GoalLine.h"
#include "bench/RatioReporter.h"
#include "bench/Usage.h"
#include <benchmark/benchmark.h>
#include <lmdb.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct DataSet {
    std::string name;
    std::vector<std::string> keys; // ascending unsigned bytes
    std::vector<std::string> values;
    std::vector<size_t> order; // a random visiting order of the keys
    std::vector<std::string> misses;
    std::vector<std::string> prefixes;
    std::string folder;
    bool scanOnly { false }; // built once, then only the full scan
    bool largeValues { false }; // values of several kilobytes
};

const char* const syllables[] = { "ba", "ca", "da", "fe", "gu", "lha", "ma", "nho", "pe", "qui", "ra", "sa", "ta", "vi",
    "xo", "zu", "\xe3o", "\xe7\xe3", "\xe9", "\xed", "\xf3", "\xe2n", "tr", "es", " de ", "-" };

std::string makeKey(std::mt19937& random)
{
    size_t length = 5 + random() % 36;
    std::string key;
    key += char('A' + random() % 26);
    while (key.size() < length)
        key += syllables[random() % (sizeof syllables / sizeof *syllables)];
    key.resize(length);
    return key;
}

// The benchmark's files, in a folder of this run: a second run at once has its own, and the
// folder goes when the program ends.
std::string root()
{
    static TempFolder folder("qel_index_bench");
    return folder.string();
}

DataSet makeSet(const std::string& name, size_t count, size_t minValue, size_t maxValue, uint32_t seed)
{
    DataSet d;
    d.name = name;
    std::mt19937 random(seed);
    std::map<std::string, int> unique;
    while (unique.size() < count)
        unique[makeKey(random)] = 0;
    for (auto& [key, unused] : unique)
        d.keys.push_back(key);
    for (size_t i = 0; i < count; ++i) {
        std::string value(minValue + random() % (maxValue - minValue + 1), '\0');
        for (char& c : value)
            c = char(random());
        d.values.push_back(value);
    }
    d.order.resize(count);
    for (size_t i = 0; i < count; ++i)
        d.order[i] = i;
    std::shuffle(d.order.begin(), d.order.end(), random);
    while (d.misses.size() < 1000) {
        std::string key = makeKey(random) + "#";
        if (!unique.count(key))
            d.misses.push_back(key);
    }
    for (int i = 0; i < 200; ++i)
        d.prefixes.push_back(d.keys[random() % count].substr(0, 1 + random() % 3));
    d.folder = root() + "/" + name;
    std::filesystem::create_directories(d.folder);
    return d;
}

std::vector<DataSet>& sets()
{
    static std::vector<DataSet> all = [] {
        std::vector<DataSet> s;
        s.push_back(makeSet("10k", 10000, 2, 200, 1));
        s.push_back(makeSet("200k", 200000, 2, 200, 2));
        s.push_back(makeSet("10k_large", 10000, 2048, 10240, 3));
        s.back().largeValues = true;
        s.push_back(makeSet("1M", 1000000, 2, 200, 4));
        s.back().scanOnly = true;
        return s;
    }();
    return all;
}

// The upper bound of the keys that begin with a prefix (its last byte raised; prefixes here never
// end in 0xFF).
std::string prefixEnd(std::string prefix)
{
    prefix.back() = char(uint8_t(prefix.back()) + 1);
    return prefix;
}

bool startsWith(const void* data, size_t size, const std::string& prefix)
{
    return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

// --- our index ------------------------------------------------------------------------------

std::string indexPath(const DataSet& d)
{
    return d.folder + "/data.idx";
}

void buildIndex(const DataSet& d)
{
    std::filesystem::remove(indexPath(d));
    qelValue index = qelCreateIndex(qelStringValue(indexPath(d).c_str()));
    for (size_t i = 0; i < d.keys.size(); ++i) {
        qelValue value = qelBufferFromMemory(const_cast<char*>(d.values[i].data()), int32_t(d.values[i].size()), 1);
        qelPut(index, qelStringValueN(d.keys[i].data(), int32_t(d.keys[i].size())), value);
    }
}

struct OpenIndex {
    explicit OpenIndex(const DataSet& d)
        : value(qelOpenIndex(qelStringValue(indexPath(d).c_str()), 0, 0))
        , object(qelIndexObjectOf(value))
    {
    }
    qelValue value;
    qelIndexObject* object;
};

// --- SQLite ---------------------------------------------------------------------------------

std::string sqlitePath(const DataSet& d)
{
    return d.folder + "/data.sqlite";
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

sqlite3* openSqlite(const DataSet& d, bool create)
{
    sqlite3* db = nullptr;
    int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    check(sqlite3_open_v2(sqlitePath(d).c_str(), &db, flags, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;", nullptr,
              nullptr, nullptr),
        db);
    return db;
}

void buildSqlite(const DataSet& d)
{
    std::filesystem::remove(sqlitePath(d));
    sqlite3* db = openSqlite(d, true);
    const char* table = d.largeValues ? "CREATE TABLE kv(id INTEGER PRIMARY KEY, k BLOB NOT NULL UNIQUE, v BLOB);"
                                      : "CREATE TABLE kv(k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID;";
    check(sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA page_size=4096;", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, table, nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert;
    check(sqlite3_prepare_v2(db, "INSERT INTO kv(k, v) VALUES(?, ?)", -1, &insert, nullptr), db);
    for (size_t i = 0; i < d.keys.size(); ++i) {
        sqlite3_bind_blob(insert, 1, d.keys[i].data(), int(d.keys[i].size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 2, d.values[i].data(), int(d.values[i].size()), SQLITE_STATIC);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// --- LMDB -----------------------------------------------------------------------------------

std::string lmdbPath(const DataSet& d)
{
    return d.folder + "/data.mdb";
}

MDB_env* openLmdb(const DataSet& d, bool write)
{
    MDB_env* env;
    mdb_env_create(&env);
    mdb_env_set_mapsize(env, size_t(1) << 30);
    unsigned flags = MDB_NOSUBDIR | MDB_NOLOCK | (write ? MDB_NOSYNC | MDB_WRITEMAP : MDB_RDONLY);
    if (mdb_env_open(env, lmdbPath(d).c_str(), flags, 0644) != 0) {
        std::fprintf(stderr, "lmdb: cannot open %s\n", lmdbPath(d).c_str());
        std::exit(1);
    }
    return env;
}

void buildLmdb(const DataSet& d)
{
    std::filesystem::remove(lmdbPath(d));
    std::filesystem::remove(lmdbPath(d) + "-lock");
    MDB_env* env = openLmdb(d, true);
    MDB_txn* txn;
    MDB_dbi dbi;
    mdb_txn_begin(env, nullptr, 0, &txn);
    mdb_dbi_open(txn, nullptr, 0, &dbi);
    for (size_t i = 0; i < d.keys.size(); ++i) {
        MDB_val k { d.keys[i].size(), const_cast<char*>(d.keys[i].data()) };
        MDB_val v { d.values[i].size(), const_cast<char*>(d.values[i].data()) };
        mdb_put(txn, dbi, &k, &v, 0);
    }
    mdb_txn_commit(txn);
    mdb_env_sync(env, 1);
    mdb_env_close(env);
}

struct LmdbReader {
    explicit LmdbReader(const DataSet& d)
        : env(openLmdb(d, false))
    {
        mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn);
        mdb_dbi_open(txn, nullptr, 0, &dbi);
    }
    ~LmdbReader()
    {
        mdb_txn_abort(txn);
        mdb_env_close(env);
    }
    MDB_env* env;
    MDB_txn* txn;
    MDB_dbi dbi;
};

// --- the benchmarks -------------------------------------------------------------------------

void ensureBuilt(const DataSet& d)
{
    static std::map<std::string, bool> built;
    if (built[d.name])
        return;
    buildIndex(d);
    buildSqlite(d);
    buildLmdb(d);
    built[d.name] = true;
}

// A full scan makes as many values as the set holds: the first scan of a large set takes the
// pooled allocator's memory from the system page by page (a cost a running program has paid
// already) and can take longer than one measurement, so its figure would be that first use
// alone. Full scans run three times and count their median, on every side alike.
constexpr int scanRepetitions = 3;

void registerFullScans(const DataSet& d)
{
    const DataSet* p = &d;
    auto timing
        = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Repetitions(scanRepetitions); };
    timing(benchmark::RegisterBenchmark(("full_scan/" + d.name + "/index").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        OpenIndex index(*p);
        for (auto _ : s)
            benchmark::DoNotOptimize(index.object->valuesWithPrefix(qelStringValue(""), nullptr));
    }));
    // Our scan hands out a list of values of its own; sqlite_copy keeps each value as well, as
    // a caller of SQLite that wants the values (not a pointer valid until the next step) does.
    for (bool copy : { false, true }) {
        std::string peer = copy ? "/sqlite_copy" : "/sqlite";
        timing(benchmark::RegisterBenchmark(("full_scan/" + d.name + peer).c_str(), [p, copy](benchmark::State& s) {
            ensureBuilt(*p);
            sqlite3* db = openSqlite(*p, false);
            sqlite3_stmt* select;
            check(sqlite3_prepare_v2(db, "SELECT v FROM kv ORDER BY k", -1, &select, nullptr), db);
            for (auto _ : s) {
                std::vector<std::string> values;
                while (sqlite3_step(select) == SQLITE_ROW) {
                    const void* value = sqlite3_column_blob(select, 0);
                    if (copy)
                        values.emplace_back(static_cast<const char*>(value), size_t(sqlite3_column_bytes(select, 0)));
                    benchmark::DoNotOptimize(value);
                }
                sqlite3_reset(select);
                benchmark::DoNotOptimize(values);
            }
            sqlite3_finalize(select);
            sqlite3_close(db);
        }));
    }
    timing(benchmark::RegisterBenchmark(("full_scan/" + d.name + "/lmdb").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        LmdbReader reader(*p);
        MDB_cursor* cursor;
        mdb_cursor_open(reader.txn, reader.dbi, &cursor);
        for (auto _ : s) {
            MDB_val k, v;
            for (int rc = mdb_cursor_get(cursor, &k, &v, MDB_FIRST); rc == 0;
                 rc = mdb_cursor_get(cursor, &k, &v, MDB_NEXT))
                benchmark::DoNotOptimize(v.mv_data);
        }
        mdb_cursor_close(cursor);
    }));
}

void registerSet(DataSet& d)
{
    const DataSet* p = &d;
    if (d.scanOnly) {
        registerFullScans(d);
        return;
    }
    int buildRuns = d.keys.size() > 50000 ? 1 : 3;
    benchmark::RegisterBenchmark(("build/" + d.name + "/index").c_str(),
        [p](benchmark::State& s) {
            for (auto _ : s)
                buildIndex(*p);
        })
        ->Iterations(buildRuns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("build/" + d.name + "/sqlite").c_str(),
        [p](benchmark::State& s) {
            for (auto _ : s)
                buildSqlite(*p);
        })
        ->Iterations(buildRuns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("build/" + d.name + "/lmdb").c_str(),
        [p](benchmark::State& s) {
            for (auto _ : s)
                buildLmdb(*p);
        })
        ->Iterations(buildRuns)
        ->Unit(benchmark::kMillisecond);

    for (bool hit : { true, false }) {
        std::string op = hit ? "get_hit/" : "get_miss/";
        auto keyAt = [p, hit](size_t i) -> const std::string& {
            return hit ? p->keys[p->order[i % p->order.size()]] : p->misses[i % p->misses.size()];
        };
        benchmark::RegisterBenchmark((op + d.name + "/index").c_str(), [p, keyAt](benchmark::State& s) {
            ensureBuilt(*p);
            OpenIndex index(*p);
            size_t i = 0;
            for (auto _ : s) {
                const std::string& key = keyAt(i++);
                benchmark::DoNotOptimize(index.object->get(qelStringValueN(key.data(), int32_t(key.size()))));
            }
        });
        for (bool smallCache : { false, true }) {
            std::string peer = smallCache ? "/sqlite_cache10" : "/sqlite";
            benchmark::RegisterBenchmark((op + d.name + peer).c_str(), [p, keyAt, smallCache](benchmark::State& s) {
                ensureBuilt(*p);
                sqlite3* db = openSqlite(*p, false);
                if (smallCache)
                    sqlite3_exec(db, "PRAGMA cache_size=-10;", nullptr, nullptr, nullptr);
                sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
                sqlite3_stmt* select;
                check(sqlite3_prepare_v2(db, "SELECT v FROM kv WHERE k = ?", -1, &select, nullptr), db);
                size_t i = 0;
                for (auto _ : s) {
                    const std::string& key = keyAt(i++);
                    sqlite3_bind_blob(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
                    if (sqlite3_step(select) == SQLITE_ROW)
                        benchmark::DoNotOptimize(sqlite3_column_blob(select, 0));
                    sqlite3_reset(select);
                }
                sqlite3_finalize(select);
                sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            });
        }
        // LMDB hands out a pointer into its map without reading the value; a caller that keeps
        // the value (as ours hands out a value of its own) copies it out: lmdb_copy.
        for (bool copy : { false, true }) {
            std::string peer = copy ? "/lmdb_copy" : "/lmdb";
            benchmark::RegisterBenchmark((op + d.name + peer).c_str(), [p, keyAt, copy](benchmark::State& s) {
                ensureBuilt(*p);
                LmdbReader reader(*p);
                size_t i = 0;
                for (auto _ : s) {
                    const std::string& key = keyAt(i++);
                    MDB_val k { key.size(), const_cast<char*>(key.data()) };
                    MDB_val v;
                    int found = mdb_get(reader.txn, reader.dbi, &k, &v);
                    benchmark::DoNotOptimize(found);
                    if (copy && found == 0) {
                        std::string value(static_cast<const char*>(v.mv_data), v.mv_size);
                        benchmark::DoNotOptimize(value);
                    }
                }
            });
        }
    }

    benchmark::RegisterBenchmark(("prefix/" + d.name + "/index").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        OpenIndex index(*p);
        size_t i = 0;
        for (auto _ : s) {
            const std::string& prefix = p->prefixes[i++ % p->prefixes.size()];
            benchmark::DoNotOptimize(
                index.object->valuesWithPrefix(qelStringValueN(prefix.data(), int32_t(prefix.size())), nullptr));
        }
    });
    benchmark::RegisterBenchmark(("prefix/" + d.name + "/sqlite").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        sqlite3* db = openSqlite(*p, false);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* select;
        check(sqlite3_prepare_v2(db, "SELECT v FROM kv WHERE k >= ? AND k < ? ORDER BY k", -1, &select, nullptr), db);
        size_t i = 0;
        for (auto _ : s) {
            const std::string& prefix = p->prefixes[i++ % p->prefixes.size()];
            std::string end = prefixEnd(prefix);
            sqlite3_bind_blob(select, 1, prefix.data(), int(prefix.size()), SQLITE_STATIC);
            sqlite3_bind_blob(select, 2, end.data(), int(end.size()), SQLITE_STATIC);
            while (sqlite3_step(select) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_blob(select, 0));
            sqlite3_reset(select);
        }
        sqlite3_finalize(select);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    benchmark::RegisterBenchmark(("prefix/" + d.name + "/lmdb").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        LmdbReader reader(*p);
        MDB_cursor* cursor;
        mdb_cursor_open(reader.txn, reader.dbi, &cursor);
        size_t i = 0;
        for (auto _ : s) {
            const std::string& prefix = p->prefixes[i++ % p->prefixes.size()];
            MDB_val k { prefix.size(), const_cast<char*>(prefix.data()) };
            MDB_val v;
            for (int rc = mdb_cursor_get(cursor, &k, &v, MDB_SET_RANGE);
                 rc == 0 && startsWith(k.mv_data, k.mv_size, prefix); rc = mdb_cursor_get(cursor, &k, &v, MDB_NEXT))
                benchmark::DoNotOptimize(v.mv_data);
        }
        mdb_cursor_close(cursor);
    });

    registerFullScans(d);

    benchmark::RegisterBenchmark(("open_get_close/" + d.name + "/index").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        qelValue name = qelStringValue(indexPath(*p).c_str());
        size_t i = 0;
        for (auto _ : s) {
            const std::string& key = p->keys[p->order[i++ % p->order.size()]];
            qelValue index = qelOpenIndex(name, 0, 0);
            benchmark::DoNotOptimize(qelGet(index, qelStringValueN(key.data(), int32_t(key.size()))));
        }
    });
    benchmark::RegisterBenchmark(("open_get_close/" + d.name + "/sqlite").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        size_t i = 0;
        for (auto _ : s) {
            const std::string& key = p->keys[p->order[i++ % p->order.size()]];
            sqlite3* db = nullptr;
            sqlite3_open_v2(sqlitePath(*p).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* select;
            check(sqlite3_prepare_v2(db, "SELECT v FROM kv WHERE k = ?", -1, &select, nullptr), db);
            sqlite3_bind_blob(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_blob(select, 0));
            sqlite3_finalize(select);
            sqlite3_close(db);
        }
    });
    benchmark::RegisterBenchmark(("open_get_close/" + d.name + "/lmdb").c_str(), [p](benchmark::State& s) {
        ensureBuilt(*p);
        size_t i = 0;
        for (auto _ : s) {
            const std::string& key = p->keys[p->order[i++ % p->order.size()]];
            LmdbReader reader(*p);
            MDB_val k { key.size(), const_cast<char*>(key.data()) };
            MDB_val v;
            benchmark::DoNotOptimize(mdb_get(reader.txn, reader.dbi, &k, &v));
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    // The options first: a word refused, or the help, makes no data set.
    benchmark::Initialize(&argc, argv);
    if (std::optional<int> status = bench::refuseWordsLeft(argc, argv))
        return *status;
    for (DataSet& d : sets())
        registerSet(d);
    // Values held for the whole run keep the pooled allocator's chunks, as the program does.
    qelValue resident = qelStringValue("resident");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nTime ratios, our index / peer (below 1: ours is faster)\n");
    std::printf("%-28s %10s %16s %12s %10s %12s\n", "operation", "/ sqlite", "/ sqlite_cache10", "/ sqlite_copy",
        "/ lmdb", "/ lmdb_copy");
    const char* const operations[] = { "build", "get_hit", "get_miss", "prefix", "full_scan", "open_get_close" };
    const bench::Times& t = reporter.times;
    for (const char* op : operations) {
        for (const DataSet& d : sets()) {
            std::string base = std::string(op) + "/" + d.name + "/";
            if (!t.count(base + "index"))
                continue;
            auto ratio = [&](const char* peer) {
                char text[16] = "-";
                if (std::optional<double> r = bench::timeRatio(t, base + "index", base + peer))
                    std::snprintf(text, sizeof text, "%.2f", *r);
                return std::string(text);
            };
            std::printf("%-28s %10s %16s %12s %10s %12s\n", (std::string(op) + "/" + d.name).c_str(),
                ratio("sqlite").c_str(), ratio("sqlite_cache10").c_str(), ratio("sqlite_copy").c_str(),
                ratio("lmdb").c_str(), ratio("lmdb_copy").c_str());
        }
    }

    // The goals: a get of a value of several kilobytes reads the value, as a caller of LMDB that
    // keeps it copies it out, so LMDB's pointer alone is no measure of that; LMDB builds and
    // opens are left out, its memory map sized and synced once being no like-for-like for a
    // record file. The full scan is held against SQLite handing out pointers, and against the
    // peer that does its work (sqlite_copy keeps every value, as ours hands out a list of them):
    // the gap to the first is the making of the values, which the reason says. A value of several
    // kilobytes is stored by ours in pieces of at most 244 bytes (its key included), four to a
    // 1 KB page (the file's format), and a get gathers them, where LMDB keeps it whole on pages of
    // its own.
    struct Goal {
        const char* op;
        const char* peer;
        double ceiling;
        bool largeValues; // the goal of the set of large values, else of the others
        const char* reason { "" };
    };
    const Goal goals[] = {
        { "build", "sqlite", 1, false },
        { "build", "sqlite", 1, true },
        { "get_hit", "sqlite", 1, false },
        { "get_hit", "sqlite", 1, true },
        { "get_hit", "lmdb", 2, false },
        { "get_hit", "lmdb_copy", 2, true, " (ours gathers its pieces)" },
        { "full_scan", "sqlite", 2, false, " (ours makes the values)" },
        { "full_scan", "sqlite", 2, true, " (ours makes the values)" },
        { "full_scan", "sqlite_copy", 2, false },
        { "full_scan", "sqlite_copy", 2, true },
        { "open_get_close", "sqlite", 1, false },
        { "open_get_close", "sqlite", 1, true },
    };
    for (const Goal& goal : goals) {
        for (const DataSet& d : sets()) {
            std::string base = std::string(goal.op) + "/" + d.name + "/";
            if (d.largeValues != goal.largeValues)
                continue;
            std::string what = std::string(goal.op) + " " + d.name + ", ours / " + goal.peer + goal.reason;
            bench::printRatioGoal(t, base + "index", base + goal.peer, what, goal.ceiling);
        }
    }
    for (const DataSet& d : sets()) {
        auto size = [](const std::string& path) {
            std::error_code error;
            auto n = std::filesystem::file_size(path, error);
            return error ? 0.0 : double(n);
        };
        // The LMDB file is a sparse map: count its pages in use instead.
        auto lmdbSize = [&d] {
            LmdbReader reader(d);
            MDB_stat stat;
            mdb_stat(reader.txn, reader.dbi, &stat);
            return double(stat.ms_psize) * double(stat.ms_branch_pages + stat.ms_leaf_pages + stat.ms_overflow_pages);
        };
        if (std::filesystem::exists(indexPath(d)))
            std::printf("file size per key, %s: index %.1f, sqlite %.1f, lmdb %.1f bytes\n", d.name.c_str(),
                size(indexPath(d)) / double(d.keys.size()), size(sqlitePath(d)) / double(d.keys.size()),
                lmdbSize() / double(d.keys.size()));
    }
    benchmark::Shutdown();
    return 0;
}
