/*
 * Implements the shared agenda view: it sets the current date from the open data or the clock,
 * loads each year's almanac content lazily through a two-slot cache, and reads the user's agenda
 * with a copy kept as read. open settles stand-alone mode and the menu state, then calls setDate
 * and readAgenda before the base open, and draw paints the stand-alone bar, the current month's
 * button and the year over the base drawing. setDate does nothing once m_dateSet is 1, so reenter
 * clears the flag before calling it. handleControl routes month, view, calendar and stand-alone
 * link controls and passes the rest to the base. m_contents and m_archive serve every content
 * accessor until close empties them.
 */
#include "app/personal/AgendaForm.h"

#include "app/personal/AgendaFile.h"
#include "app/personal/records/AgendaRecords.h"
#include "app/shell/ShellHooks.h"
#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/Perform.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The pop-up menu items that make no sense while the agenda runs alone.
const char* const standAloneMenuItems[] = { "Sobre o Velarim", "Cr\xe9" "ditos", "Prefer\xea" "ncias" };
// Form properties whose controls setMenuBarDisabled greys or enables; a name that resolves to no
// control is skipped.
const char* const menuBarButtons[] = { "MainHome", "Velarim", "Busca", "Marcador", "Internet", "Historico" };

// An int as it is, decimal text parsed; nothing otherwise.
std::optional<int32_t> intField(const qelValue& value)
{
    if (value.type() == QEL_INT_TYPE)
        return int32_t(value.payload());
    if (value.isString()) {
        const char* text = qelCString(value);
        char* end = nullptr;
        // The whole text must be consumed: "12" gives 12, while "12x" leaves end on 'x' and gives
        // nothing.
        long n = std::strtol(text, &end, 10);
        // Why: a day number beyond an int32 is no date.
        if (end != text && *end == '\0' && n > -1000000 && n < 1000000)
            return int32_t(n);
    }
    return std::nullopt;
}

// Anything under the key that is neither an int nor fully decimal text in range gives nothing.
std::optional<int32_t> dateField(const qelValue& table, const char* key)
{
    return intField(qelGet(table, qelValue(key)));
}

} // namespace

int32_t AgendaForm::intOf(const qelValue& value, int32_t defaultValue)
{
    // References are resolved first, so a reference to text "7" gives 7; nil gives defaultValue.
    return intField(qelResolve(value)).value_or(defaultValue);
}

bool AgendaForm::listHasInt(const qelValue& list, int32_t n)
{
    if (list.type() != QEL_LIST_TYPE)
        return false;
    // Each element is compared with a made int, so text "5" in the list does not match 5.
    for (int32_t i = 0; i < qelCount(list); ++i) {
        if (qelGet(list, i) == qelMakeInt(n))
            return true;
    }
    return false;
}

qelValue AgendaForm::textValue(const std::string& text)
{
    return qelStringValueN(text.data(), int32_t(text.size()));
}

qelValue AgendaForm::property(const std::string& name)
{
    return qelResolve(getProperty(qelStringValueN(name.data(), int32_t(name.size()))));
}

qelValue AgendaForm::nameOf(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    return object ? object->getProperty("Name") : qelNil;
}

bool AgendaForm::controlHas(const qelValue& control, const char* key)
{
    qelControlObject* object = qelControlOf(control);
    return object && object->hasProperty(qelValue(key));
}

void AgendaForm::setDisabled(const qelValue& control, bool disabled, bool draw)
{
    qelControlObject* object = qelControlOf(control);
    if (!object)
        return;
    object->setProperty("Disabled", qelMakeBoolean(disabled ? 1 : 0));
    if (draw)
        qelPerformAction(control, "Draw");
}

const AgendaContent& AgendaForm::contentOf(int32_t year)
{
    // Slot 0 is always the latest year. With slots [1999, 1998], asking for 1999 only swaps.
    // Asking for 2000 with [1999, 1998] swaps to [1998, 1999], then reopens slot 0 for 2000,
    // giving [2000, 1999].
    if (m_contents[0].year != year) {
        std::swap(m_contents[0], m_contents[1]);
        if (m_contents[0].year != year) {
            // The archive is opened at the first miss and shared by both slots.
            if (m_archive.isNil())
                m_archive = openAgendaContent();
            m_contents[0].content.open(year, m_archive, property("Feriados"), property("Signos&Luas"));
            m_contents[0].year = year;
        }
    }
    // The reference names slot 0 itself, so after another contentOf call for a different year it
    // may hold that other year's content.
    return m_contents[0].content;
}

qelValue AgendaForm::contentElement(const AgendaDate& date, int32_t element)
{
    return contentOf(date.year).element(date.dayOfYear, element);
}

qelValue AgendaForm::contentElement(int32_t dayOfYear, int32_t element)
{
    // Uses the shown year, m_date.year, not a year given by the caller.
    return contentOf(m_date.year).element(dayOfYear, element);
}

bool AgendaForm::isHoliday(const AgendaDate& date)
{
    return listHasInt(contentOf(date.year).holidays(), date.dayOfYear);
}

qelValue AgendaForm::dayIcon(const AgendaDate& date)
{
    const qelValue& icons = contentOf(date.year).icons();
    // Icons are keyed by agendaDayKey's text for the day of the year; a non-table or a missing key
    // gives nil.
    qelValue key = qelStringValue(agendaDayKey(date.dayOfYear).c_str());
    if (icons.type() != QEL_TABLE_TYPE || !qelContainsKey(icons, key))
        return qelNil;
    return qelResolve(qelGet(icons, key));
}

void AgendaForm::moveTo(const AgendaDate& date)
{
    // m_year is rebuilt only when the year changes.
    if (date.year != m_year.year)
        m_year = AgendaYear::of(date.year);
    m_date = date;
}

void AgendaForm::setDate(const qelValue& data)
{
    if (m_dateSet)
        return;
    // Today, brought into the agenda's years when the clock lies outside them.
    qelValue clock = qelDateTime(qelCurrentTime());
    int32_t clockYear = qelGetInt(clock, "Year");
    AgendaYear year = AgendaYear::of(agendaClampYear(clockYear));
    // A clock year before the agenda's years gives its first date, and one after them gives its
    // last. Otherwise the result is the clock's day of the year in that year.
    AgendaDate date = clockYear < agendaFirstYear ? agendaFirstDate()
        : clockYear > agendaLastYear               ? agendaLastDate()
                                                   : year.dateOfDay(qelGetInt(clock, "Day of Year"));
    bool isTable = data.type() == QEL_TABLE_TYPE;
    // Having "Day" chooses this branch even when "Text" is also present.
    if (isTable && qelContainsKey(data, qelValue("Day"))) {
        // The day, month and year say the date; the day of the year and the weekday follow from
        // them, so a date never gets two keys. A table without a year is in the clock's.
        if (auto given = dateField(data, "Year"))
            year = AgendaYear::of(agendaClampYear(*given));
        auto day = dateField(data, "Day");
        auto month = dateField(data, "Month");
        // Months are 0..11. An out-of-range or missing month falls back to "Day of Year", and when
        // that is missing too the clock's date stays.
        if (day && month && *month >= 0 && *month <= 11)
            date = year.date(*month, *day);
        else if (auto dayOfYear = dateField(data, "Day of Year"))
            date = year.dateOfDay(*dayOfYear);
    } else if (isTable && qelContainsKey(data, qelValue("Text"))) {
        qelValue text = qelGet(data, qelValue("Text"));
        if (text.isString()) {
            // Text that agendaDateOfText cannot read leaves today's date.
            if (auto found = agendaDateOfText(qelCString(text), year))
                date = *found;
        }
    }
    // m_year follows the final date's year, since the date may still be the clamped clock date
    // rather than one in `year`.
    m_year = AgendaYear::of(date.year);
    m_date = date;
    m_dateSet = 1;
}

void AgendaForm::setMenuBarDisabled(bool disabled)
{
    for (const char* name : menuBarButtons) {
        qelValue button = property(name);
        if (qelControlOf(button))
            qelControlOf(button)->setProperty("Disabled", qelMakeBoolean(disabled ? 1 : 0));
    }
}

void AgendaForm::open(const qelValue& data)
{
    loadResourceTable();
    qelValue standAlone = data.type() == QEL_TABLE_TYPE ? qelGet(data, qelValue("StandAlone")) : qelNil;
    // Only a boolean true turns the mode on; text or an int leaves it off.
    m_standAlone = standAlone.type() == QEL_BOOLEAN_TYPE && qelIsTrue(standAlone) ? 1 : 0;
    if (m_standAlone) {
        for (const char* item : standAloneMenuItems)
            disableMenuItem("PopUpMenu", qelValue(item));
    }
    // Runs in both modes, so a normal open re-enables the buttons that an earlier stand-alone open
    // disabled.
    setMenuBarDisabled(m_standAlone != 0);
    setDate(data);
    readAgenda();
    // Cleared before the first draw, so markMonthButton does not re-enable a button left from an
    // earlier open.
    m_monthButton = qelNil;
    VLTextForm::open(data);
}

void AgendaForm::reenter(const qelValue& data)
{
    // leaveDay runs while m_date is still the day being left. Without clearing m_dateSet, setDate
    // would return at once.
    leaveDay();
    m_dateSet = 0;
    setDate(data);
    draw();
}

void AgendaForm::readAgenda()
{
    m_agenda = readAgendaFile(&m_agendaUnread);
    agendaApplyChanges(m_agenda);
    // The copy is taken after agendaApplyChanges, so m_seen already includes the changes applied
    // there.
    m_seen = qelCopy(m_agenda);
}

void AgendaForm::drawUnreadNotice(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Why this red: it stands out from the pages' pale green.
    constexpr int32_t noticeColor = 0x1818B0;
    constexpr int32_t transparent = -1;
    qelValue font = qelSetFont(qelFontValue(qelValue("Arial"), 11, 0));
    int32_t color = qelSetColor(noticeColor);
    int32_t back = qelSetBackColor(transparent);
    qelDrawTextInRect(qelValue("A agenda n\xe3o p\xf4"
                               "de ser lida agora. Mude de dia para tentar de novo."),
        left, top, width, height, 0, 1);
    // Each setter returned the previous value; they are restored in reverse order.
    qelSetBackColor(back);
    qelSetColor(color);
    qelSetFont(font);
}

void AgendaForm::close()
{
    for (YearContent& content : m_contents) {
        content.content.close();
        // Year 0 makes the next contentOf reopen the slot, and a nil m_archive is reopened along
        // with it.
        content.year = 0;
    }
    m_archive = qelNil;
    // The days changed here are written by the save point that closes the view (the screen left,
    // the quit, the end: VelarimApp), with every other user file's waiting changes.
    m_agenda = qelNil;
    m_seen = qelNil;
    VLTextForm::close();
}

void AgendaForm::draw()
{
    // The base draws first, so the bar, the month button and the year are painted over it.
    VLTextForm::draw();
    if (m_standAlone) {
        qelValue bar = property("StandAloneBar");
        if (!bar.isNil())
            qelShowImageAt(bar, 0, 0, 0, 0, 0, 0);
    }
    markMonthButton();
    drawYear();
}

void AgendaForm::drawYear()
{
    // Why there: left of "Jan" the row of month buttons has room for four digits in every view,
    // and the year reads as the heading of the months beside it. The title band's green, in the
    // day view's own bold Arial 12, so that the page loads no face or size for it alone.
    constexpr int32_t left = 16, top = 64, width = 40, height = 22;
    constexpr int32_t yearColor = 0x465C1A;
    constexpr int32_t transparent = -1;
    qelValue year = qelStringValue(std::to_string(m_date.year).c_str());
    qelValue font = qelSetFont(qelFontValue(qelValue("Arial"), 12, qelFontBold));
    int32_t textWidth = 0, textHeight = 0;
    qelMeasureString(year, qelNil, &textWidth, &textHeight);
    int32_t color = qelSetColor(yearColor);
    int32_t back = qelSetBackColor(transparent);
    // Centred in the 40×22 box: a 30-pixel-wide year starts at 16 + (40 - 30) / 2 = 21. Text wider
    // than 40 starts left of 16.
    qelDrawTextInRect(year, left + (width - textWidth) / 2, top + (height - textHeight) / 2, textWidth + 1, textHeight, 0, 0);
    qelSetBackColor(back);
    qelSetColor(color);
    qelSetFont(font);
}

void AgendaForm::markArrows(bool canGoBack, bool canGoOn)
{
    setDisabled(property("Previous"), !canGoBack, false);
    setDisabled(property("Next"), !canGoOn, false);
}

void AgendaForm::markMonthButton()
{
    // m_date.month (0..11) indexes agendaMonthAbbrev, whose entries name the month button
    // properties.
    qelValue button = property(agendaMonthAbbrev[size_t(m_date.month)]);
    // The previous button is re-enabled only when the month changed; the same button stays
    // disabled.
    if (!m_monthButton.isNil() && !(m_monthButton == button))
        setDisabled(m_monthButton, false);
    m_monthButton = button;
    if (!qelControlOf(button))
        return;
    setDisabled(button, true);
    qelValue slider = qelControlOf(button)->getProperty("SliderImage");
    if (slider.isNil())
        return;
    // Each entry is an image with x and y. The first malformed entry or nil image stops the
    // remaining ones from drawing.
    m_sliderImages = qelCopy(slider);
    if (m_sliderImages.type() != QEL_LIST_TYPE)
        return;
    for (int32_t i = 0; i < qelCount(m_sliderImages); ++i) {
        qelValue entry = qelGet(m_sliderImages, i);
        if (entry.type() != QEL_LIST_TYPE || qelCount(entry) < 3)
            break;
        qelValue image = qelResolve(qelGet(entry, 0));
        if (image.isNil())
            break;
        qelShowImageAt(image, intOf(qelGet(entry, 1)), intOf(qelGet(entry, 2)), 0, 0, 0, 0);
    }
}

void AgendaForm::leaveStandAlone(const qelValue& control)
{
    // A control with no context leaves the mode unchanged.
    if (qelPerformAction(control, "GetContext").isNil())
        return;
    // Repeats until "Midias.dat" is located; cancelling the box returns and keeps stand-alone
    // mode.
    for (;;) {
        if (qelLocatedFileExists(qelLocateFile(qelValue("Midias"), qelValue("dat"))))
            break;
        qelValue text = "Por favor insira o CD ROM do " + qelAppTitle() + " e clique OK.";
        if (!qelConfirmBox(text))
            return;
    }
    m_standAlone = 0;
    for (const char* item : standAloneMenuItems)
        enableMenuItem("PopUpMenu", qelValue(item));
    // The hook is optional and runs only when set.
    if (auto leave = velarimShellHooks().leaveStandAloneAgenda)
        leave();
    VLTextForm::handleControl(control);
}

void AgendaForm::handleControl(const qelValue& control)
{
    qelValue name = nameOf(control);
    if (controlHas(control, "HyperLink") && m_standAlone) {
        leaveStandAlone(control);
        return;
    }
    if (controlHas(control, "MesID")) {
        // MesID 3 moves to month index 2, keeping the day number.
        int32_t id = intOf(qelControlOf(control)->getProperty("MesID"));
        // Why: the month buttons carry 1 .. 12; anything else names no month.
        if (id < 1 || id > 12)
            return;
        moveTo(m_year.date(id - 1, m_date.day));
        draw();
        return;
    }
    const char* viewOf = name == "Dia" ? "AgenDiaForm"
        : name == "M\xeas"             ? "AgenMesForm"
        : name == "Semana"             ? "AgenSemanaForm"
                                       : nullptr;
    if (viewOf) {
        // The wait cursor is set before the view switch.
        qelSetCursor(qelWaitCursor());
        goToForm(qelValue(viewOf), historyText());
        return;
    }
    if (name == "Calend\xe1rio") {
        qelDoDialog("AgCalendarioDialog");
        return;
    }
    VLTextForm::handleControl(control);
}

qelValue AgendaForm::historyText()
{
    qelValue table = agendaNewTable();
    // The history entry stores decimal text, which intField parses back in setDate; dateTable
    // stores ints instead.
    auto text = [](int32_t n) { return qelStringValue(std::to_string(n).c_str()); };
    qelPut(table, qelValue("Day"), text(m_date.day));
    qelPut(table, qelValue("Day of Year"), text(m_date.dayOfYear));
    qelPut(table, qelValue("Day of Week"), text(m_date.weekday));
    qelPut(table, qelValue("Month"), text(m_date.month));
    qelPut(table, qelValue("Year"), text(m_date.year));
    // For day 5, month 4 of 1998 this gives "Agenda em: 5/" + agendaMonthAbbrev[4] + "/1998".
    std::string entry = "Agenda em: " + std::to_string(m_date.day) + "/" + agendaMonthAbbrev[size_t(m_date.month)] + "/"
        + std::to_string(m_date.year);
    qelPut(table, qelValue("History Text"), qelStringValue(entry.c_str()));
    qelPut(table, qelValue("StandAlone"), qelMakeBoolean(m_standAlone));
    return table;
}

qelValue AgendaForm::dateTable()
{
    qelValue table = agendaNewTable();
    qelPut(table, qelValue("Day"), qelMakeInt(m_date.day));
    qelPut(table, qelValue("Day of Week"), qelMakeInt(m_date.weekday));
    qelPut(table, qelValue("Day of Year"), qelMakeInt(m_date.dayOfYear));
    qelPut(table, qelValue("Month"), qelMakeInt(m_date.month));
    qelPut(table, qelValue("Year"), qelMakeInt(m_date.year));
    qelPut(table, qelValue("StandAlone"), qelMakeBoolean(m_standAlone));
    return table;
}
