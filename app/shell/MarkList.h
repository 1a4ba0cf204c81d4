#pragma once

// The mark list: the user's own list of marked entries, in the order they were marked
// (duplicates allowed), kept in memory once read and written through at every change.
//
// It lives in the user folder as MARKLIST.DTT: an archive ("0QEL") holding exactly one item, the
// list encoded as an int list; no marks is an empty int list. A list with no marks is kept in
// memory as nil, so the file is read again while there are none. Reading never writes: a run
// that marks nothing leaves the folder as it found it, and the first save makes the file. Each
// save writes the marks the file holds at that moment (another copy of the program's among
// them) with this copy's additions and removals since its last save made in them, in the order
// they were made (UserFiles.h, mergeUserFile), an entry added here that the file already marks as
// often as this copy's list does not marked again: two copies that each mark an entry, neither
// seeing the other's mark, mark it once; the file is replaced whole (temporary file, then
// rename), so a failed write keeps the marks stored before it, and the changes not saved are
// tried again at the next save.
//
// A mark of an entry this content does not have (DBLists::holdsEntry: marked on another disk, or
// on a later edition) is kept in the list and through every save, and left out of what the list
// of marks shows (shownMarks), so that on the disk that has the entry it is there again.
//
// A MARKLIST.DTT that does not read back as an archive whose first item is an int list (cut
// short, another file, an empty archive) is moved aside as MARKLIST.BAD; the program goes on
// without marks. A file that is there but cannot be opened at the moment is left untouched and
// counts as no marks until it can.

#include "framework/runtime/Value.h"

#include <cstdint>

// The mark list, read from the file when none is in memory; nil when there are no marks.
qelValue getMarkList();
// The number of marks (the list is read when none is in memory).
int32_t countMarks();
// The marks of entries this content has, in the order marked: what the list of marks shows and
// the entry page steps through (a new int list); nil when there is none.
qelValue shownMarks();
// Whether shownMarks has any: what the marks menu's list is offered for.
bool anyMarkShown();
// Appends id to the mark list (read first when none is in memory), saves it, and answers it.
qelValue addMark(int32_t id);
// Removes every mark equal to id, saves the list, and answers it (nil when it became empty).
qelValue removeMark(int32_t id);
// Writes the mark list to MARKLIST.DTT (a failure is told in a message box and keeps the old
// file); a list left empty becomes nil.
void saveMarkList();
// Whether this copy added or removed marks that no save has written yet.
bool markChangesWaiting();
// Forgets the list in memory (the program's exit, before the framework goes).
void releaseMarkList();

// The path of MARKLIST.DTT and of the copy a damaged one is moved to.
qelValue markListPath();
constexpr const char* markListAsideName = "MARKLIST.BAD";
