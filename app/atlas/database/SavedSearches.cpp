#include "app/atlas/database/SavedSearches.h"

#include "app/shell/ErrorCapture.h"
#include "app/shell/FreeName.h"
#include "app/shell/MessagesDialog.h"
#include "app/shell/UserFiles.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

qelValue cachedName;
qelValue cachedList;

SavedSearchConfirm& confirmHook()
{
    static SavedSearchConfirm hook;
    return hook;
}

std::optional<bool> confirmReplace()
{
    if (confirmHook())
        return confirmHook()();
    return askYesNo("PsqJEDlg");
}

qelValue newSearchList()
{
    return qelMakeList(4, 100, QEL_GENERAL_LIST);
}

// "Pesq" + the first four characters of the name, accents folded.
std::string fileStem(const qelValue& databaseName)
{
    qelValue four = databaseName.isString() ? qelFoldText(qelLeft(databaseName, 4)) : qelValue("");
    return std::string("Pesq") + qelCString(four);
}

bool isSearch(const qelValue& entry)
{
    return entry.type() == QEL_TABLE_TYPE && qelGet(entry, "Name").isString();
}

// A criterion row as the criteria dialog keeps it: [field name, sort text, criterion text] and,
// in the rows written since the columns could be hidden, the shown flag.
bool isCriterionRow(const qelValue& row)
{
    qelListObject* list = qelListObjectOf(row);
    if (!list || list->count < 3 || list->count > 4)
        return false;
    for (int32_t i = 0; i < 3; ++i) {
        if (!list->elementAt(i).isString())
            return false;
    }
    return list->count == 3 || list->elementAt(3).type() == QEL_INT_TYPE;
}

// Whether the fields a search is opened by have the shape the criteria dialog saves them in
// (BDMCDialog.h), for the search's database (its "Tipo" keeps a file of that database): "Name" a
// text; "Contents" its lines; "Tipo" the database; "BR Cond" a region or bloc, or nil; and its
// definition, whole or not at all: "Criteria Table" field names -> positions in the field list,
// "Criteria List" its rows (the name row first), "Ordered Field" the position of the sorted row,
// "Order" the sort. The screens that open a search take each of these as it was saved. A sorted
// row that is not there (the dialog keeps the position when rows are removed or cleared) sorts
// by none; other keys (the "Abrir" the home screen puts into the search it opens) are no part of
// the search: they are ignored, and kept in the file as they are.
bool isWellFormedSearch(const qelValue& search, const qelValue& databaseName)
{
    qelTableObject* table = qelTableOf(search);
    if (!table)
        return false;
    static const char* const definition[] = { "Criteria Table", "Criteria List", "Ordered Field", "Order" };
    int32_t defined = 0;
    for (const char* key : definition)
        defined += table->find(key) >= 0 ? 1 : 0;
    if (defined != 0 && defined != 4)
        return false;
    for (int32_t slot = table->firstIndex(); slot >= 0; slot = table->nextIndex(slot)) {
        qelValue key = table->keyAt(slot);
        qelValue value = table->valueAt(slot);
        bool good = true;
        if (key == "Name" || key == "Order") {
            good = value.isString();
        } else if (key == "Tipo") {
            good = value.isString() && fileStem(value) == fileStem(databaseName);
        } else if (key == "BR Cond") {
            good = value.isNil() || value.isString();
        } else if (key == "Contents") {
            good = userFileIsTextList(value);
        } else if (key == "Criteria Table") {
            qelTableObject* fields = qelTableOf(value);
            good = fields != nullptr;
            for (int32_t at = fields ? fields->firstIndex() : -1; good && at >= 0; at = fields->nextIndex(at)) {
                qelValue position = fields->valueAt(at);
                good = fields->keyAt(at).isString() && position.type() == QEL_INT_TYPE && position.payload() >= 0;
            }
        } else if (key == "Criteria List") {
            qelListObject* rows = qelListObjectOf(value);
            good = rows && rows->count > 0;
            for (int32_t i = 0; good && i < rows->count; ++i)
                good = isCriterionRow(rows->elementAt(i));
        } else if (key == "Ordered Field") {
            good = value.type() == QEL_INT_TYPE;
        }
        if (!good)
            return false;
    }
    return true;
}

// The searches of the database's file, from its stored value; nothing when it is no list of
// searches. Entries that are no searches (not tables with a text "Name") are left out of it (a
// save keeps them in the file); a search that is not as the criteria dialog saves it makes the
// file damaged.
std::optional<qelValue> searchesOf(const qelValue& stored, const qelValue& databaseName)
{
    if (stored.type() != QEL_LIST_TYPE || qelListObjectOf(stored)->kind() != QEL_GENERAL_LIST)
        return std::nullopt;
    qelValue searches = newSearchList();
    for (int32_t i = 0; i < qelCount(stored); ++i) {
        qelValue entry = qelGet(stored, i);
        if (!isSearch(entry))
            continue;
        if (!isWellFormedSearch(entry, databaseName))
            return std::nullopt;
        qelAddItem(searches, entry);
    }
    return searches;
}

// The searches stored in the database's file, or nothing when it does not read back as a list
// of them.
std::optional<qelValue> readSearchFile(const qelValue& file, const qelValue& databaseName)
{
    ErrorCapture errors;
    qelValue archive = qelOpenArchive(file, 0);
    if (errors.failed() || archive.type() != QEL_ARCHIVE_TYPE || qelCount(archive) < 1)
        return std::nullopt;
    qelValue stored = qelGet(archive, 0);
    if (errors.failed())
        return std::nullopt;
    return searchesOf(stored, databaseName);
}

// A change this copy made to a database's searches and has not saved yet: the search added under
// `name` (nil for a removal of that name); the file's search of its name that it takes the place
// of, as this copy's list showed it when the user agreed to replace it (or removed it), nil for none:
// another copy's search saved under the name since stays; and, for a search that was kept from
// taking the place of one (the question left unanswered), the name it was given, whose series its
// free name is taken from and that the save tells the user. `rank` is the place of the search it
// takes the place of among those of the list shown that hold what it holds: a file may hold several
// alike, and the change takes the one of its row alone.
struct SearchChange {
    qelValue name;
    qelValue search;
    qelValue replaces;
    qelValue series;
    int32_t rank = 0;
};

// The searches this copy added or removed and has not saved yet, by file (as the system names
// it): the database's name, and the changes in the order they were made, each made at the save in
// the file as it then stands.
struct PendingSearches {
    qelValue database;
    std::vector<SearchChange> changes;
};
std::map<std::string, PendingSearches>& pendingChanges()
{
    static std::map<std::string, PendingSearches> changes;
    return changes;
}

// Notes the change; `replacedWaiting`, a search this copy added that no save wrote yet and that
// this one replaces: its change gives way to this one, which takes the place of what it replaced.
void noteChange(const qelValue& databaseName, const SearchChange& change, const qelValue& replacedWaiting = qelNil)
{
    PendingSearches& pending = pendingChanges()[qelPlatformPath(savedSearchPath(databaseName))];
    pending.database = databaseName;
    if (change.search.isNil()) {
        // A search of the file removed: this copy's searches of its name that wait for a save are
        // other searches, listed beside it, and stay; they go in after it, to the name it frees.
        auto first = std::find_if(pending.changes.begin(), pending.changes.end(),
            [&](const SearchChange& earlier) { return earlier.name == change.name; });
        pending.changes.insert(first, change);
        return;
    }
    SearchChange last = change;
    auto waiting = std::find_if(pending.changes.begin(), pending.changes.end(),
        [&](const SearchChange& earlier) { return !replacedWaiting.isNil() && earlier.search == replacedWaiting; });
    if (waiting != pending.changes.end()) {
        last.replaces = waiting->replaces;
        last.rank = waiting->rank;
        pending.changes.erase(waiting);
    }
    pending.changes.push_back(last);
}

// Whether the search is one this copy added and no save wrote yet.
bool isWaiting(const qelValue& path, const qelValue& search)
{
    auto pending = pendingChanges().find(qelPlatformPath(path));
    if (pending == pendingChanges().end())
        return false;
    return std::any_of(pending->second.changes.begin(), pending->second.changes.end(),
        [&](const SearchChange& change) { return change.search == search; });
}

// Whether a search of the list (of searches, or of names) is called so; `other` left out.
bool holdsName(const qelValue& list, const qelValue& name, const qelValue& other = qelNil)
{
    for (int32_t i = 0; list.type() == QEL_LIST_TYPE && i < qelCount(list); ++i) {
        qelValue entry = qelGet(list, i);
        if (!other.isNil() && entry == other)
            continue;
        if ((entry.isString() ? entry : qelGet(entry, "Name")) == name)
            return true;
    }
    return false;
}

// How many searches of the list before `search`, that very table, hold what it holds.
int32_t rankAmongAlike(const qelValue& list, const qelValue& search)
{
    int32_t rank = 0;
    for (int32_t i = 0; i < qelCount(list) && !(qelGet(list, i) == search); ++i) {
        qelValue entry = qelGet(list, i);
        rank += qelGet(entry, "Name") == qelGet(search, "Name") && sameUserFileValue(entry, search) ? 1 : 0;
    }
    return rank;
}

// The list with one search of that name that holds what `as` holds taken out: the one at that rank
// among them, or the last of them when fewer are left (alike, they differ only by their place).
void removeAlike(qelValue& list, const qelValue& name, const qelValue& as, int32_t rank)
{
    int32_t chosen = -1;
    for (int32_t i = 0, alike = 0; i < qelCount(list) && alike <= rank; ++i) {
        qelValue entry = qelGet(list, i);
        if (qelGet(entry, "Name") == name && sameUserFileValue(entry, as)) {
            chosen = i;
            ++alike;
        }
    }
    if (chosen < 0)
        return;
    // By its place: one table the file holds twice is still two entries.
    qelValue kept = newSearchList();
    for (int32_t i = 0; i < qelCount(list); ++i) {
        if (i != chosen)
            qelAddItem(kept, qelGet(list, i));
    }
    list = kept;
}

// Whether the file's list (as it stands at a save) holds a search of that name that this copy's
// list `own` does not show: another copy's. The file may hold several searches of one name; those
// this copy shows beside its own (`self` left out) are no other copy's, one for one.
bool takenByAnotherCopy(const qelValue& list, const qelValue& name, const qelValue& own, const qelValue& self)
{
    std::vector<bool> matched(own.type() == QEL_LIST_TYPE ? size_t(qelCount(own)) : 0, false);
    for (int32_t i = 0; i < qelCount(list); ++i) {
        qelValue entry = qelGet(list, i);
        if (!(qelGet(entry, "Name") == name))
            continue;
        bool shown = false;
        for (size_t k = 0; k < matched.size() && !shown; ++k) {
            qelValue mine = qelGet(own, int32_t(k));
            shown = !matched[k] && !(mine == self) && qelGet(mine, "Name") == name && sameUserFileValue(mine, entry);
            matched[k] = matched[k] || shown;
        }
        if (!shown)
            return true;
    }
    return false;
}

// A search this copy saved under another name than the one it was given: the search, that name,
// the name saved, and why.
struct RenamedSearch {
    qelValue search;
    qelValue name;
    qelValue savedAs;
    FreeNameCause cause;
};

// The list with the changes made in it: a removed search out, an added search at the end in place
// of the one of its name that it replaces, each as this copy's list showed it. Another copy's search
// of an added one's name, which this copy's list (`own`) does not show (saved since, over the one
// this copy showed or not), stays: with `renamed` given (a save), this copy's goes under the first
// free name of its series (names `own` holds taken too); without it (what a list shows until the
// save) it shows under its own name beside the other. Searches of the name that this copy's list
// shows beside the one replaced (a file may hold several of one name) stay beside it. A search
// kept from replacing one takes a free name of the series of the name it was given, and is listed
// in *renamed with the name it is saved under, renamed here or not: the user is told that name
// once.
void applyChanges(qelValue& list, const std::vector<SearchChange>& changes,
    std::vector<RenamedSearch>* renamed = nullptr, const qelValue& own = qelNil)
{
    if (renamed)
        renamed->clear();
    for (const SearchChange& change : changes) {
        if (!change.replaces.isNil())
            removeAlike(list, change.name, change.replaces, change.rank);
        if (change.search.isNil())
            continue;
        bool taken = renamed && takenByAnotherCopy(list, change.name, own, change.search);
        bool kept = !change.series.isNil();
        if (!renamed || (!taken && !kept)) {
            qelAddItem(list, change.search);
            continue;
        }
        qelValue series = kept ? change.series : change.name;
        qelValue savedAs = change.name;
        if (taken) {
            savedAs = freeNameOfSeries(series,
                [&](const qelValue& name) { return holdsName(list, name) || holdsName(own, name, change.search); });
        }
        // A copy goes to the file: the search is renamed once the file holds it.
        qelValue saved = qelCopy(change.search);
        qelPut(saved, "Name", savedAs);
        qelAddItem(list, saved);
        renamed->push_back(
            { change.search, series, savedAs, kept ? FreeNameCause::Unanswered : FreeNameCause::AnotherCopy });
    }
}

} // namespace

qelValue savedSearchPath(const qelValue& databaseName)
{
    return userFilePath((fileStem(databaseName) + ".DTT").c_str());
}

qelValue savedSearchAsideName(const qelValue& databaseName)
{
    return qelValue((fileStem(databaseName) + ".BAD").c_str());
}

void setSavedSearchConfirm(SavedSearchConfirm confirm)
{
    confirmHook() = std::move(confirm);
}

namespace {

// The database's searches as its file holds them now; nothing when the file is there but cannot
// be read now. A missing file (the first save makes it) holds none; a damaged one is moved aside
// and holds none.
std::optional<qelValue> fileSearches(const qelValue& databaseName)
{
    qelValue path = savedSearchPath(databaseName);
    qelValue list = newSearchList();
    qelValue file;
    UserFileOpening opening = openUserFile(path, file);
    if (opening == UserFileOpening::NotNow)
        return std::nullopt;
    if (opening == UserFileOpening::Opened) {
        std::optional<qelValue> stored = readSearchFile(file, databaseName);
        file = qelNil;
        if (stored)
            list = *stored;
        else
            moveUserFileAside(path, qelCString(savedSearchAsideName(databaseName)));
    }
    return list;
}

// The database's searches as its file holds them now, with this copy's changes not saved yet
// made in them; nothing when the file cannot be read now.
std::optional<qelValue> currentSearches(const qelValue& databaseName)
{
    qelValue path = savedSearchPath(databaseName);
    std::optional<qelValue> list = fileSearches(databaseName);
    if (!list)
        return std::nullopt;
    // What this copy could not save yet shows as it would have been saved.
    auto pending = pendingChanges().find(qelPlatformPath(path));
    if (pending != pendingChanges().end())
        applyChanges(*list, pending->second.changes);
    return list;
}

} // namespace

qelValue loadSavedSearches(const qelValue& databaseName)
{
    if (databaseName == cachedName && cachedList.type() == QEL_LIST_TYPE)
        return cachedList;
    return reloadSavedSearches(databaseName);
}

qelValue reloadSavedSearches(const qelValue& databaseName)
{
    std::optional<qelValue> searches = currentSearches(databaseName);
    if (!searches && databaseName == cachedName && cachedList.type() == QEL_LIST_TYPE)
        return cachedList;
    cachedName = databaseName;
    cachedList = searches ? *searches : newSearchList();
    return cachedList;
}

bool addSavedSearch(const qelValue& databaseName, const qelValue& search, const qelValue& madeFrom)
{
    if (!(databaseName == cachedName) || cachedList.type() != QEL_LIST_TYPE)
        loadSavedSearches(databaseName);
    qelValue name = search.type() == QEL_TABLE_TYPE ? qelGet(search, "Name") : qelNil;
    if (name.isNil())
        return false;
    // One of the searches the user sees is replaced only when the user agrees: the one the search
    // was made from when it has the name, else the first of the name. Unanswered, the question
    // keeps it, and this search goes under the first free name of its series, as this copy's list
    // has them; the save takes the name against the file as it then stands, and tells the user the
    // name the search has there.
    qelValue path = savedSearchPath(databaseName);
    SearchChange change { name, search, qelNil, qelNil };
    qelValue asked;
    for (int32_t i = 0; i < qelCount(cachedList); ++i) {
        qelValue shown = qelGet(cachedList, i);
        if (qelGet(shown, "Name") == name && (asked.isNil() || shown == madeFrom))
            asked = shown;
    }
    qelValue replacedWaiting;
    if (!asked.isNil()) {
        std::optional<bool> replace = confirmReplace();
        if (replace.has_value() && !*replace)
            return false;
        if (replace.has_value()) {
            // The search replaced as this copy's list shows it: another copy's search that a save
            // of this copy's met in the file is none this copy showed. One this copy added that
            // waits for a save takes nothing of the file itself: this one takes the place of what
            // it replaced (noteChange).
            change.rank = rankAmongAlike(cachedList, asked);
            qelListRemove(cachedList, asked);
            if (isWaiting(path, asked))
                replacedWaiting = asked;
            else
                change.replaces = qelCopy(asked);
        } else {
            change.series = name;
            change.name = freeNameOfSeries(name, [](const qelValue& taken) { return holdsName(cachedList, taken); });
            qelPut(search, "Name", change.name);
        }
    }
    // The save checks the name against the file as it then stands: the search the user agreed to
    // replace goes; one another copy saved under the name since the question stays, and this one
    // is saved under a free name (applyChanges).
    qelAddItem(cachedList, search);
    noteChange(databaseName, change, replacedWaiting);
    return saveSavedSearches();
}

void removeSavedSearch(const qelValue& databaseName, const qelValue& search)
{
    if (!(databaseName == cachedName) || cachedList.type() != QEL_LIST_TYPE)
        loadSavedSearches(databaseName);
    // That very table, not an equal one: tables compare by identity.
    bool held = false;
    for (int32_t i = 0; i < qelCount(cachedList) && !held; ++i)
        held = qelGet(cachedList, i) == search;
    if (!held)
        return;
    int32_t rank = rankAmongAlike(cachedList, search);
    qelListRemove(cachedList, search);
    qelValue path = savedSearchPath(databaseName);
    auto pending = pendingChanges().find(qelPlatformPath(path));
    if (pending != pendingChanges().end()) {
        std::vector<SearchChange>& changes = pending->second.changes;
        auto waiting = std::find_if(
            changes.begin(), changes.end(), [&](const SearchChange& change) { return change.search == search; });
        if (waiting != changes.end()) {
            // A search this copy added that no save wrote yet: only it goes. What it took the
            // place of in the file, which the list no longer showed, still goes with it.
            if (waiting->replaces.isNil())
                changes.erase(waiting);
            else
                *waiting = { waiting->name, qelNil, waiting->replaces, qelNil, waiting->rank };
            if (changes.empty())
                pendingChanges().erase(pending);
            saveSavedSearches();
            return;
        }
    }
    // The file's search, as the list showed it, at its place among those alike: one another copy
    // saved under its name since stays, and so does another alike.
    noteChange(databaseName, { qelGet(search, "Name"), qelNil, qelCopy(search), qelNil, rank });
    saveSavedSearches();
}

namespace {

// Saves the changes waiting for the database's file; true when none wait any more.
bool saveChangesOf(const qelValue& databaseName)
{
    qelValue path = savedSearchPath(databaseName);
    auto pending = pendingChanges().find(qelPlatformPath(path));
    // Nothing of this copy's to add: the file stays as it is.
    if (pending == pendingChanges().end())
        return true;
    std::vector<SearchChange> changes = pending->second.changes;
    qelValue own = databaseName == cachedName ? cachedList : qelNil;
    std::vector<RenamedSearch> renamed;
    // The file's entries that are no searches, by their place in it: kept as they are, where they
    // were (or at the end, when the list has grown shorter than that).
    std::vector<std::pair<int32_t, qelValue>> others;
    auto reader = [&](const qelValue& stored) {
        others.clear();
        std::optional<qelValue> searches = searchesOf(stored, databaseName);
        for (int32_t i = 0; searches && i < qelCount(stored); ++i) {
            if (!isSearch(qelGet(stored, i)))
                others.emplace_back(i, qelGet(stored, i));
        }
        return searches;
    };
    auto merge = [&](const std::optional<qelValue>& current) {
        qelValue searches = current ? *current : newSearchList();
        applyChanges(searches, changes, &renamed, own);
        if (!current || others.empty())
            return searches;
        qelValue list = newSearchList();
        int32_t next = 0;
        for (const auto& [place, entry] : others) {
            for (; qelCount(list) < place && next < qelCount(searches); ++next)
                qelAddItem(list, qelGet(searches, next));
            qelAddItem(list, entry);
        }
        for (; next < qelCount(searches); ++next)
            qelAddItem(list, qelGet(searches, next));
        return list;
    };
    qelValue written;
    if (!mergeUserFile(
            path, qelCString(savedSearchAsideName(databaseName)), reader, merge, "as pesquisas", &written))
        return false;
    pendingChanges().erase(qelPlatformPath(path));
    // The file holds them under the names saved: so does this copy's list, and the user is told.
    for (const RenamedSearch& search : renamed) {
        qelPut(search.search, "Name", search.savedAs);
        tellSavedUnderFreeName("pesquisa", true, search.name, search.savedAs, search.cause);
    }
    return true;
}

} // namespace

bool saveSavedSearches()
{
    if (cachedList.type() != QEL_LIST_TYPE)
        return false;
    return saveChangesOf(cachedName);
}

bool savedSearchChangesWaiting()
{
    return !pendingChanges().empty();
}

void saveWaitingSearchChanges()
{
    std::vector<qelValue> databases;
    for (const auto& [file, pending] : pendingChanges())
        databases.push_back(pending.database);
    for (const qelValue& database : databases)
        saveChangesOf(database);
}

void releaseSavedSearches()
{
    pendingChanges().clear();
    cachedName = qelNil;
    cachedList = qelNil;
}

