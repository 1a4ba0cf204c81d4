#include "tools/diskbuild/Data.h"

#include "app/atlas/records/AtlasRecords.h"
#include "app/reference/records/EntryRecords.h"
#include "app/reference/records/SearchIds.h"
#include "app/shell/records/MediaRecords.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Collation.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/ValuePrinter.h"
#include "platform/sys/SystemPath.h"
#include "tools/diskbuild/Agenda.h"
#include "tools/diskbuild/Curio.h"
#include "tools/diskbuild/Sources.h"
#include "tools/diskbuild/Retro.h"
#include "tools/diskbuild/Timeline.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

namespace {

std::string text(const qelValue& table, const char* key, const std::string& where)
{
    qelValue value = field(table, key);
    if (!value.isString())
        throw Failure { where + ": \"" + key + "\" must be a string" };
    return qelCString(value);
}

int32_t number(const qelValue& table, const char* key, const std::string& where)
{
    qelValue value = field(table, key);
    if (value.type() != QEL_INT_TYPE)
        throw Failure { where + ": \"" + key + "\" must be an integer" };
    return value.payload();
}

qelValue items(const qelValue& table, const char* key, const std::string& where)
{
    qelValue value = field(table, key);
    if (!qelListObjectOf(value))
        throw Failure { where + ": \"" + key + "\" must be a list" };
    return value;
}

std::string lower(const std::string& cp1252)
{
    return qelCString(qelLowerCase(qelValue(cp1252.c_str())));
}

qelValue intList(const std::vector<int32_t>& numbers)
{
    qelValue value = qelMakeList(int32_t(numbers.size()) + 1, 100, QEL_INT_LIST);
    for (int32_t n : numbers)
        qelListObjectOf(value)->append(qelValue(n));
    return value;
}

// A category list file: item 0 lists every id, item n the ids of category n (empty where a
// category has none).
void writeCategoryLists(const std::string& path, const std::vector<int32_t>& all,
    std::map<int32_t, std::vector<int32_t>>& categories, int32_t lastCategory)
{
    std::vector<qelValue> lists { intList(all) };
    for (int32_t n = 1; n <= lastCategory; ++n)
        lists.push_back(intList(categories[n]));
    writeArchive(path, lists);
}

// The pairs of one index file, written as a table in text notation for qelidx; a key given
// twice must name the same value (two spellings of one name collapse to one key).
class IndexSource {
public:
    void put(const qelValue& key, const qelValue& value, const std::string& where)
    {
        std::string printedKey = qelCString(qelPrintValue(key, 1));
        std::string printedValue = qelCString(qelPrintValue(value, 1));
        auto [slot, added] = m_pairs.emplace(printedKey, printedValue);
        if (!added && slot->second != printedValue)
            throw Failure { where + ": " + qelToUtf8(printedKey) + " names two things" };
    }
    void write(const std::string& path) const
    {
        std::string out = "(table\n";
        for (const auto& [key, value] : m_pairs)
            out += "  (" + key + " " + value + ")\n";
        out += ")\n";
        writeNotationFile(path, out);
    }

private:
    std::map<std::string, std::string> m_pairs;
};

// Positions 0..n-1 in the order of the names, as a reader's index orders them.
std::vector<size_t> nameOrder(const std::vector<std::string>& names)
{
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return qelCollateForReading(names[a].c_str(), names[b].c_str()) < 0; });
    return order;
}

// The media kinds whose content is a picture: flags, photographs, maps.
bool showsPicture(int32_t kind)
{
    return kind == mediarecord::flagKind || kind == mediarecord::photoKind || kind == mediarecord::mapKind;
}

// The media kinds that play a movie, whose content is the still shown before it plays.
bool playsMovie(int32_t kind)
{
    return kind == mediarecord::animationKind || kind == mediarecord::videoKind;
}

// The picture file of the media folder as the image value the media screen draws.
qelValue pictureOf(const std::string& mediaFolder, const std::string& file, const std::string& where)
{
    // A picture that cannot be read or does not decode is damage of its file, told by its name.
    qelFileErrorScope aboutFile(mediaFolder + "/" + qelToUtf8(file));
    // The folder is the system's name, kept as its bytes; the file's name is the content's (cp1252).
    std::string path = platform::keepSystemFolder(mediaFolder) + "/" + file;
    qelValue buffer = qelLoadFileBuffer(qelStringValueN(path.data(), int32_t(path.size())), 0);
    qelValue image = buffer.isNil() ? qelNil : qelMakers().imageCreate("dib", buffer);
    if (image.isNil())
        throw Failure { where + ": no picture " + qelToUtf8(file) + " in the media folder" };
    return image;
}

struct Media {
    int32_t id;
    std::string name;
    std::string file;
    int32_t record;
};

// The "see also" text with each name that is an entry's heading made a link to that entry; the
// names are separated by ";", and any other name stays plain text.
std::string seeAlsoLinks(const std::string& seeAlso, const std::map<std::string, std::string>& entryByHeading)
{
    std::string out;
    size_t start = 0;
    while (start <= seeAlso.size()) {
        size_t end = seeAlso.find(';', start);
        if (end == std::string::npos)
            end = seeAlso.size();
        std::string piece = seeAlso.substr(start, end - start);
        size_t first = piece.find_first_not_of(' ');
        size_t last = piece.find_last_not_of(' ');
        std::string name = first == std::string::npos ? "" : piece.substr(first, last - first + 1);
        auto entry = entryByHeading.find(lower(name));
        if (!out.empty() || start > 0)
            out += "; ";
        out += entry == entryByHeading.end() || name.empty()
            ? name
            : "{\\uldb " + name + "}!\\{jump:VerbeteForm;" + lower(entry->second) + "\\}";
        start = end + 1;
    }
    return out;
}

void buildEntries(const std::string& dataFolder, const std::string& media, const std::string& sources,
    const std::map<std::string, Media>& mediaByFile, IndexSource& general)
{
    std::string where = dataFolder + "/verbetes.tbl";
    qelValue table = readTable(where);
    qelValue entries = items(table, "Verbetes", where);
    int32_t count = qelCount(entries);
    int32_t lastCategory = 0;
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i)
        names.push_back(text(qelGet(entries, i), "Nome", where + " entry " + std::to_string(i + 1)));
    std::vector<size_t> order = nameOrder(names);
    std::map<std::string, std::string> entryByHeading;
    for (int32_t i = 0; i < count; ++i)
        entryByHeading[lower(text(qelGet(entries, i), "Titulo", where))] = names[size_t(i)];

    // The sub-categories the main categories declare: (list main-name (list (list n name) ...)).
    std::set<int32_t> declared;
    qelValue mains = items(table, "Categorias", where);
    for (int32_t m = 0; m < qelCount(mains); ++m) {
        qelValue subs = qelGet(qelGet(mains, m), 1);
        for (int32_t k = 0; qelListObjectOf(subs) && k < qelCount(subs); ++k)
            declared.insert(qelIntValue(qelGet(qelGet(subs, k), 0)));
    }

    IndexSource listIds, nameList, idList, headings;
    std::vector<qelValue> records;
    std::map<int32_t, std::vector<int32_t>> categories;
    std::vector<int32_t> all;
    for (size_t record = 0; record < order.size(); ++record) {
        int32_t position = int32_t(order[record]);
        qelValue entry = qelGet(entries, position);
        std::string at = where + " entry " + std::to_string(position + 1);
        int32_t listId = position + 1;
        std::string heading = text(entry, "Titulo", at);
        int32_t category = number(entry, "Categoria", at);
        // Why: the category list holds one item per number up to the largest.
        if (category < 1 || category > 999)
            throw Failure { at + ": \"Categoria\" must be between 1 and 999" };
        if (!declared.count(category))
            throw Failure { at + ": the sub-category " + std::to_string(category) + " is not in \"Categorias\"" };
        lastCategory = std::max(lastCategory, category);
        qelValue pictures = field(entry, "Fotos");
        for (int32_t k = 0; qelListObjectOf(pictures) && k < qelCount(pictures); ++k) {
            qelValue picture = qelGet(pictures, k);
            if (!picture.isString() || !mediaByFile.count(lower(qelCString(picture))))
                throw Failure { at + ": the picture " + qelToUtf8(picture.isString() ? qelCString(picture) : "?")
                    + " is no media file" };
        }
        std::vector<qelValue> fields(entryrecord::elementCount);
        fields[entryrecord::listIdElement] = listId;
        fields[entryrecord::headingElement] = heading.c_str();
        fields[entryrecord::nameElement] = names[size_t(position)].c_str();
        fields[entryrecord::subcategoryElement] = category;
        fields[entryrecord::textElement] = text(entry, "Texto", at).c_str();
        fields[entryrecord::seeAlsoElement] = seeAlsoLinks(text(entry, "VejaTambem", at), entryByHeading).c_str();
        fields[entryrecord::picturesElement] = qelListObjectOf(pictures) ? pictures : qelNil;
        records.push_back(recordList(fields));
        listIds.put(listId, int32_t(record), at);
        nameList.put(listId, names[size_t(position)].c_str(), at);
        idList.put(lower(names[size_t(position)]).c_str(), listId, at);
        headings.put(heading.c_str(), int32_t(record), at);
        // The search's lists name the entry as the entries' index and the entry page's band do.
        general.put(searchid::packedId(searchid::entriesSection, listId),
            ("Verbetes: " + names[size_t(position)]).c_str(), at);
        categories[category].push_back(listId);
        all.push_back(listId);
    }
    writeArchive(media + "/Verbetes.DAT", records);
    writeCategoryLists(media + "/IDCatLst.DTT", all, categories, lastCategory);
    listIds.write(sources + "/VDBLstID.tbl");
    nameList.write(sources + "/VDBNList.tbl");
    idList.write(sources + "/VDBIDLst.tbl");
    headings.write(sources + "/VDBName.tbl");
}

std::map<std::string, Media> buildMedia(const std::string& dataFolder, const std::string& media,
    const std::string& sources, IndexSource& general)
{
    // The items of midias.tbl and of each midias-<part>.tbl, one list; `wheres` says where each
    // one is written.
    std::vector<qelValue> mediaItems;
    std::vector<std::string> wheres;
    for (const std::string& where : tableFamily(dataFolder, "midias")) {
        qelValue fileItems = items(readTable(where), "Midias", where);
        for (int32_t i = 0; i < qelCount(fileItems); ++i) {
            mediaItems.push_back(qelGet(fileItems, i));
            wheres.push_back(where + " item " + std::to_string(i + 1));
        }
    }
    if (mediaItems.empty())
        throw Failure { dataFolder + "/midias.tbl: no media" };
    std::vector<std::string> names;
    for (size_t i = 0; i < mediaItems.size(); ++i)
        names.push_back(text(mediaItems[i], "Nome", wheres[i]));
    std::vector<size_t> order = nameOrder(names);

    IndexSource listIds, nameList, idList, idList2, files, fileNames;
    std::vector<qelValue> records;
    // Item 0 lists every media id, item kindItem(k) those of kind k.
    std::vector<std::vector<int32_t>> kinds(mediarecord::kindItem(mediarecord::kindCount - 1) + 1);
    std::map<std::string, Media> byFile;
    for (size_t record = 0; record < order.size(); ++record) {
        int32_t position = int32_t(order[record]);
        qelValue item = mediaItems[size_t(position)];
        const std::string& at = wheres[size_t(position)];
        int32_t id = position + 1;
        int32_t kind = number(item, "Tipo", at);
        if (kind < 0 || kind >= mediarecord::kindCount)
            throw Failure { at + ": \"Tipo\" must be a kind from 0 to " + std::to_string(mediarecord::kindCount - 1) };
        std::string name = names[size_t(position)];
        std::string file = text(item, "Arquivo", at);
        qelValue body = field(item, "Texto");
        qelValue content = body.isString() ? body : qelNil;
        if (showsPicture(kind))
            content = pictureOf(media, file, at);
        // A movie's still, shown in its frame before it plays.
        qelValue still = field(item, "Quadro");
        if (playsMovie(kind) && still.isString())
            content = pictureOf(media, qelCString(still), at);
        // A flag's picture is also its thumbnail, where the atlas takes the flag it shows.
        qelValue thumbnail = kind == mediarecord::flagKind ? content : qelNil;
        // The chronology's title and the table's header, both rich text, when given.
        qelValue title = field(item, "Titulo");
        qelValue header = field(item, "Cabecalho");
        std::vector<qelValue> fields(mediarecord::elementCount);
        fields[mediarecord::idElement] = id;
        fields[mediarecord::nameElement] = name.c_str();
        fields[mediarecord::titleElement] = title.isString() ? title : qelNil;
        fields[mediarecord::kindElement] = kind;
        fields[mediarecord::captionElement] = text(item, "Legenda", at).c_str();
        fields[mediarecord::fileElement] = file.empty() ? qelNil : qelValue(file.c_str());
        fields[mediarecord::thumbnailElement] = thumbnail;
        fields[mediarecord::contentElement] = content;
        fields[mediarecord::headerElement] = header.isString() ? header : qelNil;
        // No related entries is nil, as for the other optional fields: the item dialog clears
        // its box for nil and shows any text it is given.
        std::string related = text(item, "Verbetes", at);
        fields[mediarecord::relatedElement] = related.empty() ? qelNil : qelValue(related.c_str());
        records.push_back(recordList(fields));
        listIds.put(id, int32_t(record), at);
        nameList.put(id, name.c_str(), at);
        idList.put(lower(name).c_str(), id, at);
        if (!file.empty()) {
            idList2.put(lower(file).c_str(), id, at);
            files.put(lower(file).c_str(), int32_t(record), at);
            fileNames.put(id, file.c_str(), at);
            byFile[lower(file)] = { id, name, file, int32_t(record) };
        }
        general.put(searchid::packedId(searchid::mediaSection, id), ("M\xED" "dias: " + name).c_str(), at);
        kinds[mediarecord::allMediaItem].push_back(id);
        kinds[size_t(mediarecord::kindItem(kind))].push_back(id);
    }
    writeArchive(media + "/Midias.DAT", records);
    std::vector<qelValue> lists;
    for (const std::vector<int32_t>& ids : kinds)
        lists.push_back(intList(ids));
    writeArchive(media + "/IDMidLst.DTT", lists);
    listIds.write(sources + "/MDBLstID.tbl");
    nameList.write(sources + "/MDBName.tbl");
    idList.write(sources + "/MDBIDLst.tbl");
    idList2.write(sources + "/MDBIDLt2.tbl");
    files.write(sources + "/MDBNList.tbl");
    fileNames.write(sources + "/MDBFName.tbl");
    return byFile;
}

void buildAtlas(const std::string& dataFolder, const std::string& media, const std::string& sources,
    const std::map<std::string, Media>& mediaByFile, IndexSource& general)
{
    std::string where = dataFolder + "/atlas.tbl";
    qelValue table = readTable(where);
    qelValue places = items(table, "Atlas", where);
    IndexSource nameList, idList;
    std::vector<qelValue> records;
    std::map<int32_t, std::vector<int32_t>> categories;
    std::vector<int32_t> all;
    std::vector<std::string> names;
    int32_t lastCategory = 0;
    for (int32_t id = 0; id < qelCount(places); ++id) {
        qelValue place = qelGet(places, id);
        std::string at = where + " item " + std::to_string(id + 1);
        std::string name = text(place, "Nome", at);
        int32_t category = number(place, "Categoria", at);
        // Why: the category list holds one item per number up to the largest.
        if (category < 1 || category > 999)
            throw Failure { at + ": \"Categoria\" must be between 1 and 999" };
        lastCategory = std::max(lastCategory, category);
        std::string flag = text(place, "Bandeira", at);
        std::string map = text(place, "Mapa", at);
        if (flag != atlasrecord::noFlag && !mediaByFile.count(lower(flag)))
            throw Failure { at + ": the flag " + qelToUtf8(flag) + " is no media file" };
        if (!mediaByFile.count(lower(map)))
            throw Failure { at + ": the map " + qelToUtf8(map) + " is no media file" };
        std::vector<qelValue> fields(atlasrecord::elementCount);
        fields[atlasrecord::idElement] = id;
        fields[atlasrecord::nameElement] = name.c_str();
        fields[atlasrecord::categoryElement] = category;
        fields[atlasrecord::flagElement] = flag.c_str();
        fields[atlasrecord::mapElement] = map.c_str();
        fields[atlasrecord::anthemElement] = text(place, "Hino", at).c_str();
        fields[atlasrecord::textElement] = text(place, "Texto", at).c_str();
        fields[atlasrecord::moreElement] = text(place, "Mais", at).c_str();
        fields[atlasrecord::xElement] = number(place, "X", at);
        fields[atlasrecord::yElement] = number(place, "Y", at);
        records.push_back(recordList(fields));
        nameList.put(id, name.c_str(), at);
        idList.put(lower(name).c_str(), id, at);
        general.put(searchid::packedId(searchid::atlasSection, id), ("Atlas: " + name).c_str(), at);
        categories[category].push_back(id);
        names.push_back(name);
    }
    // A reader browses and looks up the maps by name: every category after the first (the world
    // and the continents, in the content's order) in a reader's index order, and the index of
    // every map the same, after the first category's maps.
    auto byName = [&](std::vector<int32_t>& ids) {
        std::stable_sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) {
            return qelCollateForReading(names[size_t(a)].c_str(), names[size_t(b)].c_str()) < 0;
        });
    };
    for (auto& [category, ids] : categories) {
        if (category != atlasrecord::continentsCategory)
            byName(ids);
    }
    for (int32_t id = 0; id < qelCount(places); ++id) {
        if (qelIntValue(qelGet(records[size_t(id)], atlasrecord::categoryElement)) != atlasrecord::continentsCategory)
            all.push_back(id);
    }
    byName(all);
    all.insert(all.begin(), categories[atlasrecord::continentsCategory].begin(),
        categories[atlasrecord::continentsCategory].end());
    writeArchive(media + "/Atlas.DAT", records);
    writeCategoryLists(media + "/ATCatLst.DTT", all, categories, lastCategory);
    nameList.write(sources + "/ATNamLst.tbl");
    idList.write(sources + "/ATIDList.tbl");
}

} // namespace

bool buildData(const std::string& dataFolder, const std::string& mediaFolder, const std::string& sourcesFolder,
    std::string& error)
{
    try {
        IndexSource general;
        std::map<std::string, Media> mediaByFile = buildMedia(dataFolder, mediaFolder, sourcesFolder, general);
        buildEntries(dataFolder, mediaFolder, sourcesFolder, mediaByFile, general);
        buildAtlas(dataFolder, mediaFolder, sourcesFolder, mediaByFile, general);
        std::vector<std::pair<int32_t, std::string>> curiosities;
        if (!curioSearchNames(dataFolder, curiosities, error))
            return false;
        for (const auto& [id, name] : curiosities)
            general.put(qelValue(id), qelValue(name.c_str()), dataFolder + "/curio.tbl");
        std::vector<TimelineEvent> events;
        if (!readDiskTimeline(dataFolder, events, error))
            return false;
        for (const TimelineEvent& event : events)
            general.put(searchid::packedId(searchid::timelineSection, event.item), ("Linha do Tempo: " + event.line).c_str(),
                "ltempo.tbl");
        std::vector<RetroSearchItem> articles;
        if (!retroSearchItems(dataFolder, articles, error))
            return false;
        for (const RetroSearchItem& article : articles)
            general.put(article.id, ("Retrospectiva: " + article.title).c_str(), "retro.tbl");
        // Every day of the agenda's year, by its date as its day view is opened with it.
        std::vector<AgendaSearchDay> days;
        if (!agendaSearchDays(dataFolder, days, error))
            return false;
        for (const AgendaSearchDay& day : days)
            general.put(day.id, ("Agenda: " + day.label).c_str(), "agenda.tbl");
        general.write(sourcesFolder + "/GNRNList.tbl");
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}
