/*
 * Builds the word search's files. For each of four sections, every table of its family is read,
 * and its items are numbered from the section's first id. Each number is packed with the section's
 * bit into an id, and the listed text fields go to one KeywordWriter. Timeline events, review
 * articles and agenda days are then added under the ids their readers give. The writer writes the
 * index and the archive aside, and both are then copied into the media folder. A second function
 * turns each record of the entries' archive into the plain text its page shows, in record order.
 */
#include "tools/diskbuild/Keywords.h"

#include "app/reference/records/EntryRecords.h"
#include "app/reference/records/EntryShownTexts.h"
#include "app/reference/records/KeywordWriter.h"
#include "app/reference/records/SearchIds.h"
#include "framework/richtext/PlainText.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "tools/common/ToolOutput.h"
#include "tools/diskbuild/Agenda.h"
#include "tools/diskbuild/Retro.h"
#include "tools/diskbuild/Sources.h"
#include "tools/diskbuild/Timeline.h"

namespace {

// One kind of searchable item: the tables that hold it, the list inside each table, the bit packed
// into its ids, and the fields whose texts are indexed.
struct Section {
    // The family of tables (Sources.h): "midias" reads midias.tbl and every midias-<part>.tbl.
    const char* stem;
    const char* listKey;
    int32_t bit;
    // Atlas ids and curiosities' record numbers count from 0, entries' and media ids from 1.
    int32_t firstId;
    std::initializer_list<const char*> textKeys;
};

// The string under `key`, copied with the length from qelCount so that no byte after a zero byte
// is lost; empty when `table` is not a table or the value is not a string.
std::string stringField(const qelValue& table, const char* key)
{
    qelTableObject* object = qelTableOf(table);
    qelValue value = object ? object->get(key) : qelNil;
    return value.isString() ? std::string(qelCString(value), size_t(qelCount(value))) : std::string();
}

} // namespace

bool buildKeywords(const std::string& dataFolder, const std::string& mediaFolder, std::string& error)
{
    const Section sections[] = {
        { "verbetes", "Verbetes", searchid::entriesSection, 1, { "Titulo", "Nome", "Texto", "VejaTambem" } },
        { "midias", "Midias", searchid::mediaSection, 1, { "Nome", "Legenda", "Titulo", "Cabecalho", "Texto" } },
        { "atlas", "Atlas", searchid::atlasSection, 0, { "Nome", "Texto", "Mais" } },
        { "curio", "Curiosidades", searchid::curioSection, 0, { "Titulo", "Texto" } },
    };
    KeywordWriter writer;
    for (const Section& section : sections) {
        // Set once per section, so numbering runs on across the family's tables: with 3 items in
        // midias.tbl, the first item of the next midias table gets number 4.
        int32_t number = section.firstId;
        for (const std::string& path : tableFamily(dataFolder, section.stem)) {
            qelValue table = readNotationFile(path, error);
            // Failure is read from `error`, not from the returned value, so `error` has to come in
            // empty.
            if (!error.empty())
                return false;
            qelValue items = qelTableOf(table) ? qelTableOf(table)->get(section.listKey) : qelNil;
            if (!qelListObjectOf(items)) {
                error = path + ": \"" + section.listKey + "\" must be a list";
                return false;
            }
            for (int32_t i = 0; i < qelCount(items); ++i, ++number) {
                // Why: the number within a section is the low 16 bits of a packed id.
                if (number > searchid::largestNumber) {
                    error = path + ": more items than a section can number";
                    return false;
                }
                int32_t id = searchid::packedId(section.bit, number);
                qelValue item = qelGet(items, i);
                // A missing or non-string field adds an empty text.
                for (const char* key : section.textKeys)
                    writer.addRichText(id, stringField(item, key));
            }
        }
    }
    // The timeline's events, by their lines (date and text).
    std::vector<TimelineEvent> events;
    if (!readDiskTimeline(dataFolder, events, error))
        return false;
    for (const TimelineEvent& event : events)
        writer.addText(searchid::packedId(searchid::timelineSection, event.item), event.line);
    // The review's articles, by their titles and bodies.
    std::vector<RetroSearchItem> articles;
    if (!retroSearchItems(dataFolder, articles, error))
        return false;
    for (const RetroSearchItem& article : articles) {
        writer.addText(article.id, article.title);
        writer.addRichText(article.id, article.text);
    }
    // The agenda's days, by the texts their day view shows.
    std::vector<AgendaSearchDay> days;
    if (!agendaSearchDays(dataFolder, days, error))
        return false;
    for (const AgendaSearchDay& day : days) {
        writer.addRichText(day.id, day.dayText);
        writer.addText(day.id, day.moonText);
        writer.addText(day.id, day.fact);
    }
    // Written aside and then each in one piece (tools/common/ToolOutput.h).
    ToolScratchFile index("KeyWord.idx");
    ToolScratchFile archive("KeyWord.dat");
    // Each step runs only when the one before it succeeded: nothing reaches the media folder
    // unless both files were written, and KeyWord.dat is copied only after KeyWord.idx.
    return writer.write(index.path(), archive.path(), error) && index.tryWriteTo(mediaFolder + "/KeyWord.idx", error)
        && archive.tryWriteTo(mediaFolder + "/KeyWord.dat", error);
}

// Reads Verbetes.DAT from the media folder, so that archive has to be written before this runs.
bool buildShownTexts(const std::string& mediaFolder, std::string& error)
{
    std::string entriesPath = mediaFolder + "/Verbetes.DAT";
    qelValue entries = qelOpenArchive(qelValue(entriesPath.c_str()), 0);
    qelArchiveObject* archive = qelArchiveOf(entries);
    if (!archive) {
        error = entriesPath + ": cannot be read";
        return false;
    }
    // Empty for a record that is not a list, an element past its end, or an element that is not a
    // string.
    auto stringElement = [](const qelValue& record, int32_t element) {
        qelListObject* list = qelListObjectOf(record);
        qelValue value = list && element < list->count ? list->elementAt(element) : qelNil;
        return value.isString() ? std::string(qelCString(value), size_t(qelCount(value))) : std::string();
    };
    auto stringValue = [](const std::string& text) { return qelStringValueN(text.data(), int32_t(text.size())); };
    std::vector<qelValue> items;
    // One item per record, in record order, so item n of KeyWord.pag belongs to record n of the
    // entries' archive.
    for (int32_t record = 0; record < archive->count(); ++record) {
        qelValue entry = archive->get(record);
        std::string seeAlso = stringElement(entry, entryrecord::seeAlsoElement);
        std::vector<qelValue> shown(entryshown::elementCount);
        shown[entryshown::textElement]
            = stringValue(qelPlainTextOfRichText(stringElement(entry, entryrecord::textElement)));
        // An entry without a "see also" gets an empty string, not the plain text of an empty line.
        shown[entryshown::seeAlsoElement]
            = stringValue(seeAlso.empty() ? std::string() : qelPlainTextOfRichText(entrySeeAlsoLine(seeAlso)));
        items.push_back(recordList(shown));
    }
    return writeArchiveFile(mediaFolder + "/KeyWord.pag", items, error);
}
