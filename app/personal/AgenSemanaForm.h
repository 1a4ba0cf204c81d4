#pragma once

// AgenSemanaForm: the agenda's week page. Seven day cells "Spot1" (Sunday) .. "Spot7" show the
// Sunday-to-Saturday week that holds the current day, across the new year when the week does;
// a cell of the previous or next month carries that month in "Month" (and of the previous or
// next year that year in "Year"), and the cells before the agenda's first day or after its last
// are disabled. Per day it shows the icon of "Signos&Luas" and two texts, "DayText<i>" and
// "Texto<i>": the almanac's (the day's text and its "você sabia" text) under the tab
// "TabDatas", or the user's (the appointments, the reminders) under "TabLembretes". A click
// selects a day, a double click opens it in the day view; "Previous" and "Next" move by a week,
// across the years, the last step stopping at the agenda's first or last day.

#include "app/personal/AgendaForm.h"

#include <optional>
#include <string>
#include <vector>

class AgenSemanaForm : public AgendaForm {
    VELARIM_CLASS(AgenSemanaForm, AgendaForm)
public:
    void draw() override;
    void handleControl(const qelValue& control) override;
    void open(const qelValue& data) override;

    void fillWeekCells();
    // The day of cell i (from 1: Sunday); nothing outside the agenda's days.
    std::optional<AgendaDate> dateOfCell(int32_t cell) const;
    // The almanac's two texts of a day (RTF), for the tab "TabDatas".
    qelValue dayText(const AgendaDate& date);
    qelValue secondText(const AgendaDate& date);
    // The user's two texts of a day, for the tab "TabLembretes", one line an entry:
    // the appointments ("07:00  Dentista") and the reminders. A row or reminder of blanks is no
    // entry (agendaBlankText), as in the day and month views and the printout.
    std::vector<std::string> appointmentLines(const AgendaDate& date);
    std::vector<std::string> reminderLines(const AgendaDate& date);
    // A text given to a view, which is disabled when there is none, then drawn.
    void showText(const qelValue& control, const qelValue& text);
    // Lines given to a view, one paragraph each, then drawn. Lines more than the view shows are
    // cut to those that fit, the last one ended with "..." (after a whole word where one fits),
    // so that the reader sees there is more.
    void showLines(const qelValue& control, const std::vector<std::string>& lines);
    int32_t cellCount();

    // 0: the almanac's texts ("TabDatas"); 1: the user's ("TabLembretes").
    int32_t m_showReminders = 0;
};
