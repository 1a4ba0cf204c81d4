#pragma once

// The agenda's year on the disk, from content/almanac/data/agenda.tbl:
// - "Agenda.dat": an archive of 366 content records, record n for day of the year n (a 365-day
//   year's record 365 is an empty day, so a leap year's clock still finds one). Each record is
//   [day of the year, date label "Qui, 01 Jan 1998", moon phase name ("Nova", "Crescente",
//   "Cheia", "Minguante": the last principal phase by the day's end, naming the picture
//   "Lua" + name), the day's text (holidays, feasts, the sign that begins; nil when none), the
//   moon text ("Lua Cheia às 14h24" on a phase's day, else ""), a flag (2 when the day has a
//   "você sabia", else 0) and the "você sabia" text ("" when none)];
// - "agferiad.tbl": the holidays as days of the year (the views' "Feriados");
// - "agsignos.tbl": the views' "Signos&Luas": the icon of each principal moon phase and of each
//   sign's first day, by day of the year, with their mask and offset;
// - "agregras.tbl": the rules themselves (the year, the offset of the times, the holidays, the
//   feasts from Easter, the signs), from which the agenda computes the year the clock gives when
//   it is not the disk's (app/personal/records/AgendaYearContent.h);
// - PICTURES: the description (for `diskbuild pictures`) of the agenda's pictures in the
//   almanac's look: cells, day numbers, weekdays, moons, icons (a sign's with each phase, for
//   any year), buttons, backgrounds.

#include "framework/runtime/Value.h"

#include <cstdint>
#include <string>
#include <vector>

bool buildAgenda(const std::string& sourcePath, const std::string& stylePath, const std::string& mediaFolder,
    const std::string& picturesPath, std::string& error);

// The days of the disk's year as the word search finds them (the general name list and the
// keyword files), from DATAFOLDER/agenda.tbl: each day's packed id (the agenda's section, its day
// of the year), its date's label ("Ter, 21 Abr 1998") and the texts its day view shows: the
// day's text (rich text: holidays, feasts, the sign that begins), the moon's text and the
// "você sabia" text, each "" when the day has none. No days when the folder holds no agenda.
struct AgendaSearchDay {
    int32_t id;
    std::string label;
    std::string dayText;
    std::string moonText;
    std::string fact;
};
bool agendaSearchDays(const std::string& dataFolder, std::vector<AgendaSearchDay>& days, std::string& error);
