#pragma once

// The user's preferences: the table "Preferences" of the global resource "GlobalTable", kept in
// the user folder's PREFS.DAT as one encoded value. Loading applies the stored volume and the
// seven switches as persistent settings; with no file (or a damaged one, which is set aside: one
// that is no table of plain values, or whose volume is no int or a switch no boolean; or
// one that cannot be read, which is told and kept) the shipped table stays and nothing is
// applied. Saving happens on a full installation only, never over a file that cannot be read (nor
// over one that the start could not read: another program held it), and only when the table
// changed since the start or no file is there: a run that changed nothing leaves another copy's
// preferences saved meanwhile as they are. A save refused or failed is told as the other user
// files tell theirs (UserFiles.h): the file, why, and that the copy saved before is kept.

#include "framework/runtime/Value.h"

// The path of PREFS.DAT in the user folder.
qelValue preferencesPath();
void loadPreferences();
// Whether the table holds what no save has written: changed since the start or the last save, or
// no file there; never before loadPreferences.
bool preferencesWaiting();
// Writes the table when it changed or no file is there, as the caller decides (before
// loadPreferences the table is the shipped one); false when the save was refused or failed (told in a box, or by
// the round of saves that covers it).
bool savePreferences();
