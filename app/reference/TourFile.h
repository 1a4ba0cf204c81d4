#pragma once

// The user's tours, kept in RotPesq.DTT in the user folder: an archive whose one item is the tour
// table, "ListaDeRoteiros" -> the tour names (strings, in the order they were made; an empty list
// of any kind, or a value that is no list, is no names) and each name -> its tour, a list of
// entry list ids (the low 16 bits of an element, as the entry page reads them: a step saved from
// a word search's result may keep its section in the high bits): an int list as this program
// writes it, or a list of any kind whose elements are all integers. A name that begins with "**"
// is a locked tour: it can be read, not changed. A key that no name lists is another program's:
// it is kept through every save, out of view, and no tour made here takes its name.
//
// A step of an entry this content does not have (DBLists::holdsEntry: a tour made on another
// disk, or on a later edition) stays in the tour through every save and is left out of what the
// tour lists show and the entry page steps through (shownTourSteps), so that on the disk that has
// the entry it is there again.
//
// A file that does not read back as such a table (names a list of other values than strings, a
// listed name's tour that is no list of integers, among what it may not hold) is moved aside as
// RotPesq.BAD and the tours start empty; the file is written whole through a temporary file, so a
// failed save keeps the tours saved before.

#include "framework/runtime/Value.h"

constexpr const char* tourFileName = "RotPesq.DTT";
constexpr const char* tourAsideName = "RotPesq.BAD";
constexpr const char* tourNamesKey = "ListaDeRoteiros";
// The name the tour editor offers a new tour, the first of its series.
constexpr const char* offeredTourName = "Meu Roteiro";

qelValue tourFilePath();
// The stored tour table; nil when there is none (no file, or a damaged one now set aside). With
// `notRead` given, it tells whether the file is there but could not be read now (another program
// holds it, or it cannot be read at all): the nil answer then says nothing of the tours.
qelValue readTours(bool* notRead = nullptr);
// Replaces the file with the tour table; false (the old file kept) when it could not be written.
bool writeTours(const qelValue& tours);
// The entries the tour's steps name (the low 16 bits) that this content has, in the tour's order:
// what the tour lists show, the positions they choose and the entry page steps through (a new
// int list).
qelValue shownTourSteps(const qelValue& tour);
// A new int list of the tour's steps but the one shown in that row of its list (shownTourSteps):
// what removing that row leaves, another row of the same entry and the steps of entries this
// content lacks kept.
qelValue tourWithoutShownStep(const qelValue& tour, int32_t row);
// The tours as this copy read them, to merge its changes with: each listed name of the stored
// table (nil: none) to a copy of its tour (a name without its tour holds an empty one).
qelValue tourBase(const qelValue& stored);
// What the tour editor changed: its tour table; the names of the tours it made, changed or
// removed (a list of strings); the tours it made (a table, or nil), each name, which the file
// lacked when it was read or whose tour this copy removed, to the series it was named in (its own
// name for a typed one, offeredTourName for the offered one); and the tours as it read them
// (tourBase), which its changes are taken against; and the names of the tours it made under the
// name it offered itself (a list of strings, or nil: none), which the reader did not choose.
struct TourChanges {
    qelValue tours;
    qelValue changedNames;
    qelValue made;
    qelValue base;
    qelValue offered = qelNil;
};
// Puts this copy's changes into `merged`, a tour table as the file holds it (nil: none), the
// name of a new tour put at the end of the names. A tour this copy read and changed goes in as
// this copy has it when the file holds it still as this copy read it; otherwise it is merged step
// by step into the file's: the steps it removed go, those it added come in, every other step
// stays, another copy's among them, in this copy's order when it moved steps (an entry taken out
// and put back at the end), else in the file's with this copy's added steps at the end. A tour
// it removed goes when the file holds it as this copy read it; one another copy changed since
// stays, and with `kept` given (a save) *kept lists its name (what the editor shows until its
// save leaves it out). A tour it made goes in as this copy has it: another copy's tour of such a
// name is never removed, nor a key no name lists; with `renamed` given (a save), it is not
// replaced either: this copy's goes under the first name of its series free then (FreeName.h),
// and *renamed lists the pairs [name made, name saved]. Without it this copy's shows under its
// own name. A tour this copy changed that the file no longer holds goes in as this copy has it.
// Every other tour and key stays as it is.
void mergeTourChanges(
    qelValue& merged, const TourChanges& changes, qelValue* renamed = nullptr, qelValue* kept = nullptr);
// Saves the changes into the file as it stands now (mergeUserFile), merged as mergeTourChanges
// merges them (*renamed and *kept, when given, as it lists them). Nothing is written for no
// names. False when the save was refused or failed (told on the debugger output; the old file
// stays).
// With `what` given (cp1252, as it reads after "salvar"), a refusal is told as mergeUserFile
// tells it, in a box or by the round of saves that covers it.
bool saveTourChanges(
    const TourChanges& changes, qelValue* renamed = nullptr, qelValue* kept = nullptr, const char* what = nullptr);
// Keeps the tour editor's changes that no OK saved, when the program ends while the editor is
// open (the quit the user asked for, the system's request to end), for the quit's and the end's
// save (WaitingChanges.h) to save.
void keepTourChangesForTheEnd(const TourChanges& changes);
// Whether such changes wait.
bool tourChangesWaiting();
// Saves the changes that wait into the file as it stands, as the editor's OK does: a tour made
// whose name was taken meanwhile goes under a free name, and the user told (the notice reaches
// standard error once the window is gone); a refused save keeps them waiting, and the round of
// saves that covers it names "os roteiros" as not saved.
void saveWaitingTourChanges();
// Forgets the changes that wait (the program's exit; tests).
void releaseWaitingTourChanges();
// Tells in notices the names a save of the editor's changes gave them (*renamed of
// saveTourChanges: a name the reader typed that another copy took, even one that reads as the
// offered name; the name the editor offered was the program's) and the tours it did not delete
// (*kept).
void tellTourSave(const TourChanges& changes, const qelValue& renamed, const qelValue& kept);
// Tells in a notice box that the tour of that name, which the user removed, was not: another copy
// of the program changed it after this one read it.
void tellTourNotDeleted(const qelValue& name);
// Tells in a notice box that the tour of that name, which the user chose, is no longer in the
// file (another copy of the program removed it) and that the list shows the file's tours again.
void tellTourNoLongerSaved(const qelValue& name);
// Whether the tour of that name is locked.
bool isLockedTour(const qelValue& name);
