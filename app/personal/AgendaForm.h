#pragma once

// AgendaForm: the base of the agenda's day, month and week views. It holds the agenda's date
// (with its year, see AgendaCalendar.h), the user's agenda table read from Agenda.DTT at
// open (and at each later draw while the file could not be read, with the days changed and not
// saved yet), the days changed in it kept for the program's next save point (AgendaFile.h: the
// screen left, the quit, the end), the almanac's content of the years shown (AgendaContent.h:
// the days' records, the holidays and the icons), the stand-alone mode (the
// agenda started alone from the command line: the menu bar's section buttons are disabled and
// "StandAloneBar" covers the bar) and the row of month buttons "Jan" .. "Dez", of which the
// current month's is shown disabled. Its buttons "Dia", "Mês" and "Semana" go to the other
// views on the same date, "Calendário" runs the calendar dialog; a month button ("MesID" 1..12)
// moves the date into that month.
//
// A view opens with nil (today), a date table ("Day", "Month", "Day of Week", "Day of Year",
// "Year": ints or decimal text, optionally "StandAlone"; without "Year" the clock's), or
// {"Text": "Ter, 05 Mai 1998"} from the word search. Its history entry is such a date table, so
// going back, or choosing the entry in the history (from that view too), returns to the same
// day, year and mode. Each view says the year it shows left of the month buttons, and greys an
// arrow that would step past the agenda's first or last day.

#include "app/personal/AgendaCalendar.h"
#include "app/personal/AgendaContent.h"
#include "app/shell/VLTextForm.h"

#include <array>
#include <string>

class AgendaForm : public VLTextForm {
    VELARIM_CLASS(AgendaForm, VLTextForm)
public:
    int32_t helpContext() override { return -1; }
    void draw() override;
    void handleControl(const qelValue& control) override;
    void open(const qelValue& data) override;
    // The view in front led to again (a history entry of this view, a link): it shows the date
    // of the data, as it would if opened on it, the day left kept first (leaveDay).
    void reenter(const qelValue& data) override;
    void close() override;
    qelValue historyText() override;

    // Sets the date from the open data (see above) unless it is set already.
    void setDate(const qelValue& data);
    // Keeps what the view holds of the date it leaves; nothing in the views that edit nothing.
    virtual void leaveDay() { }
    // Makes `date` the agenda's date, with its year.
    void moveTo(const AgendaDate& date);
    void markMonthButton();

    // The form property of that name, references followed (controls, pictures, tables).
    qelValue property(const std::string& name);
    // The control's "Name", or nil.
    static qelValue nameOf(const qelValue& control);
    static bool controlHas(const qelValue& control, const char* key);
    // Sets a control's "Disabled" and draws it.
    // Whether a list holds the int (the holidays' days of the year).
    static bool listHasInt(const qelValue& list, int32_t n);
    static qelValue textValue(const std::string& text);
    // An int, or decimal text; the default for anything else.
    static int32_t intOf(const qelValue& value, int32_t defaultValue = 0);
    static void setDisabled(const qelValue& control, bool disabled, bool draw = true);
    // A date table of the current date as the views pass it to each other: ints, and
    // "StandAlone".
    qelValue dateTable();
    // Element n of a day's content record, in the date's year or, given a day of the year, in the
    // year shown; nil when missing.
    qelValue contentElement(const AgendaDate& date, int32_t element);
    qelValue contentElement(int32_t dayOfYear, int32_t element);
    // Whether a date is a holiday of its year; the icon of a sign or moon phase on it, or nil.
    bool isHoliday(const AgendaDate& date);
    qelValue dayIcon(const AgendaDate& date);
    // The shown year's holidays (a list of days of the year) and the icons of its days, as the
    // views' "Feriados" and "Signos&Luas" name them for the disk's year.
    const qelValue& holidays() { return contentOf(m_date.year).holidays(); }
    const qelValue& dayIcons() { return contentOf(m_date.year).icons(); }
    // The almanac's content of a year, opened as it is first asked for.
    const AgendaContent& contentOf(int32_t year);
    // Greys "Previous" and "Next" when they cannot go on (the agenda's first or last day).
    void markArrows(bool canGoBack, bool canGoOn);

    // Reads the agenda file into m_agenda, this copy's unsaved days put in (agendaApplyChanges),
    // and keeps what it read in m_seen. A file there that cannot be read now (another program
    // holds it) leaves m_agendaUnread set: the view says so and reads it again as it next draws.
    void readAgenda();
    // Says, in red Arial 11 wrapped in the rectangle, that the agenda file could not be read when
    // the view last read it: its appointments are not shown, and the next draw reads it again.
    void drawUnreadNotice(int32_t left, int32_t top, int32_t width, int32_t height);

    qelValue m_agenda;
    // The table as the view read it (a copy): what each day held before this copy changed it.
    qelValue m_seen;
    // Whether the last read found the file there but could not read it.
    bool m_agendaUnread = false;
    // The agenda's date and the calendar of its year.
    AgendaYear m_year;
    AgendaDate m_date;
    int32_t m_dateSet = 0;
    int32_t m_standAlone = 0;
    qelValue m_monthButton;
    qelValue m_sliderImages;

private:
    void setMenuBarDisabled(bool disabled);
    // Writes the shown year left of the month buttons.
    void drawYear();

    // The content of the two years last asked for, the latest first: a week across the new year
    // shows days of both.
    struct YearContent {
        int32_t year = 0;
        AgendaContent content;
    };
    std::array<YearContent, 2> m_contents;
    // The disk's content archive, opened once for the years shown.
    qelValue m_archive;
    // A link followed in the stand-alone mode: the almanac's content must be there first.
    void leaveStandAlone(const qelValue& control);
};
