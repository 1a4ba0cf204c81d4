#pragma once

// What makes a run a fault, read from how it ended: a hang, a sanitizer's report, an exception
// nobody caught, a content file called damaged (the disk explored is whole), an internal error
// (the framework's error box, then "[Exiting abnormally...]"), or any exit status but 0. A run
// sent SIGTERM must end within the grace after it with status 0, its user files reading back
// whole. An agenda opened on the clock's day must show that day's month. A run whose input ends
// at a moment of the explorer's choosing, with a box, a dialog or a menu open, ends with status 0
// or 3 (the README's statuses for a quit and for a headless run left waiting), never by a signal.
// Every message box's text is whole (no letters encoded twice) and fits the window. Two pictures
// of one state reached two ways are the same (SameScreen.h). The same reading serves a fed run
// and the replay of its script, so a shrunk script is known to fail the same way.

#include "tools/explore/ProgramRun.h"

#include <cstdint>
#include <optional>
#include <string>

namespace explore {

struct Fault {
    std::string kind; // empty: no fault
    std::string detail; // the line that tells it, to tell two faults of one kind apart
    // What this run of it showed, where that differs from run to run of one fault (the date an
    // agenda opened on); not part of the signature.
    std::string seen {};
    bool any() const { return !kind.empty(); }
    std::string signature() const { return kind + ": " + detail; }
};

Fault faultOf(const RunOutcome& outcome);

// What is wrong with a message box's text (cp1252) as the window shows it: letters encoded twice
// ("Ã§" for "ç": UTF-8 read as cp1252), or a text the box cannot show whole in the run's window;
// empty when nothing is.
std::string boxTextTrouble(const std::string& text, uint32_t boxType);

// The clock a line "date YYYY-MM-DD [HH:MM]" sets (noon when it gives no time); nothing for any
// other line, or a date the calendar does not have.
std::optional<CalendarClock> clockOfDateLine(const std::string& line);
// The line that sets the clock to noon of the day.
std::string dateLine(const CalendarClock& day);
// The day the clock shows `elapsedMs` after it was set; nothing within an hour of a midnight,
// which a change of daylight-saving time may move.
std::optional<CalendarClock> clockDayAfter(const CalendarClock& set, int64_t elapsedMs);

// Whether the form is one of the agenda's views (day, week, month).
bool isAgendaView(const std::string& form);
// Whether the control is one of the agenda's month buttons ("Jan" .. "Dez").
bool isMonthButton(const std::string& control);
// Whether the line, sent with the offer on the screen, opens the agenda on the clock's day: a
// click or double-click inside the control named "Agenda" of the main menu or the section menu.
// (The run asks it only of a screen that has settled: a press sent during a transition reaches
// the screen after it.)
// (The agenda reached through a search, a mark, the history or the way back opens on the day
// it keeps.)
bool opensAgendaToday(const platform::ScreenOffer& offer, const std::string& line);
// Whether an agenda view shows its month yet: it marks the month's button when it is first drawn,
// which may come after the view is the active form (at the end of a fade).
bool agendaShowsItsMonth(const platform::ScreenOffer& offer);
// What an agenda view opened on the clock's day shows, against that day: the month whose button
// is marked (a marked button is disabled, so the offer leaves it out) and, in the month view, the
// day cells offered (from the cell of the 1st's weekday, as many as the month has days). Empty
// when it shows the day's month.
std::string agendaDateMismatch(const platform::ScreenOffer& offer, const CalendarClock& day);

} // namespace explore
