#pragma once

// SearchEngine: the word search's query evaluation. A query is lower-cased and folded (accents
// dropped), cut into words at the delimiters, and each word looked up in the keyword index:
// exactly, by prefix ("bras*"), or as a parenthesised group whose words must all occur in one item
// ("(rio janeiro)"). Each lookup names archive items; each item is a posting list of packed ids
// (section bit << 16 | number within the section). Terms combine as a union, a group's words as an
// intersection; a group of several words then keeps only the entries whose texts, as their pages
// show them ("see also" line included, as the keyword files index it), hold the phrase, and the
// agenda's days whose texts, as their day view shows them, hold it.
// The result keeps the ids the name list names, filtered by section and sorted by name, in the
// order of the entries' index; the timeline's events and the agenda's days among them come in
// their own order.
//
// The engine keeps no state between searches. It reaches the content through small interfaces,
// so the dialog, the tests and the benchmark each give it their own.

#include "app/reference/records/EntryShownTexts.h"
#include "app/reference/records/SearchIds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SearchKeywords {
public:
    virtual ~SearchKeywords() = default;
    // The archive item of a word; false when the index has no such word.
    virtual bool lookup(const std::string& word, int32_t& item) = 0;
    // The archive items of every word beginning with the prefix, in key order (never the index's
    // own bookkeeping items); false when no word begins with it.
    virtual bool prefixItems(const std::string& prefix, std::vector<int32_t>& items) = 0;
    // The posting list of an archive item, strictly ascending; false for an item the archive does
    // not hold.
    virtual bool postings(int32_t item, std::vector<int32_t>& ids) = 0;
};

class SearchNames {
public:
    virtual ~SearchNames() = default;
    // The row text of a packed id ("Section: title"); empty when it has none.
    virtual std::string nameOf(int32_t packedId) = 0;
};

// A phrase, lower-cased, found in texts as they are, without a lower-cased copy: the text is
// scanned (memchr) for the phrase's rarest letter in any case, and each place is compared whole.
class LowerCasedPhrase {
public:
    explicit LowerCasedPhrase(std::string phrase);
    // True when the text, lower-cased, holds the phrase (always for the empty phrase).
    bool in(std::string_view text) const;

private:
    std::string m_phrase;
    size_t m_anchor { 0 }; // the place in the phrase of the letter scanned for
    std::vector<uint8_t> m_anchorBytes; // the bytes whose lower case is that letter
};

// The text an entry's page shows for a rich text, as a phrase is looked for in it: the plain text
// its text views show (qelPlainTextOfRichText, framework/richtext/PlainText.h).
std::string searchShownText(std::string_view richText);

class SearchEntryTexts {
public:
    virtual ~SearchEntryTexts() = default;
    // The heading, the text (rich text) and the "see also" line (rich text, empty for none) of the
    // entry with that list id; false when there is no such entry.
    virtual bool entryTexts(int32_t listId, std::string& heading, std::string& text, std::string& seeAlso) = 0;
    // True when the entry's heading, the text its page shows (searchShownText) or the "see also"
    // line as its page shows it (entrySeeAlsoLine, EntryRecords.h), lower-cased, holds the phrase
    // (lower-cased); false when there is no such entry. A phrase is never found across two of
    // them. This form reads them through entryTexts; a source that can look into its records in
    // place answers the same without copying them.
    virtual bool holdsPhrase(int32_t listId, const LowerCasedPhrase& phrase);
};

class SearchDayTexts {
public:
    virtual ~SearchDayTexts() = default;
    // True when a text that the agenda's day view shows for that day of the disk's year, as the
    // view lays it out (searchShownText), lower-cased, holds the phrase (lower-cased): the day's
    // text, the moon's text or the "você sabia" text, a phrase never found across two of them;
    // false when the disk has no such day.
    virtual bool holdsPhrase(int32_t dayOfYear, const LowerCasedPhrase& phrase) = 0;
};

class SearchCancel {
public:
    virtual ~SearchCancel() = default;
    // True when the user asked to stop; once true it stays true for the rest of the search.
    virtual bool cancelRequested() = 0;
};

class SearchEngine {
public:
    // The entries section's bit, the one a phrase search keeps.
    static constexpr int32_t entriesSection = searchid::entriesSection;
    static constexpr int32_t allSections = searchid::allSections;
    // The characters that end a word: blanks and the punctuation a word may stand before in a
    // sentence, a question mark as much as a full stop.
    static constexpr const char* delimiters = " \t\\;=<>,.!?#\"{}'+-|%:/";

    struct Term {
        enum Kind { Word, Prefix, Group };
        Kind kind { Word };
        // Word: one item; Prefix: the items of the prefix's words; Group: one item per word found.
        std::vector<int32_t> items;
    };

    SearchEngine(SearchKeywords& keywords, SearchNames& names, SearchEntryTexts& entries, SearchCancel& cancel);
    // The same, with the texts of the agenda's days, which a phrase is looked for in as well.
    SearchEngine(SearchKeywords& keywords, SearchNames& names, SearchEntryTexts& entries, SearchDayTexts& days,
        SearchCancel& cancel);

    // Called when a search turns out to be a phrase search, with the filter mask reset to all
    // sections; answers the mask the search goes on with (the dialog's own handling of its
    // entries box). Without it the mask becomes the entries section.
    std::function<int32_t()> onPhraseMode;

    // The whole search: the packed ids that match and name an item (an id the names give no row
    // text names none: a row of it would show nothing and open nothing), filtered by the mask and
    // sorted by name (the timeline's events and the agenda's days in time order). The mask may
    // change (a phrase search keeps the entries, and the agenda's days beside them, whose texts
    // hold the phrase); phraseMode tells whether it did.
    std::vector<int32_t> search(const std::string& query, int32_t& filterMask, bool& phraseMode);

    // The query lower-cased, then folded.
    static std::string foldQuery(const std::string& query);
    // The query's words as the tokenizer cuts them: every delimiter ends one, so runs of
    // delimiters give empty words.
    static std::vector<std::string> tokenize(const std::string& folded);
    std::vector<Term> parse(const std::string& folded, bool& phraseMode);
    // The ascending union of the terms.
    std::vector<int32_t> combine(const std::vector<Term>& terms);
    static std::vector<int32_t> filterBySection(const std::vector<int32_t>& ids, int32_t mask);
    // The ids of entries whose heading, shown text or shown "see also" line holds the query's
    // phrase (lower-cased, not folded): SearchEntryTexts::holdsPhrase; and of the agenda's days
    // whose shown texts hold it (SearchDayTexts::holdsPhrase; none without those texts).
    std::vector<int32_t> filterByPhrase(const std::vector<int32_t>& ids, const std::string& query);
    // The phrase of a query: the text of its first parenthesised group, without the parentheses.
    static std::string phraseOf(const std::string& query);
    // The ids in compareNames's order of their names, equal names as the Shell sort leaves them.
    void sortByName(std::vector<int32_t>& ids);
    // The timeline's events in the timeline's own order (by date, before Christ first: their
    // numbers), in the places the sort by name gave them, and the agenda's days likewise in the
    // order of the year; every other id stays where it is. The events' names begin with their
    // dates as the timeline labels them ("12/7/1998", "1532", "500 a.C."), the days' with their
    // weekdays ("Ter, 21 Abr 1998"), which no order of names puts in time order.
    static void keepTimelineOrder(std::vector<int32_t>& ids);
    // The order of the entries' index (qelCollateForReading): letters and digits without their
    // accents or case first, a name before its longer extensions ("Brasil" before "Brasília",
    // "África do Sul" after "Afeganistão"): -1, 0 or 1.
    static int compareNames(const std::string& a, const std::string& b);

private:
    bool cancelled() { return m_cancel.cancelRequested(); }
    // sortByName, dropping the ids without a name unless keepUnnamed.
    void sortByName(std::vector<int32_t>& ids, bool keepUnnamed);
    // The ascending union of several ascending lists.
    static std::vector<int32_t> unionOf(std::vector<std::vector<int32_t>>& lists);

    SearchKeywords& m_keywords;
    SearchNames& m_names;
    SearchEntryTexts& m_entries;
    SearchDayTexts* m_days { nullptr };
    SearchCancel& m_cancel;
};
