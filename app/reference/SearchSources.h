#pragma once

// The search's names and entry texts read straight from open content files: the general name
// list (packed id in decimal -> "Section: title") and the entries' list-id index with their
// archive (element 1 the heading, element 4 the text, element 5 the "see also" line). The dialog reaches the same files through
// the database lists; these serve where there are none (the benchmark).

#include "app/reference/SearchEngine.h"
#include "framework/runtime/EncodedList.h"
#include "framework/runtime/Value.h"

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

class EntryRecordTexts final : public SearchEntryTexts {
public:
    // Opens the list-id index (list id -> record number) and the entries archive; either may be
    // left nil (no entries). It runs at the first entry asked for, so a search without a phrase
    // opens neither file.
    using Opener = std::function<void(qelValue& listIdIndex, qelValue& entries)>;
    explicit EntryRecordTexts(Opener opener)
        : m_opener(std::move(opener))
    {
    }
    bool entryTexts(int32_t listId, std::string& heading, std::string& text, std::string& seeAlso) override;
    // Looks at the heading and text in the record's stored bytes, in place; a record that does
    // not read so is decoded as entryTexts does.
    bool holdsPhrase(int32_t listId, const LowerCasedPhrase& phrase) override;

private:
    // The entry's record number in the archive, or -1 when it has none.
    int32_t recordOf(int32_t listId);

    Opener m_opener;
    qelValue m_listIds;
    qelValue m_entries;
    std::vector<qelEncodedElement> m_elements;
};
