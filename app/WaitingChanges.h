#pragma once

// The one place that saves what the user changed and no save has written yet, in every user file
// that keeps such changes: the agenda's days, the marks, the saved searches and the saved games,
// and the preferences and the tour editor's work left open when the program ends, which only the
// quit and the end write.
// A file's own save (a mark or a search added, a game kept, a screen of the agenda left) writes
// its changes at once; one that was refused or failed (another program holds the file, it is too
// large or cannot be read, the disk is full, the file-size limit) keeps them, told in a box, and
// each later save point writes them:
//
// - a screen left (the navigation's form-left handler): the changes that wait are saved; a file
//   whose save was refused before is tried once more, without waiting and without a box (it was
//   told);
// - the quit the user asked for (Sair, the window's close, the agenda alone closed): one try of
//   at most a second in all; what is still refused then is named in a box that offers to try
//   again or to quit without it;
// - the end the system asked for (SIGTERM, SIGINT, SIGHUP, the display gone) and an internal
//   error: one try of at most a second in all, and a line on standard error for each file that
//   was not saved.

// The save point of a screen left.
void velarimSaveAfterView();
// The save point of the quit the user asked for; the window still shows.
void velarimSaveAtQuit();
// The save point of the end (once the quit's, if any, is done): nothing when the user chose at
// the quit to go without the changes.
void velarimSaveAtEnd();
