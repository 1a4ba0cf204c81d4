#include "app/shell/MarkList.h"

#include "app/shell/DBLists.h"
#include "app/shell/UserFiles.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

qelValue markList;

// The marks of the file's stored value: an int list of the entries' list ids, those of entries
// this content lacks among them (marked on another disk). Nothing when it is none.
std::optional<qelValue> markFileValue(const qelValue& stored)
{
    qelListObject* list = qelListObjectOf(stored);
    if (!list || list->kind() != QEL_INT_LIST)
        return std::nullopt;
    return stored;
}

// The list stored in the open file, or nothing when the file does not read back as a mark file.
std::optional<qelValue> readMarkFile(const qelValue& file)
{
    return markFileValue(readUserFile(file));
}

// A mark this copy added or removed and has not saved yet.
struct PendingMark {
    bool added;
    int32_t id;
    // For an addition, how many marks of the entry this copy's list held with it: the file gets
    // the mark only while it holds fewer, so an entry that another copy marked meanwhile, unseen
    // here, is marked once.
    int32_t held = 0;
};

// The marks this copy added or removed and has not saved yet, in the order made.
std::vector<PendingMark>& pendingMarks()
{
    static std::vector<PendingMark> marks;
    return marks;
}

int32_t marksOf(const qelValue& list, int32_t id)
{
    int32_t found = 0;
    for (int32_t i = 0; !list.isNil() && i < qelCount(list); ++i)
        found += qelIntAt(list, i) == id ? 1 : 0;
    return found;
}

qelValue newMarkList()
{
    return qelNewIntList(4);
}

} // namespace

qelValue markListPath()
{
    return userFilePath("MARKLIST.DTT");
}

qelValue getMarkList()
{
    if (markList.type() == QEL_LIST_TYPE)
        return markList;
    qelValue path = markListPath();
    qelValue file;
    // No file, or one that cannot be read for the moment: no marks, and the next ask tries again.
    // Nothing is written for it: the first mark's save makes the file.
    if (openUserFile(path, file) != UserFileOpening::Opened)
        return markList;
    std::optional<qelValue> stored = readMarkFile(file);
    file = qelNil;
    if (!stored) {
        moveUserFileAside(path, markListAsideName);
        return markList;
    }
    if (qelCount(*stored) > 0)
        markList = *stored;
    return markList;
}

qelValue shownMarks()
{
    qelValue marks = getMarkList();
    qelValue shown = newMarkList();
    for (int32_t i = 0; !marks.isNil() && i < qelCount(marks); ++i) {
        if (DBLists::instance().holdsEntry(qelIntAt(marks, i)))
            qelAddItem(shown, qelMakeInt(qelIntAt(marks, i)));
    }
    return qelCount(shown) > 0 ? shown : qelNil;
}

bool anyMarkShown()
{
    qelValue marks = getMarkList();
    for (int32_t i = 0; !marks.isNil() && i < qelCount(marks); ++i) {
        if (DBLists::instance().holdsEntry(qelIntAt(marks, i)))
            return true;
    }
    return false;
}

int32_t countMarks()
{
    if (markList.isNil())
        getMarkList();
    return markList.isNil() ? 0 : qelCount(markList);
}

qelValue addMark(int32_t id)
{
    // The marks of the entry this copy knew of, and this one: with no list in memory it knew of
    // none, even where another copy's mark of the entry is read now.
    int32_t held = marksOf(markList, id) + 1;
    // The stored marks are read first, so a mark added before any screen counted them cannot
    // replace the file's marks with a list of one.
    if (markList.isNil())
        getMarkList();
    if (markList.isNil())
        markList = newMarkList();
    qelAddItem(markList, qelMakeInt(id));
    pendingMarks().push_back({ true, id, held });
    saveMarkList();
    return markList;
}

qelValue removeMark(int32_t id)
{
    if (markList.isNil())
        getMarkList();
    // With no marks there is nothing to remove and nothing to write.
    if (markList.isNil())
        return markList;
    qelListRemove(markList, qelMakeInt(id));
    pendingMarks().push_back({ false, id });
    saveMarkList();
    return markList;
}

void saveMarkList()
{
    if (!markList.isNil() && qelCount(markList) == 0)
        markList = qelNil;
    // Nothing of this copy's to add: the file stays as it is.
    if (pendingMarks().empty())
        return;
    // The marks as the file has them now, another copy's among them, with this copy's added and
    // removed in the order they were; no marks is an empty int list, never a missing item. The
    // marks merge as a set: an entry both copies marked, neither seeing the other's mark, is
    // marked once.
    auto merge = [](const std::optional<qelValue>& current) {
        qelValue list = newMarkList();
        for (int32_t i = 0; current && i < qelCount(*current); ++i)
            qelAddItem(list, qelGet(*current, i));
        for (const PendingMark& mark : pendingMarks()) {
            if (!mark.added)
                qelListRemove(list, qelMakeInt(mark.id));
            else if (marksOf(list, mark.id) < mark.held)
                qelAddItem(list, qelMakeInt(mark.id));
        }
        return list;
    };
    qelValue written;
    if (!mergeUserFile(markListPath(), markListAsideName, markFileValue, merge, "as marcas", &written))
        return;
    pendingMarks().clear();
    // The list is now the file's: what the list of marks shows is what was saved, an entry both
    // copies marked once.
    if (std::optional<qelValue> saved = markFileValue(written))
        markList = qelCount(*saved) > 0 ? *saved : qelNil;
}

bool markChangesWaiting()
{
    return !pendingMarks().empty();
}

void releaseMarkList()
{
    markList = qelNil;
    pendingMarks().clear();
}
