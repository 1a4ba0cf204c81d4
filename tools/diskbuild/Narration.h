#pragma once

// The screens' spoken help, made from one table (content/almanac/narracao.tbl, text notation):
//
//   "Voice"   the speech synthesiser's voice ("pt-br")
//   "Speed"   its words a minute
//   "Folder"  the media folder's plain subfolder the files go into
//   "Screens" list of tables, one per narrated screen or dialog:
//               "Screen" the form's name, whose property "<Screen>AudioHelp" names the file
//                        (as Folder + "/" + File, the extension left to the program)
//               "File"   the WAVE file's plain name without ".wav"
//               "Text"   what is said
//
// Each text is spoken by the synthesiser, a program run as
//   SYNTHESISER -v VOICE -s SPEED -b 1 -f TEXTFILE -w WAVEFILE
// (TEXTFILE holds the text in UTF-8), into a RIFF WAVE that must be PCM, 22050 Hz, 16-bit, one
// channel: the rate the program's sound path plays. Its samples are written again by the disk's
// Wave writer, so every narration has the one header layout of the disk's other sounds. The
// same texts and the same synthesiser give the same bytes.

#include <string>

// Writes every narration of the table into `mediaFolder`/Folder. False with the reason on
// failure: a bad table, a synthesiser that cannot be run or fails, or a WAVE of another format.
bool buildNarration(const std::string& sourcePath, const std::string& synthesiser, const std::string& mediaFolder,
    std::string& error);
