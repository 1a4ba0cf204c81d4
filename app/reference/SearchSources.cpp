#include "app/reference/SearchSources.h"

#include "app/personal/records/AgendaRecords.h"
#include "app/reference/records/EntryRecords.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "recdb/index/IndexObject.h"

#include <algorithm>

namespace {

std::string sourceTextOf(const qelValue& value)
{
    return value.isString() ? std::string(qelCString(value), size_t(qelCount(value))) : std::string();
}

} // namespace

qelValue entryShownTextsItem(const qelValue& record)
{
    qelListObject* list = qelListObjectOf(record);
    auto element
        = [&](int32_t n) { return list && n < list->count ? sourceTextOf(list->elementAt(n)) : std::string(); };
    std::string text = searchShownText(element(entryrecord::textElement));
    std::string seeAlso = element(entryrecord::seeAlsoElement);
    if (!seeAlso.empty())
        seeAlso = searchShownText(entrySeeAlsoLine(seeAlso));
    qelValue item = qelMakeList(entryshown::elementCount, 100, QEL_GENERAL_LIST);
    qelListObjectOf(item)->append(qelStringValueN(text.data(), int32_t(text.size())));
    qelListObjectOf(item)->append(qelStringValueN(seeAlso.data(), int32_t(seeAlso.size())));
    return item;
}

std::string IndexNames::nameOf(int32_t packedId)
{
    qelIndexObject* index = qelIndexObjectOf(m_index);
    return index ? sourceTextOf(index->get(qelValue(packedId))) : std::string();
}

int32_t EntryRecordTexts::recordOf(int32_t listId)
{
    if (m_opener) {
        m_opener(m_listIds, m_entries, m_shown);
        m_opener = nullptr;
        // Shown texts of another set of entries than these would answer for the wrong pages.
        qelArchiveObject* shown = qelArchiveOf(m_shown);
        qelArchiveObject* entries = qelArchiveOf(m_entries);
        if (!shown || !entries || shown->count() != entries->count())
            m_shown = qelNil;
    }
    qelIndexObject* index = qelIndexObjectOf(m_listIds);
    qelArchiveObject* archive = qelArchiveOf(m_entries);
    if (!index || !archive)
        return -1;
    qelValue record = index->get(qelValue(listId));
    if (record.type() != QEL_INT_TYPE || record.payload() < 0 || record.payload() >= archive->count())
        return -1;
    return record.payload();
}

bool EntryRecordTexts::entryTexts(int32_t listId, std::string& heading, std::string& text, std::string& seeAlso)
{
    int32_t record = recordOf(listId);
    if (record < 0)
        return false;
    qelValue entry = qelArchiveOf(m_entries)->get(record);
    heading = sourceTextOf(qelGet(entry, entryrecord::headingElement));
    text = sourceTextOf(qelGet(entry, entryrecord::textElement));
    // A record too short to hold the line has none, as the page shows it.
    qelListObject* list = qelListObjectOf(entry);
    seeAlso = list && list->count > entryrecord::seeAlsoElement ? sourceTextOf(qelGet(entry, entryrecord::seeAlsoElement))
                                                                : std::string();
    return true;
}

bool EntryRecordTexts::shownTextsOf(int32_t record)
{
    qelArchiveObject* shown = qelArchiveOf(m_shown);
    std::string_view bytes;
    return shown && shown->itemBytes(record, bytes)
        && qelReadEncodedList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), m_shownElements)
        && m_shownElements.size() == size_t(entryshown::elementCount)
        && m_shownElements[entryshown::textElement].isString && m_shownElements[entryshown::seeAlsoElement].isString;
}

bool EntryRecordTexts::holdsPhrase(int32_t listId, const LowerCasedPhrase& phrase)
{
    int32_t record = recordOf(listId);
    if (record < 0)
        return false;
    // A record that is no list of plain values, or too short to hold a text, is decoded, and
    // answers (and reports) as it always did.
    std::string_view bytes;
    if (qelArchiveOf(m_entries)->itemBytes(record, bytes)
        && qelReadEncodedList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), m_elements)
        && m_elements.size() > size_t(std::max(entryrecord::textElement, entryrecord::headingElement))) {
        if (phrase.in(m_elements[entryrecord::headingElement].text))
            return true;
        if (shownTextsOf(record))
            return phrase.in(m_shownElements[entryshown::textElement].text)
                || phrase.in(m_shownElements[entryshown::seeAlsoElement].text);
        // An element that is not a string reads as an empty text, and one past the record's end
        // as none, as in entryTexts.
        if (phrase.in(searchShownText(m_elements[entryrecord::textElement].text)))
            return true;
        if (m_elements.size() <= size_t(entryrecord::seeAlsoElement))
            return false;
        std::string_view seeAlso = m_elements[entryrecord::seeAlsoElement].text;
        return !seeAlso.empty() && phrase.in(searchShownText(entrySeeAlsoLine(std::string(seeAlso))));
    }
    return SearchEntryTexts::holdsPhrase(listId, phrase);
}

bool AgendaDayTexts::holdsPhrase(int32_t dayOfYear, const LowerCasedPhrase& phrase)
{
    if (m_opener) {
        qelValue days;
        m_opener(days);
        m_opener = nullptr;
        // The year's records are few and small: read at once, and the file let go.
        if (qelArchiveObject* archive = qelArchiveOf(days))
            for (int32_t n = 0; n < archive->count(); ++n)
                m_days.push_back({ archive->get(n), false, {} });
    }
    if (dayOfYear < 0 || size_t(dayOfYear) >= m_days.size())
        return false;
    Day& day = m_days[size_t(dayOfYear)];
    // The day view shows each of them in a text view of its own, as rich text; laid out once, at
    // the first phrase that asks for the day.
    if (!day.laidOut) {
        qelListObject* list = qelListObjectOf(day.record);
        const int32_t elements[] = { agendarecord::dayTextElement, agendarecord::moonTextElement, agendarecord::factElement };
        for (size_t i = 0; i < day.shown.size(); ++i)
            day.shown[i] = list && elements[i] < list->count ? searchShownText(sourceTextOf(list->elementAt(elements[i])))
                                                             : std::string();
        day.laidOut = true;
    }
    for (const std::string& text : day.shown)
        if (phrase.in(text))
            return true;
    return false;
}
