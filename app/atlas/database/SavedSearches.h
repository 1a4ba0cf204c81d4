#pragma once

// The user's saved searches over the country and state databases: one file per database in the
// user folder, "Pesq" + the first four letters of the database name with accents folded +
// ".DTT" ("Países" and "Paises" both keep theirs in PesqPais.DTT). The file is an archive
// holding one item: the list of saved-search tables in the order they were added, each with at
// least "Name" (its key) and "Contents" (the lines that describe it), the rest being the
// search's definition, stored as it is given.
//
// The list of the database last asked for is kept (one for the whole program) and is the very list
// callers hold: adding and removing change it in place. A save writes the file's searches as they
// stand at that moment (another copy of the program's among them) with this copy's added and
// removed ones since its last save (UserFiles.h, mergeUserFile), never over another copy's search
// that this copy did not show in a list nor save itself (addSavedSearch): a save of one search
// makes none of the others the file then holds known to this copy. Changes not saved are tried
// again at the next save. The file is replaced through a temporary file, so a failed write keeps the searches stored
// before it (and is told in a message box). A file that does not read back as a list of searches is
// moved aside as "Pesq????.BAD" and the database starts with no searches; the files of the other
// databases are not touched. Entries that are not tables with a text "Name" (written by another
// program) are no searches: no list shows them, and each save keeps them in the file as they are,
// where they were, never as damage. A search whose fields are not as the criteria dialog saves them
// (BDMCDialog.h: a row of fewer than three texts, an "Ordered Field" that is no number...) makes
// the file damaged, as the screens that open a search take it as it was saved. A sorted row the
// search no longer has sorts by none, and keys the search is not opened by are ignored and written
// back as they are.

#include "framework/runtime/Value.h"

#include <functional>
#include <optional>

// The saved searches of the database (the cached list when it is that database's).
qelValue loadSavedSearches(const qelValue& databaseName);
// The saved searches of the database as its file holds them now, with this copy's changes not
// saved yet: the cached list from then on, for a list that shows what the file holds. A file
// there that cannot be read now leaves the list cached for that database as it is.
qelValue reloadSavedSearches(const qelValue& databaseName);
// Adds the search (a table with "Name"), replacing one of the same name in the list once the user
// agrees, at the end of the list, and saves the file. The one replaced is the search of the list it
// was made from (`madeFrom`, the very table the list holds, as the user opened or modified it) when
// that has the name, else the first of the name: a file may hold several of one name, and the others
// stay. A question left unanswered (the program
// ended while it was open) replaces nothing: the search is added under the first free name of
// its series that neither this copy's list nor the file at the save holds, which its "Name" then
// holds, and the user is told that name in one notice (FreeName.h). The name is checked against
// the file as it stands at the save: the file's search of that name is replaced when it is the one
// this copy's list showed (or this copy saved), which the user agreed to replace; one another copy
// saved since, over that one or not, stays, and this search is saved under the first free name of
// its series ("Minha Pesquisa 1"), which its "Name" then holds and the user is told in a notice. A
// removal likewise takes the search the list showed. A table without "Name" changes nothing. True when the search is in the file; false when nothing was added, the user kept the
// old one or the file could not be written (which the user is told).
bool addSavedSearch(const qelValue& databaseName, const qelValue& search, const qelValue& madeFrom = qelNil);
// Removes that very table from the database's list and saves the file. A search this copy added
// that no save wrote yet goes alone: nothing of the file goes with it but the search it took the
// place of, if any. A search of the file goes from the file as this copy's list held it (by value,
// sameUserFileValue, UserFiles.h), one entry alone, at its place among those alike (a file may hold
// two searches alike in every key): another search saved under its name since stays, and so does
// a search of its name this copy added that waits for a save, which then takes the name.
void removeSavedSearch(const qelValue& databaseName, const qelValue& search);
// Writes the cached list to its database's file; a failure keeps the old file, is told in a
// message box and answers false.
bool saveSavedSearches();
// Whether this copy added or removed searches, of any database, that no save has written yet.
bool savedSearchChangesWaiting();
// Saves the searches added and removed that wait, in every database's file; a failure is told in
// a message box and keeps them waiting.
void saveWaitingSearchChanges();
// Forgets the cached list (the program's exit; tests).
void releaseSavedSearches();

// The path of a database's file, and the name a damaged one is moved aside to.
qelValue savedSearchPath(const qelValue& databaseName);
qelValue savedSearchAsideName(const qelValue& databaseName);

// Asks whether a saved search of the same name may be replaced: true, false, or nothing for a
// question left unanswered. The default runs the yes/no dialog "PsqJEDlg" (askYesNo), whose
// answer "Não" keeps the old one. Tests put their own answer here.
using SavedSearchConfirm = std::function<std::optional<bool>()>;
void setSavedSearchConfirm(SavedSearchConfirm confirm);

