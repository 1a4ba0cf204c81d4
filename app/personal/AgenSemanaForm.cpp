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

void AgenSemanaForm::fillWeekCells()
{
    const qelValue& holidays = this->holidays();
    int32_t firstDoy = m_date.dayOfYear - m_date.weekday;
    for (int32_t i = 1, n = cellCount(); i <= n; ++i) {
        qelControlObject* cell = qelControlOf(property("Spot" + std::to_string(i)));
        if (!cell)
            continue;
        int32_t doy = firstDoy + i - 1;
        cell->setProperty("Disabled", qelFalse);
        cell->removeProperty("Month");
        if (doy < 0 || doy >= m_year.length()) {
            cell->setProperty("Disabled", qelTrue);
            cell->setProperty("Image", qelNil);
            cell->setProperty("Mask", qelNil);
            continue;
        }
        AgendaDate shown = m_year.dateOfDay(doy);
        if (shown.month != m_date.month)
            cell->setProperty("Month", qelMakeInt(shown.month));
        std::string picture = "S" + std::to_string(shown.day);
        qelValue image = doy == m_date.dayOfYear ? property("SDaySel")
            : listHasInt(holidays, doy)          ? property("SDayHol")
                                                 : property(picture);
        cell->setProperty("Image", image);
        cell->setProperty("Mask", property(picture + "Msk"));
        cell->setProperty("Day", textValue(std::to_string(shown.day)));
    }
}

qelValue AgenSemanaForm::dayText(int32_t doy)
{
    return contentElement(doy, agendarecord::dayTextElement);
}

qelValue AgenSemanaForm::secondText(int32_t doy)
{
    return didYouKnow(contentElement(doy, agendarecord::factElement));
}

std::vector<std::string> AgenSemanaForm::appointmentLines(int32_t doy)
{
    qelValue record = agendaDayRecord(m_agenda, m_year.dateOfDay(doy));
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

std::vector<std::string> AgenSemanaForm::reminderLines(int32_t doy)
{
    qelValue record = agendaDayRecord(m_agenda, m_year.dateOfDay(doy));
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
    AgendaForm::draw();
    const qelValue& signs = dayIcons();
    bool hasSigns = signs.type() == QEL_TABLE_TYPE;
    int32_t dx = hasSigns ? intOf(qelGet(signs, qelValue(agendarecord::iconXKey))) : 0;
    int32_t dy = hasSigns ? intOf(qelGet(signs, qelValue(agendarecord::iconYKey))) : 0;
    int32_t doy = m_date.dayOfYear - m_date.weekday;
    for (int32_t i = 1, n = cellCount(); i <= n; ++i, ++doy) {
        qelValue first = property("DayText" + std::to_string(i));
        qelValue second = property("Texto" + std::to_string(i));
        if (doy < 0 || doy >= m_year.length()) {
            setDisabled(first, true);
            setDisabled(second, true);
            continue;
        }
        qelControlObject* cell = qelControlOf(property("Spot" + std::to_string(i)));
        qelValue key = textValue(agendaDayKey(doy));
        if (cell && hasSigns && qelContainsKey(signs, key)) {
            qelValue icon = qelResolve(qelGet(signs, key));
            if (!icon.isNil())
                qelShowImageAt(icon, intOf(cell->getProperty("X")) + dx, intOf(cell->getProperty("Y")) + dy, 0, 0, 0, 0);
        }
        if (m_showReminders) {
            showLines(first, appointmentLines(doy));
            showLines(second, reminderLines(doy));
        } else {
            showText(first, dayText(doy));
            showText(second, secondText(doy));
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
        int32_t day = intOf(qelControlOf(control)->getProperty("Day"));
        int32_t month = m_date.month;
        if (controlHas(control, "Month"))
            month = intOf(qelControlOf(control)->getProperty("Month"), month);
        m_date = m_year.date(month, day);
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
        int32_t last = m_year.length() - 1;
        int32_t doy = m_date.dayOfYear + (name == "Next" ? 7 : -7);
        // A week step stops at the year's first or last day; from there it goes round.
        if (name == "Next")
            doy = m_date.dayOfYear == last ? 0 : doy > last ? last : doy;
        else
            doy = m_date.dayOfYear == 0 ? last : doy < 0 ? 0 : doy;
        m_date = m_year.dateOfDay(doy);
        draw();
        return;
    }
    AgendaForm::handleControl(control);
}

QEL_REGISTER_CLASS(AgenSemanaForm, velarimClasses(), 10);
