#pragma once

// The agenda's year as the disk holds it, shared by the disk builder that writes it and the
// agenda's views that read it.
//
// "Agenda.dat" item n is the almanac's record of day of the year n (1 January is 0), a list of
// seven elements:
//
//   dayElement        the day of the year
//   dateElement       the date's label ("Qui, 01 Jan 1998")
//   moonPhaseElement  the moon's phase by the day's end ("Nova", "Crescente", "Cheia",
//                     "Minguante"), naming the moon's picture "Lua" + phase
//   dayTextElement    the day's text (holidays, feasts, the sign that begins; rich text), or nil
//   moonTextElement   the moon's text on a principal phase's day ("Lua Cheia às 14h24"), else ""
//   factFlagElement   hasFact when the day has a "você sabia", else 0
//   factElement       the "você sabia" text, beginning with factLead, or ""
//
// "agsignos.tbl", the views' "Signos&Luas", is a table of the icons shown on the days: under
// agendaDayKey(day) the icon of a principal moon phase or of a sign's first day, under
// iconMaskKey the icons' mask and under iconXKey, iconYKey their offset in a day's cell.
//
// These three hold the disk's own year. "agregras.tbl" (agendaRulesFileName) holds the rules they
// were computed from, from which the views compute the year the clock gives when it is another
// (AgendaYearContent.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace agendarecord {
constexpr int32_t dayElement = 0;
constexpr int32_t dateElement = 1;
constexpr int32_t moonPhaseElement = 2;
constexpr int32_t dayTextElement = 3;
constexpr int32_t moonTextElement = 4;
constexpr int32_t factFlagElement = 5;
constexpr int32_t factElement = 6;
constexpr int32_t elementCount = 7;

// The flag of a day with a "você sabia".
constexpr int32_t hasFact = 2;
// How a "você sabia" text begins; the views read it as "Você sabia que" and the rest.
constexpr std::string_view factLead = "...";

constexpr const char* iconMaskKey = "Mask";
constexpr const char* iconXKey = "XDisp";
constexpr const char* iconYKey = "YDisp";
} // namespace agendarecord

constexpr const char* agendaRulesFileName = "agregras.tbl";

// A day's key in the icons' table: its day of the year as decimal text.
inline std::string agendaDayKey(int32_t dayOfYear)
{
    return std::to_string(dayOfYear);
}
