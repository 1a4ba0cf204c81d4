#pragma once

// The user's tours, kept in RotPesq.DTT in the user folder: an archive whose one item is the tour
// table, "ListaDeRoteiros" -> the tour names (strings, in the order they were made) and each
// name -> its tour, an int list of entry list ids (the low 16 bits of an element). A name that
// begins with "**" is a locked tour: it can be read, not changed.
//
// A file that does not read back as such a table is moved aside as RotPesq.BAD and the tours
// start empty; the file is written whole through a temporary file, so a failed save keeps the
// tours saved before.

#include "framework/runtime/Value.h"

#include <functional>

constexpr const char* tourFileName = "RotPesq.DTT";
constexpr const char* tourAsideName = "RotPesq.BAD";
constexpr const char* tourNamesKey = "ListaDeRoteiros";
// The name the tour editor offers a new tour, the first of its series.
constexpr const char* offeredTourName = "Meu Roteiro";

qelValue tourFilePath();
// The stored tour table; nil when there is none (no file, or a damaged one now set aside).
qelValue readTours();
// Replaces the file with the tour table; false (the old file kept) when it could not be written.
bool writeTours(const qelValue& tours);
// The first name of the series `base`, "base 1", "base 2", ... that `taken` does not hold.
qelValue freeTourName(const qelValue& base, const std::function<bool(const qelValue&)>& taken);
// Saves the tours of the names given (a list of strings) into the file as it stands now
// (mergeUserFile): each name's tour as `tours` holds it, the name put at the end of the file's
// names when the file lacks it; a name that `tours` no longer lists is taken out of the file.
// Every other tour stays as the file has it, another copy's among them. `made` (a table, or nil)
// maps each name of a tour this copy made, which the file lacked when it was read, to the series
// it was named in (its own name for a typed one, offeredTourName for the offered one): such a
// name that the file holds now names another copy's tour, which is never replaced nor removed;
// this copy's is saved under the first name of its series free then, and *renamed (when given)
// lists the pairs [name made, name saved]. Nothing is written for no names. False when the save
// was refused or failed (told on the debugger output; the old file stays).
bool saveTourChanges(
    const qelValue& tours, const qelValue& changedNames, const qelValue& made = qelNil, qelValue* renamed = nullptr);
// Whether the tour of that name is locked.
bool isLockedTour(const qelValue& name);
