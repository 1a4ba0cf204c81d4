// The agenda's three views on the almanac's disk, driven over a headless window with the clock
// in 1998: the day view keeps an appointment typed into a row through Next and Previous and hands
// it to the next view through Agenda.DTT; the month view's month buttons and steps move the date
// and "Dia" opens the day view on it; the three views step across the new year as the C
// library's calendar counts the days, and stop at the agenda's first and last days;
// a day with a sign's start and a moon phase shows both; the calendar after an impossible date.

#include "app/personal/AgCalendarioDialog.h"
#include "app/personal/AgenDiaForm.h"
#include "app/personal/AgenMesForm.h"
#include "app/personal/AgenSemanaForm.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/records/AgendaRecords.h"
#include "app/shell/MultiTypeListBox.h"
#include "app/shell/Registrations.h"
#include "app/shell/ShellHooks.h"
#include "tests/app/StandIns.h"
#include "framework/display/Image.h"
#include "framework/richtext/TextMap.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Buffer.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/Navigation.h"
#include "framework/ui/Perform.h"
#include "platform/gfx/Dib.h"
#include "platform/gfx/Png.h"
#include "platform/sys/Folders.h"
#include "platform/sys/LocalTime.h"
#include "platform/sys/ProcessId.h"
#include "tests/app/personal/CivilCalendar.h"
#include "tests/framework/ui/UiFixture.h"
#include "tests/support/DiskPicture.h"
#include "tests/support/InkBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using agendatest::civil;
using agendatest::show;

// How often the agenda told the program it left its stand-alone mode.
int& leftCount()
{
    static int count = 0;
    return count;
}

class AgendaViews : public testing::Test {
protected:
    void SetUp() override
    {
        user = fs::temp_directory_path()
            / ("qel-agenda-views-" + std::to_string(platform::processId()) + "-" + std::to_string(++runs));
        fs::remove_all(user);
        fs::create_directories(user);
        setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
        platform::setCalendarClock(platform::localMoment(1998, 4, 5, 12, 0));
    }
    void TearDown() override
    {
        if (ui) {
            if (qelFormObject* form = qelFormOf(qelActiveForm()))
                form->close();
            ui.reset();
        }
        qelSetFormLeftHandler(nullptr);
        platform::setCalendarClock(std::nullopt);
        unsetenv(platform::userFolderVariable().c_str());
        fs::remove_all(user);
    }

    // A headless window over the disk with the script, and the agenda's classes.
    void start(const char* script = "wait 10\n")
    {
        ui = std::make_unique<UiFixture>(script);
        ui->environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui->environment->setSetting("MediaPath", "Media");
        for (qelNamedObject* prototype : std::initializer_list<qelNamedObject*> {
                 new AgenDiaForm, new AgenMesForm, new AgenSemanaForm, new AgCalendarioDialog, new MultiTypeListBox(qelNil) })
            ui->environment->registerClass(prototype);
        velarimRegister(0, velarimRegistrations.size());
        // A screen left saves the agenda's changed days, as the program's save point does
        // (app/WaitingChanges.h).
        qelSetFormLeftHandler([] { saveAgendaChanges(); });
    }

    // A view opened on a date of 1998 (month 0-11).
    template<class View> View* open(const char* form, int32_t day, int32_t month, int32_t weekday, int32_t dayOfYear)
    {
        qelValue date = qelTable(4, 100, 75);
        qelPut(date, "Day", qelMakeInt(day));
        qelPut(date, "Month", qelMakeInt(month));
        qelPut(date, "Day of Week", qelMakeInt(weekday));
        qelPut(date, "Day of Year", qelMakeInt(dayOfYear));
        qelOpenTargetForm(form, date);
        return active<View>();
    }
    // A view opened on a date with its year, as a view hands its date to the next, or on today
    // (nothing given), after the view in front is closed.
    template<class View> View* openOn(const char* form, const std::optional<AgendaDate>& date = std::nullopt)
    {
        if (qelFormObject* front = qelFormOf(qelActiveForm()))
            front->close();
        qelValue table = qelNil;
        if (date) {
            table = qelTable(4, 100, 75);
            qelPut(table, "Day", qelMakeInt(date->day));
            qelPut(table, "Month", qelMakeInt(date->month));
            qelPut(table, "Year", qelMakeInt(date->year));
        }
        qelOpenTargetForm(form, table);
        return active<View>();
    }
    template<class View> static View* active() { return dynamic_cast<View*>(qelFormOf(qelActiveForm())); }

    static void press(AgendaForm* form, const char* name) { form->handleControl(form->findControl("Name", name)); }

    static void expectDate(const AgendaForm* form, int32_t day, int32_t month, int32_t weekday, int32_t dayOfYear)
    {
        EXPECT_EQ(form->m_date.day, day);
        EXPECT_EQ(form->m_date.month, month);
        EXPECT_EQ(form->m_date.weekday, weekday);
        EXPECT_EQ(form->m_date.dayOfYear, dayOfYear);
    }

    // The text of a day's appointment row in an agenda table; "(none)" when the day has no record.
    static std::string appointment(const qelValue& agenda, const char* day, int32_t row)
    {
        qelValue record = agenda.type() == QEL_TABLE_TYPE ? qelGet(agenda, qelValue(day)) : qelNil;
        if (record.type() != QEL_TABLE_TYPE)
            return "(none)";
        return qelCString(qelGet(qelGet(qelGet(record, "Compromissos"), row), 1));
    }

    std::unique_ptr<UiFixture> ui;
    fs::path user;
    static inline int runs = 0;
};

// A control whose click lands on a link, as a text view answers for the link under the click.
class LinkStandIn : public qelMediaControlObject {
public:
    explicit LinkStandIn(const char* link)
        : qelMediaControlObject(qelNil)
        , m_link(link)
    {
        setProperty("HyperLink", qelTrue);
    }
    qelValue perform(const qelValue& action, const qelValue& data) override
    {
        return action == "GetContext" ? qelValue(m_link) : qelMediaControlObject::perform(action, data);
    }

private:
    const char* m_link;
};

// The day page's "Texto", the view it prints through: it keeps what it was given to print.
class PrintRecorder : public qelMediaControlObject {
public:
    PrintRecorder()
        : qelMediaControlObject(qelNil)
    {
    }
    qelValue perform(const qelValue& action, const qelValue& data) override
    {
        if (action != "Print")
            return qelMediaControlObject::perform(action, data);
        printed = data;
        return qelNil;
    }

    qelValue printed;
};

std::string textOf(const qelValue& value)
{
    return value.isString() ? qelCString(value) : "(none)";
}

// What a text view of the form shows on its first page, its runs joined; "(disabled)" when the
// view is disabled.
std::string shown(AgendaForm* form, const std::string& name)
{
    auto* view = dynamic_cast<TextView*>(qelControlOf(form->property(name)));
    if (!view)
        return "(no view)";
    if (!view->isEnabled())
        return "(disabled)";
    std::string text;
    qelValue runs = qelTextMapPageCount(view->text) > 0 ? qelTextMapPageRuns(view->text, 0) : qelNil;
    for (int32_t i = 0; runs.type() == QEL_LIST_TYPE && i < qelCount(runs); ++i) {
        qelValue run = qelGet(qelGet(runs, i), 2);
        if (run.isString())
            text += std::string(qelCString(run)) + " ";
    }
    return text;
}

// The day rows' texts of a day view, joined.
std::string rowsOf(AgendaForm* form, const char* list)
{
    std::string text;
    qelValue rows = qelPerformAction(form->property(list), "getList");
    for (int32_t i = 0; rows.type() == QEL_LIST_TYPE && i < qelCount(rows); ++i) {
        qelValue row = qelGet(rows, i);
        qelValue entry = row.type() == QEL_LIST_TYPE ? qelGet(row, 1) : row;
        if (entry.isString())
            text += std::string(qelCString(entry)) + "|";
    }
    return text;
}

// Whether two image values are the same picture: the same bits, whichever object holds them.
bool samePicture(const qelValue& a, const qelValue& b)
{
    qelImageObject* first = qelImageOf(a);
    qelImageObject* second = qelImageOf(b);
    if (!first || !second)
        return false;
    qelValue x = first->bits();
    qelValue y = second->bits();
    return qelCount(x) == qelCount(y) && std::equal(qelBufferData(x), qelBufferData(x) + qelCount(x), qelBufferData(y));
}

bool controlDisabled(AgendaForm* form, const char* name)
{
    qelControlObject* control = qelControlOf(form->property(name));
    return control && qelIsTrue(control->getProperty("Disabled"));
}

} // namespace

TEST_F(AgendaViews, TheViewsShowTheContentOfTheClocksYear)
{
    // 5 February 2024, a leap year whose Easter is 31 March: the disk holds 1998's content, and
    // the views show 2024's, with the disk's "você sabia" texts on their own days.
    platform::setCalendarClock(platform::localMoment(2024, 1, 5, 12, 0));
    start();
    AgenMesForm* month = open<AgenMesForm>("AgenMesForm", 5, 1, 1, 35);
    ASSERT_NE(month, nullptr);
    struct Day {
        int32_t dayOfYear;
        const char* date;
        const char* text; // in the day's text; nullptr: the day has none
        bool holiday;
    } days[] = { { 43, "13 Feb, a Tuesday", "Carnaval", true }, { 54, "24 Feb", nullptr, false },
        { 59, "29 Feb", nullptr, false }, { 88, "29 Mar, a Friday", "Sexta-feira Santa", true },
        { 90, "31 Mar", "P\xe1scoa", false }, { 110, "20 Apr, Taurus begins", "Touro", false },
        { 111, "21 Apr, a Sunday", "Tiradentes", true }, { 121, "1 May", "Dia do Trabalho", true },
        { 150, "30 May, a Thursday", "Corpus Christi", true } };
    for (const Day& d : days) {
        std::string text = textOf(month->contentElement(d.dayOfYear, agendarecord::dayTextElement));
        if (d.text) {
            EXPECT_NE(text.find(d.text), std::string::npos) << d.date << ": " << text;
        } else {
            EXPECT_EQ(text, "(none)") << d.date;
        }
        EXPECT_EQ(AgendaForm::listHasInt(month->holidays(), d.dayOfYear), d.holiday) << d.date;
    }
    // 1 March's "você sabia" is on 1 March, not on 29 February.
    EXPECT_EQ(month->contentElement(59, agendarecord::factFlagElement), qelMakeInt(0));
    EXPECT_EQ(month->contentElement(60, agendarecord::factFlagElement), qelMakeInt(agendarecord::hasFact));
    // The new moon of 8 April (18:21 universal time) with its icon.
    EXPECT_EQ(textOf(month->contentElement(98, agendarecord::moonTextElement)), "Lua Nova \xe0s 15h21");
    EXPECT_EQ(textOf(month->contentElement(98, agendarecord::moonPhaseElement)), "Nova");
    EXPECT_EQ(qelResolve(qelGet(month->dayIcons(), "98")).type(), QEL_IMAGE_TYPE);
    EXPECT_EQ(qelResolve(qelGet(month->dayIcons(), agendarecord::iconMaskKey)).type(), QEL_IMAGE_TYPE);
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, TheDisksOwnYearIsShownAsTheDiskHoldsIt)
{
    // The clock in 1998: the views read the disk's own archive, holidays and icons. The records
    // are read first: the view holds the archive open.
    const int32_t days[] = { 0, 54, 101, 132, 364, 365 };
    std::vector<qelValue> records;
    {
        qelValue archive = qelOpenArchive(qelValue((std::string(QEL_DISK_ROOT) + "/disk/Media/Agenda.dat").c_str()), 0);
        for (int32_t day : days)
            records.push_back(qelGet(archive, day));
    }
    start();
    AgenMesForm* month = open<AgenMesForm>("AgenMesForm", 5, 4, 2, 124);
    ASSERT_NE(month, nullptr);
    for (size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(qelCount(records[i]), agendarecord::elementCount);
        for (int32_t e = 0; e < agendarecord::elementCount; ++e)
            EXPECT_EQ(month->contentElement(days[i], e), qelGet(records[i], e)) << days[i] << " " << e;
    }
    EXPECT_TRUE(AgendaForm::listHasInt(month->holidays(), 54)) << "Carnaval, 24 February 1998";
    EXPECT_EQ(qelReferenceName(qelGet(month->dayIcons(), "11")), qelValue("agico_lua2.bmp"));
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, TheDaysPrintoutSaysItsDateAndHoldsTheReminders)
{
    // 12 December 1998, a Saturday, with an appointment at 07:30 and two reminders typed.
    start();
    AgenDiaForm* day = open<AgenDiaForm>("AgenDiaForm", 12, 11, 6, 345);
    ASSERT_NE(day, nullptr);
    qelPut(qelGet(qelPerformAction(day->property("Compromissos"), "getList"), 1), 1, qelStringValue("Caf\xe9"));
    qelValue reminders = qelListOf({ qelStringValue("Ligar {casa}"), qelStringValue("Comprar p\xe3o"), qelStringValue("    ") });
    qelPerform(day->property("Lembretes"), "setList", reminders);
    auto* printer = new PrintRecorder;
    day->setProperty("Texto", qelControlValue(printer));
    press(day, "Imprimir");
    std::string title = textOf(qelGet(printer->printed, "Title"));
    std::string text = textOf(qelGet(printer->printed, "Text"));
    EXPECT_EQ(title, "AGENDA - Compromissos do Dia 12 de dezembro de 1998");
    EXPECT_NE(text.find("07:30\\li700\\tab Caf\xe9"), std::string::npos) << text;
    EXPECT_NE(text.find("Lembretes"), std::string::npos) << text;
    EXPECT_NE(text.find("Ligar \\{casa\\}\\par Comprar p\xe3o\\par "), std::string::npos) << "both reminders, escaped";
    EXPECT_LT(text.find("23:30"), text.find("Lembretes")) << "the reminders after the appointments";
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, TheDayViewStoresAnAppointmentAndTheNextViewReadsIt)
{
    // 5 May 1998, a Tuesday: the 09:00 row (the fifth) gets an appointment, as an edit of the
    // row leaves it (the typing itself is the agenda scenario's).
    start();
    AgenDiaForm* day = open<AgenDiaForm>("AgenDiaForm", 5, 4, 2, 124);
    ASSERT_NE(day, nullptr);
    qelValue rows = qelPerformAction(day->property("Compromissos"), "getList");
    ASSERT_EQ(qelCount(rows), 34);
    EXPECT_STREQ(qelCString(qelGet(qelGet(rows, 4), 0)), "09:00");
    qelPut(qelGet(rows, 4), 1, qelStringValue("Dentista"));
    day->m_modified = 1;
    press(day, "Next");
    expectDate(day, 6, 4, 3, 125);
    EXPECT_EQ(appointment(day->m_agenda, "124", 4), "Dentista") << "stored when the day was left";
    EXPECT_EQ(appointment(day->m_agenda, "125", 4), "(none)");
    press(day, "Previous");
    expectDate(day, 5, 4, 2, 124);

    // "Semana" closes the day view, which writes Agenda.DTT; the week view reads it on the same
    // date.
    press(day, "Semana");
    AgenSemanaForm* week = active<AgenSemanaForm>();
    ASSERT_NE(week, nullptr);
    expectDate(week, 5, 4, 2, 124);
    EXPECT_TRUE(fs::exists(user / "Agenda.DTT"));
    EXPECT_EQ(appointment(week->m_agenda, "124", 4), "Dentista");
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, TheMonthViewMovesByMonthAndOpensTheDay)
{
    start();
    // 31 January 1998, a Saturday.
    AgenMesForm* month = open<AgenMesForm>("AgenMesForm", 31, 0, 6, 30);
    ASSERT_NE(month, nullptr);
    // February has 28 days: the 31st becomes the 28th, a Saturday.
    press(month, "Fev");
    expectDate(month, 28, 1, 6, 58);
    press(month, "Next");
    expectDate(month, 28, 2, 6, 86);
    press(month, "Previous");
    press(month, "Previous");
    expectDate(month, 28, 0, 3, 27);
    // December, then on across the year's end to January 1999: the 28th is a Thursday.
    press(month, "Dez");
    press(month, "Next");
    expectDate(month, 28, 0, 4, 27);
    EXPECT_EQ(month->m_date.year, 1999);
    press(month, "Dia");
    AgenDiaForm* day = active<AgenDiaForm>();
    ASSERT_NE(day, nullptr);
    expectDate(day, 28, 0, 4, 27);
    EXPECT_EQ(day->m_date.year, 1999);
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, EveryViewStepsAcrossTheNewYearAsTheCalendarCountsIt)
{
    // Three turns of the year, one into and one out of a leap year, each with an appointment and
    // a reminder on 31 December and on 1 January: the agenda opens on 31 December (the clock),
    // and the day, week and month views step into the next year and back, each day with its
    // weekday and day of the year as the C library counts them, 1 January with its holiday
    // (Confraternização Universal), and the reader's rows of both days.
    start();
    for (int32_t year : { 2023, 2024, 2026 }) {
        SCOPED_TRACE(year);
        qelValue agenda = qelNil;
        auto store = [&](const AgendaDate& date, const char* appointment, const char* reminder) {
            qelValue rows = agendaEmptyRows();
            qelPut(qelGet(rows, 4), 1, qelStringValue(appointment));
            agendaStoreDayRecord(agenda, date, rows, qelListOf({ qelStringValue(reminder), qelStringValue("   ") }));
        };
        store(civil(year, 11, 31), "Ceia", "Champanhe");
        store(civil(year + 1, 0, 1), "Praia", "Ressaca");
        ASSERT_TRUE(writeAgendaFile(agenda));
        platform::setCalendarClock(platform::localMoment(year, 11, 31, 10, 0));
        const AgendaDate lastDay = civil(year, 11, 31);
        const AgendaDate newYear = civil(year, 11, 32);

        // The day view.
        AgenDiaForm* day = openOn<AgenDiaForm>("AgenDiaForm");
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(show(day->m_date), show(lastDay));
        EXPECT_NE(rowsOf(day, "Compromissos").find("Ceia"), std::string::npos);
        press(day, "Next");
        EXPECT_EQ(show(day->m_date), show(newYear));
        EXPECT_NE(rowsOf(day, "Compromissos").find("Praia"), std::string::npos);
        EXPECT_NE(rowsOf(day, "Lembretes").find("Ressaca"), std::string::npos);
        EXPECT_NE(shown(day, "DayText").find("Confraterniza\xe7\xe3o Universal"), std::string::npos) << shown(day, "DayText");
        EXPECT_TRUE(day->isHoliday(day->m_date));
        press(day, "Previous");
        EXPECT_EQ(show(day->m_date), show(lastDay));
        EXPECT_NE(rowsOf(day, "Lembretes").find("Champanhe"), std::string::npos);

        // The week view: the seven days of the week that holds 31 December, from both years.
        AgenSemanaForm* week = openOn<AgenSemanaForm>("AgenSemanaForm", lastDay);
        ASSERT_NE(week, nullptr);
        press(week, "TabLembretes");
        for (int32_t cell = 1; cell <= 7; ++cell) {
            AgendaDate expected = civil(year, 11, 31 - lastDay.weekday + cell - 1);
            std::string name = "Spot" + std::to_string(cell);
            qelControlObject* spot = qelControlOf(week->property(name));
            ASSERT_NE(spot, nullptr);
            EXPECT_FALSE(qelIsTrue(spot->getProperty("Disabled"))) << name;
            EXPECT_EQ(textOf(spot->getProperty("Day")), std::to_string(expected.day)) << name;
            std::string appointments = shown(week, "DayText" + std::to_string(cell));
            std::string reminders = shown(week, "Texto" + std::to_string(cell));
            if (expected.year == year + 1 && expected.dayOfYear == 0) {
                EXPECT_TRUE(samePicture(spot->getProperty("Image"), week->property("SDayHol"))) << "1 January is a holiday";
                EXPECT_NE(appointments.find("Praia"), std::string::npos) << appointments;
                EXPECT_NE(reminders.find("Ressaca"), std::string::npos) << reminders;
            } else if (expected.dayOfYear == lastDay.dayOfYear && expected.year == year) {
                EXPECT_TRUE(samePicture(spot->getProperty("Image"), week->property("SDaySel")));
                EXPECT_NE(appointments.find("Ceia"), std::string::npos) << appointments;
                EXPECT_NE(reminders.find("Champanhe"), std::string::npos) << reminders;
            } else {
                EXPECT_EQ(appointments, "(disabled)") << name;
            }
        }
        press(week, "Next");
        EXPECT_EQ(show(week->m_date), show(civil(year, 11, 38)));
        press(week, "Previous");
        EXPECT_EQ(show(week->m_date), show(lastDay));

        // The month view: December, then January of the next year with its holiday, and back.
        AgenMesForm* month = openOn<AgenMesForm>("AgenMesForm", lastDay);
        ASSERT_NE(month, nullptr);
        press(month, "Next");
        EXPECT_EQ(show(month->m_date), show(civil(year + 1, 0, 31)));
        qelControlObject* first = qelControlOf(month->property("Spot" + std::to_string(newYear.weekday + 1)));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(textOf(first->getProperty("Day")), "1");
        EXPECT_TRUE(samePicture(first->getProperty("Image"), month->property("MDayHol")));
        press(month, "Previous");
        EXPECT_EQ(show(month->m_date), show(lastDay));
    }
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, TheArrowsStopAtTheAgendasFirstAndLastDays)
{
    // 1 January 1900 (a Monday) and 31 December 2199 (a Tuesday): the arrow that would leave the
    // agenda's years is greyed, and a press that still arrives leaves the date.
    start();
    const AgendaDate firstDay = civil(1900, 0, 1);
    const AgendaDate lastDay = civil(2199, 11, 31);
    AgenDiaForm* day = openOn<AgenDiaForm>("AgenDiaForm", firstDay);
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(controlDisabled(day, "Previous"));
    EXPECT_FALSE(controlDisabled(day, "Next"));
    press(day, "Previous");
    EXPECT_EQ(show(day->m_date), show(firstDay));
    press(day, "Next");
    EXPECT_EQ(show(day->m_date), show(civil(1900, 0, 2)));
    EXPECT_FALSE(controlDisabled(day, "Previous"));

    day = openOn<AgenDiaForm>("AgenDiaForm", lastDay);
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(controlDisabled(day, "Next"));
    press(day, "Next");
    EXPECT_EQ(show(day->m_date), show(lastDay));

    // The week of 1 January 1900 begins on Sunday 31 December 1899, no day of the agenda; a week
    // back from the 3rd stops at the 1st.
    AgenSemanaForm* week = openOn<AgenSemanaForm>("AgenSemanaForm", civil(1900, 0, 3));
    ASSERT_NE(week, nullptr);
    EXPECT_TRUE(qelIsTrue(qelControlOf(week->property("Spot1"))->getProperty("Disabled")));
    EXPECT_EQ(textOf(qelControlOf(week->property("Spot2"))->getProperty("Day")), "1");
    press(week, "Previous");
    EXPECT_EQ(show(week->m_date), show(firstDay));
    EXPECT_TRUE(controlDisabled(week, "Previous"));
    week = openOn<AgenSemanaForm>("AgenSemanaForm", civil(2199, 11, 29));
    ASSERT_NE(week, nullptr);
    press(week, "Next");
    EXPECT_EQ(show(week->m_date), show(lastDay));
    EXPECT_TRUE(controlDisabled(week, "Next"));
    EXPECT_TRUE(qelIsTrue(qelControlOf(week->property("Spot4"))->getProperty("Disabled"))) << "1 January 2200";

    AgenMesForm* month = openOn<AgenMesForm>("AgenMesForm", civil(1900, 0, 15));
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(controlDisabled(month, "Previous"));
    press(month, "Previous");
    EXPECT_EQ(show(month->m_date), show(civil(1900, 0, 15)));
    month = openOn<AgenMesForm>("AgenMesForm", civil(2199, 11, 15));
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(controlDisabled(month, "Next"));
    EXPECT_FALSE(controlDisabled(month, "Previous"));
    press(month, "Next");
    EXPECT_EQ(show(month->m_date), show(civil(2199, 11, 15)));
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, ADayOnWhichASignBeginsAndTheMoonChangesShowsBoth)
{
    // 20 January 1998: Aquarius begins and the moon changes phase. January begins on a
    // Thursday, so the 20th is the 24th cell (at 201, 309); the day's icons stand at 58, 14 in
    // it, the sign's circle above the moon's.
    start();
    AgenMesForm* month = open<AgenMesForm>("AgenMesForm", 20, 0, 2, 19);
    ASSERT_NE(month, nullptr);
    constexpr int iconX = 201 + 58, iconY = 309 + 14;
    constexpr uint32_t accent = 0xF8D060;
    const uint32_t moon[] = { 0xFAF4D2, 0x485060, 0x182848 };
    // Below the sign's letters, inside its circle.
    EXPECT_EQ(ui->pixel(iconX + 4, iconY + 13) & 0xFFFFFF, accent) << "the sign's circle";
    uint32_t below = ui->pixel(iconX + 8, iconY + 18 + 8) & 0xFFFFFF;
    EXPECT_TRUE(below == moon[0] || below == moon[1] || below == moon[2]) << std::hex << below << ": the moon's circle";
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}

TEST_F(AgendaViews, AfterAnImpossibleDateTheCalendarChecksTheNextOne)
{
    // The calendar (its corner at 160, 120; the weekday pictures at 60, 122 in it, "Fechar" at
    // 100, 176): 31 April is refused with the message; 25 December 1998 typed next shows Friday.
    fs::path screens = user / ("shots-" + std::to_string(platform::processId()));
    fs::create_directories(screens);
    {
        UiFixture calendar("wait 500\ntext \"31/04/1998\"\nkey Enter\nanswer 1\nwait 100\nshot refused\nkey ctrl+A\n"
                           "text \"25/12/1998\"\nkey Enter\nwait 100\nshot friday\nclick 320 312\n",
            screens.string());
        calendar.environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        calendar.environment->setSetting("MediaPath", "Media");
        calendar.environment->registerClass(new AgCalendarioDialog);
        velarimRegister(0, velarimRegistrations.size());
        qelRunDialog("AgCalendarioDialog", qelNil);
        std::vector<std::string> boxes;
        for (const auto& box : calendar.headless->messageBoxes())
            boxes.push_back(box.text);
        EXPECT_EQ(boxes, (std::vector<std::string> { "Data Inv\xE1lida!!!" }));
        EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
    }
    auto refused = platform::gfx::readPng((screens / "refused.png").string());
    auto friday = platform::gfx::readPng((screens / "friday.png").string());
    ASSERT_TRUE(refused && friday);
    std::optional<platform::gfx::Dib> weekday = qel::test::diskPicture("agcalw5.bmp");
    ASSERT_TRUE(weekday);
    const platform::gfx::Dib& picture = *weekday;
    int differing = 0, shownBefore = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            uint32_t want = picture.pixel(x, y) & 0xFFFFFF;
            differing += (friday->pixel(220 + x, 242 + y) & 0xFFFFFF) != want;
            shownBefore += (refused->pixel(220 + x, 242 + y) & 0xFFFFFF) == want;
        }
    EXPECT_EQ(differing, 0) << "Friday's picture after the refused date";
    EXPECT_LT(shownBefore, picture.width() * picture.height() / 2) << "no weekday for the refused date";
}

TEST_F(AgendaViews, ALinkLeavesTheAgendaAloneOnceTheDiscIsThereOrStaysWhenRefused)
{
    // No disc: the box asks for it; Cancel leaves the agenda alone as it was.
    start("answer 2\n");
    auto* entry = new qel::test::StandInScreen;
    ui->environment->setGlobal(qelValue("VerbeteForm"), qelFormValue(entry));
    velarimShellHooks().leaveStandAloneAgenda = [] { ++leftCount(); };
    leftCount() = 0;
    qelValue alone = qelTable(4, 100, 75);
    qelPut(alone, "StandAlone", qelTrue);
    qelOpenTargetForm("AgenMesForm", alone);
    auto* month = active<AgenMesForm>();
    ASSERT_NE(month, nullptr);
    ASSERT_EQ(month->m_standAlone, 1);
    qelValue link = qelControlValue(new LinkStandIn("jump:VerbeteForm;Brasil"));
    ui->environment->setSetting("SourceDisk", (user / "nenhum").string().c_str());
    month->handleControl(link);
    ASSERT_EQ(ui->headless->messageBoxes().size(), 1u);
    EXPECT_EQ(ui->headless->messageBoxes()[0].text.rfind("Por favor insira o CD ROM do ", 0), 0u);
    EXPECT_EQ(month->m_standAlone, 1);
    EXPECT_EQ(leftCount(), 0);
    EXPECT_EQ(entry->opens, 0);
    EXPECT_EQ(active<AgenMesForm>(), month);

    // The disc found: the agenda is no longer alone, the program registers the almanac, and the
    // link opens its entry.
    ui->environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
    month->handleControl(link);
    EXPECT_EQ(ui->headless->messageBoxes().size(), 1u) << "no box while the disc is there";
    EXPECT_EQ(month->m_standAlone, 0);
    EXPECT_EQ(leftCount(), 1);
    EXPECT_EQ(entry->opens, 1);
    EXPECT_EQ(qelFormOf(qelActiveForm()), entry);
    EXPECT_EQ(qelCString(qelGet(entry->opened, "Text")), std::string("brasil")) << "the entry the link names";
    velarimShellHooks().leaveStandAloneAgenda = nullptr;
}

TEST_F(AgendaViews, TheStandAloneBarsNoteSitsClearOfItsTitle)
{
    // Alone, the agenda's bar (576 x 56, over the menu bar) holds its title and, under it, the
    // note on how to reach the almanac, both in the band's light ink: two runs of inked rows with
    // clear rows between them, the note's run ending on the bar.
    start();
    qelValue alone = qelTable(4, 100, 75);
    qelPut(alone, "StandAlone", qelTrue);
    qelOpenTargetForm("AgenMesForm", alone);
    ASSERT_NE(active<AgenMesForm>(), nullptr);
    constexpr uint32_t bandInk = 0xF0FFF8;
    constexpr int barWidth = 576, barHeight = 56;
    std::vector<qel::test::InkBand> runs = qel::test::inkBands(0, barHeight, [&](int y) {
        for (int x = 0; x < barWidth; ++x)
            if ((ui->pixel(x, y) & 0xFFFFFF) == bandInk)
                return true;
        return false;
    });
    ASSERT_EQ(runs.size(), 2u) << "the title and the note apart";
    EXPECT_GE(runs[1].first - runs[0].last, 3) << "clear rows between the title and the note";
    EXPECT_LT(runs[1].last, barHeight - 1) << "the note ends on the bar";
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors().front());
}
