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

#include <cstring>
#include <optional>
#include <string>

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
// list of any kind is no names, and becomes an empty general list the names can be added to),
// each name's tour a tour (a name without its tour reads as an empty tour). A key that no name
// lists is another program's: it stays as it is, out of view. Nothing when the value is no such
// table.
std::optional<qelValue> tourTableOf(const qelValue& tours)
{
    qelTableObject* table = qelTableOf(tours);
    if (!table)
        return std::nullopt;
    qelValue names = table->find(tourNamesKey) >= 0 ? table->get(tourNamesKey) : qelNil;
    qelListObject* list = qelListObjectOf(names);
    if (!names.isNil() && (!list || (list->count > 0 && list->kind() != QEL_GENERAL_LIST)))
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

qelValue tourWithoutEntry(const qelValue& tour, int32_t entry)
{
    qelValue kept = qelNewIntList(4);
    for (int32_t i = 0; qelListObjectOf(tour) && i < qelCount(tour); ++i) {
        if (tourStepEntry(qelIntAt(tour, i)) != entry)
            qelAddItem(kept, qelMakeInt(qelIntAt(tour, i)));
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

void mergeTourChanges(
    qelValue& merged, const qelValue& tours, const qelValue& changedNames, const qelValue& made, qelValue* renamed)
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
    qelValue ownNames = qelGet(tours, qelValue(tourNamesKey));
    for (int32_t i = 0; changedNames.type() == QEL_LIST_TYPE && i < qelCount(changedNames); ++i) {
        qelValue name = qelGet(changedNames, i);
        bool madeHere = qelTableOf(made) && qelContainsKey(made, name);
        if (!listed(ownNames, name)) {
            // Made here and dropped again: nothing of this copy's, whatever tour of that name
            // another copy saved.
            if (madeHere)
                continue;
            qelListRemove(names, name);
            if (qelTableObject* table = qelTableOf(merged))
                table->remove(name);
            continue;
        }
        // A key of the file that no name lists is another program's, and takes its name too.
        auto takenInFile = [&](const qelValue& taken) { return listed(names, taken) || qelContainsKey(merged, taken); };
        qelValue savedAs = name;
        if (madeHere && renamed && takenInFile(name)) {
            savedAs = freeNameOfSeries(qelGet(made, name),
                [&](const qelValue& taken) { return takenInFile(taken) || listed(ownNames, taken); });
            qelAddItem(*renamed, qelListOf({ name, savedAs }));
        }
        qelValue tour = qelGet(tours, name);
        qelPut(merged, savedAs, qelListObjectOf(tour) ? tour : qelNewIntList(4));
        if (!listed(names, savedAs))
            qelAddItem(names, savedAs);
    }
}

bool saveTourChanges(const qelValue& tours, const qelValue& changedNames, const qelValue& made, qelValue* renamed)
{
    if (changedNames.type() != QEL_LIST_TYPE || qelCount(changedNames) == 0)
        return true;
    auto reader = [](const qelValue& stored) { return tourTableOf(stored); };
    qelValue savedNames;
    auto merge = [&](const std::optional<qelValue>& current) {
        qelValue merged = current ? *current : qelNil;
        mergeTourChanges(merged, tours, changedNames, made, &savedNames);
        return merged;
    };
    if (!mergeUserFile(tourFilePath(), tourAsideName, reader, merge, nullptr))
        return false;
    if (renamed)
        *renamed = savedNames;
    return true;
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
