#pragma once

// The saved quiz games: the file "Jogo.DTT" in the user folder, an archive whose only item is a
// table from a resume code (four capital letters "A" to "Z") to {"Tela": int, "Score": int},
// the screen the game resumes at and the score reached. Each save adds one code; none is ever
// removed. The file is written whole through a temporary file and a rename, so a failed write
// keeps the old one.

#include "framework/runtime/Value.h"

#include <cstdint>

// The file's path in the user folder.
qelValue savedGamesPath();

bool savedGamesExist();

// The saved games from the file, with those that wait for a save. A missing file gives a new
// empty table. A file that cannot be
// read as saved games is moved aside ("JOGO.BAD") and gives an empty table, so the next save
// starts a good file; entries that cannot be resumed (a code that is not four capital letters,
// "Tela" outside 1..28, a "Score" that is not an int) are left out and the others
// kept. A file there that cannot be read now (another program holds it) gives the games waiting
// alone, and sets *notRead when given.
qelValue readSavedGames(bool* notRead = nullptr);

// Replaces the file with the table; false when it could not be written (the old file stays, and a
// message box tells the user what was not saved and where).
bool writeSavedGames(const qelValue& games);

// Saves one game, under its resume code, into the file as it stands now (mergeUserFile): the
// games saved before, another copy's among them, stay. A code that another copy saved since this
// one drew it stays the other's game: this game goes under a new code, which a notice box gives
// the reader. False when it could not be saved (the old
// file stays, and a message box tells the user what was not saved and where): the game then waits
// for a later save (saveWaitingGames), and reads back meanwhile as if saved (readSavedGames).
bool saveSavedGame(const qelValue& code, const qelValue& entry);
// Whether games this copy saved wait for a save that writes them.
bool savedGamesWaiting();
// Saves the games that wait (as saveSavedGame does); true when none wait any more.
bool saveWaitingGames();

// A new resume code that the table does not hold, drawn from the process's 15-bit generator:
// four letters, each at (26 x r) / 32767 of the alphabet. Nil when no free code came within the
// bound of tries.
qelValue makeResumeCode(const qelValue& games);

// Whether the entry is one a game can resume from.
bool isResumableEntry(const qelValue& code, const qelValue& entry);
