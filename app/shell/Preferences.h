#pragma once

// The user's preferences: the table "Preferences" of the global resource "GlobalTable", kept in
// the user folder's PREFS.DAT as one encoded value. Loading applies the stored volume and the
// seven switches as persistent settings; with no file (or a damaged one, which is set aside: one
// that is no table of plain values, or whose volume is no int or a switch no boolean; or
// one that cannot be read, which is told and kept) the shipped table stays and nothing is
// applied. Saving happens on a full installation only, never over a file that cannot be read, and
// only when the table changed since the start or no file is there: a run that changed nothing
// leaves another copy's preferences saved meanwhile as they are.

#include "framework/runtime/Value.h"

// The path of PREFS.DAT in the user folder.
qelValue preferencesPath();
void loadPreferences();
// False after the warning box when the file could not be written.
bool savePreferences();
