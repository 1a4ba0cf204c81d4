#pragma once

// The search's names and entry texts read straight from open content files: the general name
// list (packed id in decimal -> "Section: title") and the entries' list-id index with their
// archive (element 1 the heading, element 4 the text, element 5 the "see also" line). The dialog
// reaches the same files through the database lists; these serve where there are none (the
// benchmark). The agenda's days are read from their own archive, by the dialog too.

#include "app/reference/SearchEngine.h"
#include "framework/runtime/EncodedList.h"
#include "framework/runtime/Value.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class IndexNames final : public SearchNames {
public:
    explicit IndexNames(const qelValue& nameIndex)
        : m_index(nameIndex)
    {
    }
    std::string nameOf(int32_t packedId) override;

private:
    qelValue m_index;
};

// The item of the entries' shown texts ("KeyWord.pag", EntryShownTexts.h) for an entry record, as
// the disk builder writes it: the list of its text and its "see also" line as its page shows
// them. An element of the record that is no string shows nothing.
qelValue entryShownTextsItem(const qelValue& record);

class EntryRecordTexts final : public SearchEntryTexts {
public:
    // Opens the list-id index (list id -> record number), the entries archive and the archive of
    // their shown texts ("KeyWord.pag", EntryShownTexts.h); any may be left nil (no entries; no
    // shown texts: each candidate's texts are read as its page reads them). It runs at the first
    // entry asked for, so a search without a phrase opens none of the files.
    using Opener = std::function<void(qelValue& listIdIndex, qelValue& entries, qelValue& shownTexts)>;
    explicit EntryRecordTexts(Opener opener)
        : m_opener(std::move(opener))
    {
    }
    bool entryTexts(int32_t listId, std::string& heading, std::string& text, std::string& seeAlso) override;
    // Looks at the heading in the record's stored bytes, in place, and at the shown texts in the
    // record's item of the shown texts, in place; without that item (no such archive, one that
    // does not hold as many items as the entries, an item that is no list of two strings) the
    // record's texts are read as their page reads them. A record that does not read in place is
    // decoded as entryTexts does.
    bool holdsPhrase(int32_t listId, const LowerCasedPhrase& phrase) override;

private:
    // The entry's record number in the archive, or -1 when it has none.
    int32_t recordOf(int32_t listId);
    // The shown texts of a record, in place; false when they cannot be read so.
    bool shownTextsOf(int32_t record);

    Opener m_opener;
    qelValue m_listIds;
    qelValue m_entries;
    qelValue m_shown;
    std::vector<qelEncodedElement> m_elements;
    std::vector<qelEncodedElement> m_shownElements;
};

// The agenda's days of the disk's year as their day view shows them, read from the agenda's
// content archive ("Agenda.dat", AgendaRecords.h): record n is day of the year n.
class AgendaDayTexts final : public SearchDayTexts {
public:
    // Opens the archive, or leaves it nil (no days); it runs at the first day asked for, so a
    // search without a phrase opens no file, and the records are read then and the file closed.
    using Opener = std::function<void(qelValue& days)>;
    explicit AgendaDayTexts(Opener opener)
        : m_opener(std::move(opener))
    {
    }
    // A record that is no list, or a text element that is no string, shows no text there.
    bool holdsPhrase(int32_t dayOfYear, const LowerCasedPhrase& phrase) override;

private:
    struct Day {
        qelValue record;
        bool laidOut;
        // The day's text, the moon's text and the "você sabia" text as the view shows them.
        std::array<std::string, 3> shown;
    };
    Opener m_opener;
    std::vector<Day> m_days;
};
