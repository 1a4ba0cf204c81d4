#include "app/reference/TourFile.h"

#include "app/reference/records/SearchIds.h"
#include "app/shell/DBLists.h"
#include "app/shell/FreeName.h"
#include "app/shell/UserFiles.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

// A tour: a list of the entries' list ids, those of entries this content lacks among them
// (shownTourSteps leaves them out of view). An int list, as the editor makes it, or a list of any
// kind whose every element is an integer.
bool isTour(const qelValue& value)
{
    qelListObject* list = qelListObjectOf(value);
    if (!list)
        return false;
    if (list->kind() == QEL_INT_LIST)
        return true;
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->elementAt(i).type() != QEL_INT_TYPE)
            return false;
    }
    return true;
}

// The stored value as a tour table the dialogs can use: the names a list of strings (an empty
// list of any kind, or a value that is no list, is no names, and becomes an empty general list
// the names can be added to), each name's tour a tour (a name without its tour reads as an empty
// tour). A key that no name lists is another program's: it stays as it is, out of view. Nothing
// when the value is no such table.
std::optional<qelValue> tourTableOf(const qelValue& tours)
{
    qelTableObject* table = qelTableOf(tours);
    if (!table)
        return std::nullopt;
    qelValue names = table->find(tourNamesKey) >= 0 ? table->get(tourNamesKey) : qelNil;
    qelListObject* list = qelListObjectOf(names);
    if (!names.isNil() && !list) {
        // A value that is no list names no tour: the names start as a new empty list there, and
        // the tours stay, kept as keys no name lists.
        names = qelMakeList(4, 100, QEL_GENERAL_LIST);
        qelPut(tours, qelValue(tourNamesKey), names);
        list = qelListObjectOf(names);
    }
    if (list && list->count > 0 && list->kind() != QEL_GENERAL_LIST)
        return std::nullopt;
    for (int32_t i = 0; list && i < list->count; ++i) {
        qelValue name = list->elementAt(i);
        if (!name.isString() || name == tourNamesKey)
            return std::nullopt;
        if (table->find(name) >= 0 && !isTour(table->get(name)))
            return std::nullopt;
    }
    if (list && list->count == 0 && list->kind() != QEL_GENERAL_LIST)
        qelPut(tours, qelValue(tourNamesKey), qelMakeList(4, 100, QEL_GENERAL_LIST));
    return tours;
}

} // namespace

qelValue tourFilePath()
{
    return userFilePath(tourFileName);
}

qelValue readTours(bool* notRead)
{
    qelValue path = tourFilePath();
    qelValue file;
    UserFileOpening opening = openUserFile(path, file);
    if (notRead)
        *notRead = opening == UserFileOpening::NotNow;
    if (opening != UserFileOpening::Opened)
        return qelNil;
    std::optional<qelValue> tours = tourTableOf(readUserFile(file));
    file = qelNil;
    if (!tours) {
        moveUserFileAside(path, tourAsideName);
        return qelNil;
    }
    return *tours;
}

bool writeTours(const qelValue& tours)
{
    return writeUserFile(tourFilePath(), tours);
}

namespace {

// The entry list id a tour's step names: the low 16 bits of its element, as the entry page reads
// a step.
int32_t tourStepEntry(int32_t step)
{
    return searchid::numberOf(step);
}

} // namespace

qelValue shownTourSteps(const qelValue& tour)
{
    qelValue shown = qelNewIntList(4);
    for (int32_t i = 0; qelListObjectOf(tour) && i < qelCount(tour); ++i) {
        int32_t entry = tourStepEntry(qelIntAt(tour, i));
        if (DBLists::instance().holdsEntry(entry))
            qelAddItem(shown, qelMakeInt(entry));
    }
    return shown;
}

qelValue tourWithoutShownStep(const qelValue& tour, int32_t row)
{
    qelValue kept = qelNewIntList(4);
    int32_t shown = 0;
    for (int32_t i = 0; qelListObjectOf(tour) && i < qelCount(tour); ++i) {
        int32_t step = qelIntAt(tour, i);
        if (DBLists::instance().holdsEntry(tourStepEntry(step)) && shown++ == row)
            continue;
        qelAddItem(kept, qelMakeInt(step));
    }
    return kept;
}

namespace {

bool listed(const qelValue& names, const qelValue& name)
{
    for (int32_t i = 0; qelListObjectOf(names) && i < qelCount(names); ++i) {
        if (qelGet(names, i) == name)
            return true;
    }
    return false;
}

} // namespace

qelValue tourBase(const qelValue& stored)
{
    qelValue base = qelTable(4, 100, 75);
    qelValue names = qelTableOf(stored) ? qelGet(stored, qelValue(tourNamesKey)) : qelNil;
    for (int32_t i = 0; qelListObjectOf(names) && i < qelCount(names); ++i) {
        qelValue name = qelGet(names, i);
        qelValue tour = qelGet(stored, name);
        qelPut(base, name, qelListObjectOf(tour) ? qelCopy(tour) : qelNewIntList(4));
    }
    return base;
}

namespace {

// Whether two tours hold the same steps in the same order, whatever kinds of list they are (a name
// without its tour holds none).
bool sameSteps(const qelValue& a, const qelValue& b)
{
    int32_t count = qelListObjectOf(a) ? qelCount(a) : 0;
    if (count != (qelListObjectOf(b) ? qelCount(b) : 0))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (qelIntAt(a, i) != qelIntAt(b, i))
            return false;
    }
    return true;
}

// How many times the tour holds each step. Steps compare whole: the editor adds an entry's own
// list id and takes out one step, so a step kept with a word search's section in its high bits
// is another step than the entry's plain id, and goes or stays as that one did.
std::map<int32_t, int32_t> stepCounts(const qelValue& tour)
{
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; qelListObjectOf(tour) && i < qelCount(tour); ++i)
        ++counts[qelIntAt(tour, i)];
    return counts;
}

int32_t countOf(const std::map<int32_t, int32_t>& counts, int32_t step)
{
    auto found = counts.find(step);
    return found == counts.end() ? 0 : found->second;
}

// Whether `own` puts the steps it kept of `base` in another order than `base` has them: the
// editor only appends and removes, so a tour that merely lost and gained steps keeps the others
// in their order, and one whose kept steps run otherwise had a step taken out and put back at the
// end, which moves it.
bool movedSteps(const qelValue& base, const qelValue& own)
{
    std::map<int32_t, int32_t> left = stepCounts(base);
    int32_t count = qelListObjectOf(base) ? qelCount(base) : 0;
    int32_t at = 0;
    for (int32_t i = 0; qelListObjectOf(own) && i < qelCount(own); ++i) {
        int32_t step = qelIntAt(own, i);
        auto held = left.find(step);
        if (held == left.end() || held->second == 0)
            continue;
        --held->second;
        while (at < count && qelIntAt(base, at) != step)
            ++at;
        if (at == count)
            return true;
        ++at;
    }
    return false;
}

// The file's tour with this copy's changes made in it (a new int list). When the file holds the
// tour still as this copy read it as `base`, that is this copy's tour as it has it. Otherwise each
// step is taken as many times as both changes leave it: a change of one copy alone is kept, and
// where both added a step (or both removed it) the larger change counts, so that an entry both
// added is there once. The steps run in this copy's order when it moved some, the other copy's
// steps it lacks after them; else in the file's order, this copy's added steps after them, so
// that another copy's moves stay.
qelValue mergedSteps(const qelValue& current, const qelValue& base, const qelValue& own)
{
    qelValue merged = qelNewIntList(4);
    if (sameSteps(current, base)) {
        for (int32_t i = 0; qelListObjectOf(own) && i < qelCount(own); ++i)
            qelAddItem(merged, qelMakeInt(qelIntAt(own, i)));
        return merged;
    }
    std::map<int32_t, int32_t> read = stepCounts(base);
    std::map<int32_t, int32_t> here = stepCounts(own);
    std::map<int32_t, int32_t> there = stepCounts(current);
    std::map<int32_t, int32_t> wanted;
    for (const auto* counts : { &read, &here, &there }) {
        for (const auto& counted : *counts) {
            int32_t step = counted.first;
            int32_t b = countOf(read, step);
            int32_t byHere = countOf(here, step) - b;
            int32_t byThere = countOf(there, step) - b;
            int32_t change = byHere + byThere;
            if (byHere > 0 && byThere > 0)
                change = std::max(byHere, byThere);
            else if (byHere < 0 && byThere < 0)
                change = std::min(byHere, byThere);
            wanted[step] = std::max(0, b + change);
        }
    }
    bool ownOrder = movedSteps(base, own);
    std::map<int32_t, int32_t> taken;
    for (const qelValue* tour : { ownOrder ? &own : &current, ownOrder ? &current : &own }) {
        for (int32_t i = 0; qelListObjectOf(*tour) && i < qelCount(*tour); ++i) {
            int32_t step = qelIntAt(*tour, i);
            if (taken[step] < wanted[step]) {
                ++taken[step];
                qelAddItem(merged, qelMakeInt(step));
            }
        }
    }
    return merged;
}

} // namespace

void mergeTourChanges(qelValue& merged, const TourChanges& changes, qelValue* renamed, qelValue* kept)
{
    if (!qelTableOf(merged))
        merged = qelTable(4, 100, 75);
    qelValue names = qelGet(merged, qelValue(tourNamesKey));
    if (!qelListObjectOf(names) || qelListObjectOf(names)->kind() != QEL_GENERAL_LIST) {
        names = qelMakeList(4, 100, QEL_GENERAL_LIST);
        qelPut(merged, qelValue(tourNamesKey), names);
    }
    if (renamed)
        *renamed = qelMakeList(4, 100, QEL_GENERAL_LIST);
    if (kept)
        *kept = qelMakeList(4, 100, QEL_GENERAL_LIST);
    const qelValue& changedNames = changes.changedNames;
    const qelValue& made = changes.made;
    const qelValue& base = changes.base;
    qelValue ownNames = qelGet(changes.tours, qelValue(tourNamesKey));
    for (int32_t i = 0; changedNames.type() == QEL_LIST_TYPE && i < qelCount(changedNames); ++i) {
        qelValue name = qelGet(changedNames, i);
        bool madeHere = qelTableOf(made) && qelContainsKey(made, name);
        // The tour of that name this copy read, and whether the file holds it still as it was.
        bool read = qelTableOf(base) && qelContainsKey(base, name);
        bool inFile = listed(names, name);
        bool unchanged = read && inFile && sameSteps(qelGet(merged, name), qelGet(base, name));
        if (!listed(ownNames, name)) {
            // Removed here: the tour goes when the file holds it as this copy read it. One that
            // another copy changed since (or made under the name) is not this copy's to remove:
            // at a save it stays, and *kept names it. Made here and dropped again: nothing of this
            // copy's.
            if (!read || !inFile)
                continue;
            if (renamed && !unchanged) {
                if (kept)
                    qelAddItem(*kept, name);
                continue;
            }
            qelListRemove(names, name);
            if (qelTableObject* table = qelTableOf(merged))
                table->remove(name);
            continue;
        }
        qelValue tour = qelGet(changes.tours, name);
        if (!qelListObjectOf(tour))
            tour = qelNewIntList(4);
        // A tour this copy read and changed, which the file still holds: merged step by step.
        if (read && !madeHere && inFile) {
            qelPut(merged, name, mergedSteps(qelGet(merged, name), qelGet(base, name), tour));
            continue;
        }
        // A key of the file that no name lists is another program's, and takes its name too; a
        // tour this copy removed and made again replaces the one it read, when the file holds
        // that one still.
        auto takenInFile = [&](const qelValue& taken) { return listed(names, taken) || qelContainsKey(merged, taken); };
        qelValue savedAs = name;
        if (madeHere && renamed && takenInFile(name) && !unchanged) {
            savedAs = freeNameOfSeries(qelGet(made, name),
                [&](const qelValue& taken) { return takenInFile(taken) || listed(ownNames, taken); });
            qelAddItem(*renamed, qelListOf({ name, savedAs }));
        }
        qelPut(merged, savedAs, tour);
        if (!listed(names, savedAs))
            qelAddItem(names, savedAs);
    }
}

bool saveTourChanges(const TourChanges& changes, qelValue* renamed, qelValue* kept, const char* what)
{
    if (changes.changedNames.type() != QEL_LIST_TYPE || qelCount(changes.changedNames) == 0)
        return true;
    auto reader = [](const qelValue& stored) { return tourTableOf(stored); };
    qelValue savedNames;
    qelValue keptNames;
    auto merge = [&](const std::optional<qelValue>& current) {
        qelValue merged = current ? *current : qelNil;
        mergeTourChanges(merged, changes, &savedNames, &keptNames);
        return merged;
    };
    if (!mergeUserFile(tourFilePath(), tourAsideName, reader, merge, what))
        return false;
    if (renamed)
        *renamed = savedNames;
    if (kept)
        *kept = keptNames;
    return true;
}

void tellTourSave(const TourChanges& changes, const qelValue& renamed, const qelValue& kept)
{
    for (int32_t i = 0; renamed.type() == QEL_LIST_TYPE && i < qelCount(renamed); ++i) {
        qelValue pair = qelGet(renamed, i);
        if (listed(changes.offered, qelGet(pair, 0)))
            continue;
        tellSavedUnderFreeName("roteiro", false, qelGet(pair, 0), qelGet(pair, 1));
    }
    for (int32_t i = 0; kept.type() == QEL_LIST_TYPE && i < qelCount(kept); ++i)
        tellTourNotDeleted(qelGet(kept, i));
}

namespace {

// The tour editor's changes kept for the end's save, if any.
std::optional<TourChanges> waitingChanges;

} // namespace

void keepTourChangesForTheEnd(const TourChanges& changes)
{
    if (changes.changedNames.type() == QEL_LIST_TYPE && qelCount(changes.changedNames) > 0)
        waitingChanges = changes;
}

bool tourChangesWaiting()
{
    return waitingChanges.has_value();
}

void releaseWaitingTourChanges()
{
    waitingChanges.reset();
}

void saveWaitingTourChanges()
{
    if (!waitingChanges)
        return;
    qelValue renamed;
    qelValue kept;
    if (!saveTourChanges(*waitingChanges, &renamed, &kept, "os roteiros"))
        return;
    TourChanges saved = *std::exchange(waitingChanges, std::nullopt);
    tellTourSave(saved, renamed, kept);
}

void tellTourNotDeleted(const qelValue& name)
{
    std::string text = std::string("O roteiro \"") + qelCString(qelValueToString(name))
        + "\" n\xE3o foi exclu\xED" "do: outra c\xF3pia do programa o mudou depois que ele foi lido aqui.";
    qelNoticeBox(qelStringValueN(text.data(), int32_t(text.size())));
}

void tellTourNoLongerSaved(const qelValue& name)
{
    std::string text = std::string("O roteiro \"") + qelCString(qelValueToString(name))
        + "\" n\xE3o est\xE1 mais salvo.\nA lista foi atualizada.";
    qelNoticeBox(qelStringValueN(text.data(), int32_t(text.size())));
}

bool isLockedTour(const qelValue& name)
{
    return name.isString() && std::strncmp(qelCString(name), "**", 2) == 0;
}
