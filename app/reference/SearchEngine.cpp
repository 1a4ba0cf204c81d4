#include "app/reference/SearchEngine.h"

#include "app/reference/records/EntryRecords.h"
#include "app/reference/records/SearchFold.h"
#include "framework/richtext/PlainText.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/CaseMap.h"
#include "framework/runtime/Collation.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <algorithm>
#include <cstring>

namespace {

std::string mapped(const std::string& text, const std::array<uint8_t, 256>& map)
{
    std::string out(text);
    for (char& c : out)
        c = char(map[uint8_t(c)]);
    return out;
}

std::string lowered(const std::string& text)
{
    return mapped(text, qelLowerCaseMap);
}

bool endsWith(const std::string& text, char c)
{
    return !text.empty() && text.back() == c;
}

std::vector<int32_t> mergeUnion(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    std::vector<int32_t> out;
    out.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

} // namespace

namespace {

// How common a byte is in the texts, most common first: the space, then the letters in their
// order of frequency in Portuguese; anything else counts as rare.
int commonness(uint8_t c)
{
    static const char order[] = " aeosridnmutclpvghqbfzjxkwy";
    const char* at = c ? std::strchr(order, c) : nullptr;
    return at ? int(sizeof order - (at - order)) : 0;
}

} // namespace

LowerCasedPhrase::LowerCasedPhrase(std::string phrase)
    : m_phrase(std::move(phrase))
{
    for (size_t i = 1; i < m_phrase.size(); ++i)
        if (commonness(uint8_t(m_phrase[i])) < commonness(uint8_t(m_phrase[m_anchor])))
            m_anchor = i;
    if (m_phrase.empty())
        return;
    for (int c = 0; c < 256; ++c)
        if (qelLowerCaseMap[uint8_t(c)] == uint8_t(m_phrase[m_anchor]))
            m_anchorBytes.push_back(uint8_t(c));
}

bool LowerCasedPhrase::in(std::string_view text) const
{
    size_t n = m_phrase.size();
    if (n == 0)
        return true;
    if (text.size() < n)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto* phrase = reinterpret_cast<const uint8_t*>(m_phrase.data());
    // The anchor's places that leave room for the whole phrase around them.
    const uint8_t* end = bytes + text.size() - (n - 1 - m_anchor);
    auto next = [end](const uint8_t* from, uint8_t c) {
        return static_cast<const uint8_t*>(std::memchr(from, c, size_t(end - from)));
    };
    // The next place of each byte that can stand for the anchor (a letter has two cases; the
    // list on the stack holds more than any letter needs).
    const uint8_t* onStack[8];
    std::vector<const uint8_t*> onHeap;
    size_t count = m_anchorBytes.size();
    if (count > std::size(onStack))
        onHeap.resize(count);
    const uint8_t** places = count > std::size(onStack) ? onHeap.data() : onStack;
    for (size_t i = 0; i < count; ++i)
        places[i] = next(bytes + m_anchor, m_anchorBytes[i]);
    for (;;) {
        size_t first = count;
        for (size_t i = 0; i < count; ++i)
            if (places[i] && (first == count || places[i] < places[first]))
                first = i;
        if (first == count)
            return false;
        const uint8_t* start = places[first] - m_anchor;
        size_t matched = 0;
        while (matched < n && qelLowerCaseMap[start[matched]] == phrase[matched])
            ++matched;
        if (matched == n)
            return true;
        places[first] = places[first] + 1 < end ? next(places[first] + 1, m_anchorBytes[first]) : nullptr;
    }
}

std::string searchShownText(std::string_view richText)
{
    return qelPlainTextOfRichText(richText);
}

bool SearchEntryTexts::holdsPhrase(int32_t listId, const LowerCasedPhrase& phrase)
{
    std::string heading;
    std::string text;
    std::string seeAlso;
    if (!entryTexts(listId, heading, text, seeAlso))
        return false;
    return phrase.in(heading) || phrase.in(searchShownText(text))
        || (!seeAlso.empty() && phrase.in(searchShownText(entrySeeAlsoLine(seeAlso))));
}

SearchEngine::SearchEngine(SearchKeywords& keywords, SearchNames& names, SearchEntryTexts& entries,
    SearchCancel& cancel)
    : m_keywords(keywords)
    , m_names(names)
    , m_entries(entries)
    , m_cancel(cancel)
{
}

SearchEngine::SearchEngine(SearchKeywords& keywords, SearchNames& names, SearchEntryTexts& entries,
    SearchDayTexts& days, SearchCancel& cancel)
    : m_keywords(keywords)
    , m_names(names)
    , m_entries(entries)
    , m_days(&days)
    , m_cancel(cancel)
{
}

std::string SearchEngine::foldQuery(const std::string& query)
{
    return searchFold(query);
}

std::vector<std::string> SearchEngine::tokenize(const std::string& folded)
{
    bool isDelimiter[256] = {};
    for (const char* c = delimiters; *c; ++c)
        isDelimiter[uint8_t(*c)] = true;
    std::vector<std::string> tokens;
    size_t start = 0;
    size_t i = 0;
    // A NUL ends the text, as it ends a string of the framework.
    for (; i < folded.size() && folded[i]; ++i) {
        if (isDelimiter[uint8_t(folded[i])]) {
            tokens.push_back(folded.substr(start, i - start));
            start = i + 1;
        }
    }
    tokens.push_back(folded.substr(start, i - start));
    return tokens;
}

std::vector<SearchEngine::Term> SearchEngine::parse(const std::string& folded, bool& phraseMode)
{
    std::vector<Term> terms;
    if (folded.empty())
        return terms;
    std::vector<std::string> tokens = tokenize(folded);
    // A reader's word is looked up as the index keys a word of the texts, never as one of the
    // index's own keys.
    auto lookup = [&](const std::string& word, std::vector<int32_t>& into) {
        int32_t item = 0;
        if (!word.empty() && m_keywords.lookup(searchid::wordKey(word), item))
            into.push_back(item);
    };
    for (size_t position = 0; position < tokens.size(); ++position) {
        const std::string& token = tokens[position];
        if (token.empty())
            continue;
        Term term;
        bool found = false;
        if (token == "*") {
            // "*" alone asks for every item.
            int32_t item = 0;
            if (m_keywords.lookup(searchid::allItemsKey, item))
                term.items.push_back(item);
            found = !term.items.empty();
        } else if (token.size() > 1 && endsWith(token, '*')) {
            term.kind = Term::Prefix;
            found = m_keywords.prefixItems(token.substr(0, token.size() - 1), term.items);
        } else if (token.front() == '(' && endsWith(token, ')')) {
            if (token.size() > 2) {
                lookup(token.substr(1, token.size() - 2), term.items);
                found = !term.items.empty();
            }
        } else if (token.front() == '(') {
            term.kind = Term::Group;
            lookup(token.substr(1), term.items);
            // A group opened on the last word is dropped whatever it found, without a poll.
            if (position + 1 == tokens.size())
                break;
            while (++position < tokens.size()) {
                const std::string& inner = tokens[position];
                if (endsWith(inner, ')')) {
                    lookup(inner.substr(0, inner.size() - 1), term.items);
                    break;
                }
                lookup(inner, term.items);
            }
            found = !term.items.empty();
            if (found)
                phraseMode = true;
        } else {
            lookup(token, term.items);
            found = !term.items.empty();
        }
        if (found)
            terms.push_back(std::move(term));
        if (cancelled())
            break;
    }
    return terms;
}

std::vector<int32_t> SearchEngine::unionOf(std::vector<std::vector<int32_t>>& lists)
{
    if (lists.empty())
        return {};
    if (lists.size() == 1)
        return std::move(lists.front());
    if (lists.size() == 2)
        return mergeUnion(lists[0], lists[1]);
    // Many lists (a short prefix): mark the ids in a bit set over their range and read it back in
    // order, the same ascending union as merging them pairwise, in one pass over the ids.
    int64_t low = INT32_MAX;
    int64_t high = INT32_MIN;
    size_t total = 0;
    for (const std::vector<int32_t>& list : lists) {
        if (list.empty())
            continue;
        low = std::min<int64_t>(low, list.front());
        high = std::max<int64_t>(high, list.back());
        total += list.size();
    }
    if (total == 0)
        return {};
    std::vector<int32_t> out;
    // Why: the bit set pays only while the range is not far wider than the ids; past that a sort
    // gives the same union at a bounded cost.
    if (high - low > int64_t(total) * 64 + 4096) {
        out.reserve(total);
        for (const std::vector<int32_t>& list : lists)
            out.insert(out.end(), list.begin(), list.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    std::vector<uint64_t> bits(size_t((high - low) / 64 + 1));
    for (const std::vector<int32_t>& list : lists)
        for (int32_t id : list) {
            uint64_t offset = uint64_t(int64_t(id) - low);
            bits[offset / 64] |= uint64_t(1) << (offset % 64);
        }
    out.reserve(total);
    for (size_t word = 0; word < bits.size(); ++word) {
        uint64_t set = bits[word];
        while (set) {
            int bit = __builtin_ctzll(set);
            out.push_back(int32_t(low + int64_t(word * 64 + size_t(bit))));
            set &= set - 1;
        }
    }
    return out;
}

std::vector<int32_t> SearchEngine::combine(const std::vector<Term>& terms)
{
    std::vector<int32_t> running;
    std::vector<int32_t> list;
    for (const Term& term : terms) {
        std::vector<int32_t> current;
        bool stop = false;
        switch (term.kind) {
        case Term::Prefix: {
            std::vector<std::vector<int32_t>> lists;
            lists.reserve(term.items.size());
            for (int32_t item : term.items) {
                if (m_keywords.postings(item, list))
                    lists.push_back(std::move(list));
                list.clear();
                if (cancelled()) {
                    stop = true;
                    break;
                }
            }
            current = unionOf(lists);
            break;
        }
        case Term::Group: {
            bool first = true;
            for (int32_t item : term.items) {
                if (m_keywords.postings(item, list)) {
                    if (first) {
                        current = std::move(list);
                        first = false;
                    } else {
                        std::vector<int32_t> both;
                        std::set_intersection(current.begin(), current.end(), list.begin(), list.end(),
                            std::back_inserter(both));
                        current = std::move(both);
                    }
                }
                list.clear();
                if (cancelled()) {
                    stop = true;
                    break;
                }
            }
            break;
        }
        case Term::Word:
            if (!term.items.empty())
                m_keywords.postings(term.items.front(), current);
            break;
        }
        // Terms combine as a union: a term that finds nothing leaves what the others found.
        if (running.empty())
            running = std::move(current);
        else if (!current.empty())
            running = mergeUnion(running, current);
        if (stop || cancelled())
            break;
    }
    return running;
}

std::vector<int32_t> SearchEngine::filterBySection(const std::vector<int32_t>& ids, int32_t mask)
{
    if (mask == allSections)
        return ids;
    std::vector<int32_t> kept;
    for (int32_t id : ids)
        if (searchid::sectionOf(id) & mask)
            kept.push_back(id);
    return kept;
}

std::string SearchEngine::phraseOf(const std::string& query)
{
    size_t open = query.find('(');
    if (open == std::string::npos)
        return lowered(query);
    size_t close = query.find(')', open + 1);
    size_t end = close == std::string::npos ? query.size() : close;
    return lowered(query.substr(open + 1, end - open - 1));
}

std::vector<int32_t> SearchEngine::filterByPhrase(const std::vector<int32_t>& ids, const std::string& query)
{
    LowerCasedPhrase phrase(phraseOf(query));
    std::vector<int32_t> kept;
    for (int32_t id : ids) {
        bool holds = searchid::sectionOf(id) == searchid::agendaSection
            ? m_days && m_days->holdsPhrase(searchid::numberOf(id), phrase)
            : m_entries.holdsPhrase(searchid::numberOf(id), phrase);
        if (holds)
            kept.push_back(id);
    }
    return kept;
}

int SearchEngine::compareNames(const std::string& a, const std::string& b)
{
    int32_t order = qelCollateForReading(a.c_str(), b.c_str());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void SearchEngine::sortByName(std::vector<int32_t>& ids)
{
    sortByName(ids, true);
}

void SearchEngine::sortByName(std::vector<int32_t>& ids, bool keepUnnamed)
{
    // Each name's reading key is made once, all of them in one buffer, and the sort compares
    // keys as bytes: the order of compareNames without collating two names at every step.
    struct Row {
        size_t offset;
        size_t length;
        int32_t id;
    };
    size_t n = ids.size();
    std::string keys;
    std::vector<Row> rows;
    rows.reserve(n);
    for (int32_t id : ids) {
        std::string name = m_names.nameOf(id);
        if (name.empty() && !keepUnnamed)
            continue;
        size_t offset = keys.size();
        qelAppendReadingKey(keys, name.c_str());
        rows.push_back({ offset, keys.size() - offset, id });
    }
    n = rows.size();
    const char* base = keys.data();
    auto before = [base](const Row& a, const Row& b) {
        int order = std::memcmp(base + a.offset, base + b.offset, std::min(a.length, b.length));
        return order < 0 || (order == 0 && a.length < b.length);
    };
    // The Shell sort with gaps ..., 40, 13, 4, 1: names that compare equal keep the order this
    // sort gives them, which is part of what the list shows.
    size_t h = 1;
    while (h <= n)
        h = 3 * h + 1;
    while (h > 0) {
        if (h < n) {
            for (size_t i = h; i < n; ++i) {
                Row row = rows[i];
                size_t j = i;
                while (j >= h && before(row, rows[j - h])) {
                    rows[j] = rows[j - h];
                    j -= h;
                }
                rows[j] = row;
            }
        }
        h /= 3;
    }
    ids.resize(n);
    for (size_t i = 0; i < n; ++i)
        ids[i] = rows[i].id;
}

void SearchEngine::keepTimelineOrder(std::vector<int32_t>& ids)
{
    // An event's number is its place in the timeline, and a day's its day of the year, so the
    // places of a section's items in the list, which the sort by name gave them, take its items in
    // ascending numbers.
    for (int32_t section : { searchid::timelineSection, searchid::agendaSection }) {
        std::vector<size_t> places;
        std::vector<int32_t> items;
        for (size_t i = 0; i < ids.size(); ++i)
            if (searchid::sectionOf(ids[i]) == section) {
                places.push_back(i);
                items.push_back(ids[i]);
            }
        std::sort(items.begin(), items.end());
        for (size_t k = 0; k < places.size(); ++k)
            ids[places[k]] = items[k];
    }
}

std::vector<int32_t> SearchEngine::search(const std::string& query, int32_t& filterMask, bool& phraseMode)
{
    phraseMode = false;
    std::vector<Term> terms = parse(foldQuery(query), phraseMode);
    std::vector<int32_t> ids = combine(terms);
    if (phraseMode) {
        filterMask = allSections;
        filterMask = onPhraseMode ? onPhraseMode() : entriesSection;
        // The agenda's days are looked at beside the entries, in the texts their day view shows.
        ids = filterByPhrase(filterBySection(ids, filterMask | searchid::agendaSection), query);
    } else {
        ids = filterBySection(ids, filterMask);
    }
    sortByName(ids, false);
    keepTimelineOrder(ids);
    return ids;
}
