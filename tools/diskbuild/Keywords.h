#pragma once

// The word search's keyword files, from the texts of every item the disk holds that the search
// can find (content/almanac/data):
//
//   verbetes.tbl   each entry's heading, name, text and "see also" (packed id 64 << 16 | list id)
//   midias.tbl     each media item's name, caption, chronology's title, table's column headings
//                  and text (16 << 16 | media id)
//   atlas.tbl      each atlas item's name, text and further data (2 << 16 | atlas id)
//   curio.tbl      each curiosity's title and text (4 << 16 | record number)
//   ltempo.tbl     each timeline event's line (8 << 16 | its item in TimeLine.dat)
//   retro.tbl      each review article's title and text (32 << 16 | its record in Retro.DAT)
//   agenda.tbl     each day of the agenda's year: its holidays, feasts and sign, its moon's
//                  text and its "você sabia" text, as its day view shows them (1 << 16 | its
//                  day of the year, its record in Agenda.dat)
//
// The ids are those of Data.h (the general name list names the same items). Written into MEDIA:
// "KeyWord.idx" (folded word -> archive item) and "KeyWord.dat" (item n: the strictly ascending
// packed ids of one word; the key "all" lists every item).
//
// Beside them, "KeyWord.pag": what each entry's page shows, item n for record n of the entries'
// archive "Verbetes.DAT" in MEDIA (app/reference/records/EntryShownTexts.h), read from that
// archive as the page reads it, so a phrase is looked for in the page's text and "see also" line
// without reading the rich text at each search.

#include <string>

bool buildKeywords(const std::string& dataFolder, const std::string& mediaFolder, std::string& error);
bool buildShownTexts(const std::string& mediaFolder, std::string& error);
