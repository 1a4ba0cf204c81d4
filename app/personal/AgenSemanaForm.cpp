#include "app/personal/AgenSemanaForm.h"

#include "app/personal/AgendaFile.h"
#include "app/personal/records/AgendaRecords.h"
#include "app/shell/ShellClass.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Why 7: a week; a resource may ask for fewer cells, never for more days than a week has.
constexpr int32_t weekCells = 7;

// A content text that begins with "..." reads "Você sabia que" and the rest.
qelValue didYouKnow(const qelValue& value)
{
    if (!value.isString())
        return value;
    std::string s = qelCString(value);
    if (s.rfind(agendarecord::factLead, 0) == 0)
        s = "Voc\xea sabia que" + s.substr(agendarecord::factLead.size());
    return AgendaForm::textValue(s);
}

// Plain lines as the text views' RTF, one paragraph each.
qelValue rtfLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += std::string(qelCString(agendaRtfEscape(AgendaForm::textValue(line)))) + "\\par ";
    return AgendaForm::textValue(out);
}

// The lines up to line `last`, which is cut after `length` characters and ended with "...", as
// the lists end a text cut short: no blank, separator or dash left before the dots.
std::vector<std::string> cutLines(const std::vector<std::string>& lines, size_t last, size_t length)
{
    std::vector<std::string> shown(lines.begin(), lines.begin() + std::ptrdiff_t(last) + 1);
    std::string& end = shown.back();
    end.resize(length);
    while (!end.empty() && std::string_view(" ,;:-\x96").find(end.back()) != std::string_view::npos)
        end.pop_back();
    end += "...";
    return shown;
}

} // namespace

int32_t AgenSemanaForm::cellCount()
{
    int32_t n = getInt("NumOfSpots", weekCells);
    return n < 0 ? 0 : n > weekCells ? weekCells : n;
}

void AgenSemanaForm::open(const qelValue& data)
{
    loadResourceTable();
    m_dateSet = 0;
    m_showReminders = 0;
    setDate(data);
    fillWeekCells();
    AgendaForm::open(data);
}

std::optional<AgendaDate> AgenSemanaForm::dateOfCell(int32_t cell) const
{
    return agendaStep(m_date, cell - 1 - m_date.weekday);
}

void AgenSemanaForm::fillWeekCells()
{
    for (int32_t i = 1, n = cellCount(); i <= n; ++i) {
        qelControlObject* cell = qelControlOf(property("Spot" + std::to_string(i)));
        if (!cell)
            continue;
        std::optional<AgendaDate> shown = dateOfCell(i);
        cell->setProperty("Disabled", qelFalse);
        cell->removeProperty("Month");
        cell->removeProperty("Year");
        // Only the days before 1 January 1900 and after 31 December 2199 are no day of the week.
        if (!shown) {
            cell->setProperty("Disabled", qelTrue);
            cell->setProperty("Image", qelNil);
            cell->setProperty("Mask", qelNil);
            continue;
        }
        if (shown->month != m_date.month)
            cell->setProperty("Month", qelMakeInt(shown->month));
        if (shown->year != m_date.year)
            cell->setProperty("Year", qelMakeInt(shown->year));
        std::string picture = "S" + std::to_string(shown->day);
        qelValue image = shown->dayOfYear == m_date.dayOfYear && shown->year == m_date.year ? property("SDaySel")
            : isHoliday(*shown)                               ? property("SDayHol")
                                                              : property(picture);
        cell->setProperty("Image", image);
        cell->setProperty("Mask", property(picture + "Msk"));
        cell->setProperty("Day", textValue(std::to_string(shown->day)));
    }
}

qelValue AgenSemanaForm::dayText(const AgendaDate& date)
{
    return contentElement(date, agendarecord::dayTextElement);
}

qelValue AgenSemanaForm::secondText(const AgendaDate& date)
{
    return didYouKnow(contentElement(date, agendarecord::factElement));
}

std::vector<std::string> AgenSemanaForm::appointmentLines(const AgendaDate& date)
{
    qelValue record = agendaDayRecord(m_agenda, date);
    qelValue rows = record.isNil() ? qelNil : qelGet(record, qelValue("Compromissos"));
    std::vector<std::string> lines;
    for (int32_t i = 0, n = rows.type() == QEL_LIST_TYPE ? qelCount(rows) : 0; i < n; ++i) {
        qelValue row = qelGet(rows, i);
        if (row.type() != QEL_LIST_TYPE || qelCount(row) < 2 || agendaBlankText(qelGet(row, 1)))
            continue;
        lines.push_back(std::string(qelCString(qelValueToString(qelGet(row, 0)))) + "  " + qelCString(qelGet(row, 1)));
    }
    return lines;
}

std::vector<std::string> AgenSemanaForm::reminderLines(const AgendaDate& date)
{
    qelValue record = agendaDayRecord(m_agenda, date);
    qelValue reminders = record.isNil() ? qelNil : qelGet(record, qelValue("Lembretes"));
    std::vector<std::string> lines;
    for (int32_t i = 0, n = reminders.type() == QEL_LIST_TYPE ? qelCount(reminders) : 0; i < n; ++i) {
        qelValue reminder = qelGet(reminders, i);
        if (!agendaBlankText(reminder))
            lines.push_back(qelCString(reminder));
    }
    // The week's second text reads a leading "..." as the almanac's texts do.
    if (!lines.empty() && lines.front().rfind(agendarecord::factLead, 0) == 0)
        lines.front() = qelCString(didYouKnow(textValue(lines.front())));
    return lines;
}

void AgenSemanaForm::showText(const qelValue& control, const qelValue& text)
{
    bool has = text.isString() && qelCString(text)[0] != '\0';
    setDisabled(control, !has, false);
    if (has)
        qelPerform(control, "SetText", text);
    qelPerformAction(control, "Draw");
}

void AgenSemanaForm::showLines(const qelValue& control, const std::vector<std::string>& lines)
{
    if (lines.empty() || !qelControlOf(control)) {
        showText(control, qelNil);
        return;
    }
    setDisabled(control, false, false);
    auto fits = [&](const std::vector<std::string>& shown) {
        qelPerform(control, "SetText", rtfLines(shown));
        return qelIntValue(qelPerformAction(control, "TotalPages")) <= 1;
    };
    if (!fits(lines)) {
        // The places a cut may fall, in reading order: after each word of each line, and at
        // each line's end (the lines after it left out). A longer part never takes fewer pages,
        // so the longest that fits is found by halving: a few layouts, not one per word.
        std::vector<std::pair<size_t, size_t>> cuts;
        for (size_t line = 0; line < lines.size(); ++line) {
            const std::string& text = lines[line];
            for (size_t blank = text.find(' ', 1); blank != std::string::npos; blank = text.find(' ', blank + 1))
                cuts.emplace_back(line, blank);
            cuts.emplace_back(line, text.size());
        }
        std::optional<std::vector<std::string>> best;
        size_t low = 0, high = cuts.size();
        while (low < high) {
            size_t middle = (low + high) / 2;
            std::vector<std::string> shown = cutLines(lines, cuts[middle].first, cuts[middle].second);
            if (fits(shown)) {
                best = std::move(shown);
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        // Not even the first word fits with the dots: the text is shown as the view lays it out.
        qelPerform(control, "SetText", rtfLines(best ? *best : lines));
    }
    qelPerformAction(control, "Draw");
}

void AgenSemanaForm::draw()
{
    // A file that could not be read when the view last read it is read again.
    if (m_agendaUnread)
        readAgenda();
    fillWeekCells();
    markArrows(agendaStep(m_date, -1).has_value(), agendaStep(m_date, 1).has_value());
    AgendaForm::draw();
    const qelValue& signs = dayIcons();
    bool hasSigns = signs.type() == QEL_TABLE_TYPE;
    int32_t dx = hasSigns ? intOf(qelGet(signs, qelValue(agendarecord::iconXKey))) : 0;
    int32_t dy = hasSigns ? intOf(qelGet(signs, qelValue(agendarecord::iconYKey))) : 0;
    for (int32_t i = 1, n = cellCount(); i <= n; ++i) {
        qelValue first = property("DayText" + std::to_string(i));
        qelValue second = property("Texto" + std::to_string(i));
        std::optional<AgendaDate> date = dateOfCell(i);
        if (!date) {
            setDisabled(first, true);
            setDisabled(second, true);
            continue;
        }
        qelControlObject* cell = qelControlOf(property("Spot" + std::to_string(i)));
        qelValue icon = cell && hasSigns ? dayIcon(*date) : qelNil;
        if (!icon.isNil())
            qelShowImageAt(icon, intOf(cell->getProperty("X")) + dx, intOf(cell->getProperty("Y")) + dy, 0, 0, 0, 0);
        if (m_showReminders) {
            showLines(first, appointmentLines(*date));
            showLines(second, reminderLines(*date));
        } else {
            showText(first, dayText(*date));
            showText(second, secondText(*date));
        }
    }
    // Why there: the days' texts fill the page; under the last day, one line fits.
    if (m_agendaUnread)
        drawUnreadNotice(110, 461, 504, 18);
}

void AgenSemanaForm::handleControl(const qelValue& control)
{
    qelValue name = nameOf(control);
    if (controlHas(control, "Day")) {
        qelControlObject* cell = qelControlOf(control);
        int32_t day = intOf(cell->getProperty("Day"));
        int32_t month = controlHas(control, "Month") ? intOf(cell->getProperty("Month"), m_date.month) : m_date.month;
        int32_t year = controlHas(control, "Year") ? agendaClampYear(intOf(cell->getProperty("Year"), m_date.year)) : m_date.year;
        moveTo(AgendaYear::of(year).date(month, day));
        if (qelIsTrue(qelPerformAction(control, "dblClicked")))
            goToForm(qelValue("AgenDiaForm"), dateTable());
        else
            draw();
        return;
    }
    if (name == "TabDatas" || name == "TabLembretes") {
        m_showReminders = name == "TabLembretes" ? 1 : 0;
        setDisabled(property("TabDatas"), m_showReminders == 0, false);
        setDisabled(property("TabLembretes"), m_showReminders == 1, false);
        setDisabled(property("TabDatasLembretes"), m_showReminders == 0, false);
        draw();
        return;
    }
    if (name == "Previous" || name == "Next") {
        // A week on or back, across the years; the last step stops at the agenda's first or
        // last day, where the arrow is greyed.
        moveTo(agendaStepWithin(m_date, name == "Next" ? 7 : -7));
        draw();
        return;
    }
    AgendaForm::handleControl(control);
}

QEL_REGISTER_CLASS(AgenSemanaForm, velarimClasses(), 10);
