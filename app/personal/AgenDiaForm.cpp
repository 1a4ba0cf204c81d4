#include "app/personal/AgenDiaForm.h"

#include "app/personal/AgendaFile.h"
#include "app/personal/records/AgendaRecords.h"
#include "app/shell/ShellClass.h"
#include "framework/display/Cursor.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/AbstractListBox.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/Perform.h"

#include <optional>
#include <string>
#include <vector>

namespace {

bool nonEmptyText(const qelValue& value)
{
    return value.isString() && qelCString(value)[0] != '\0';
}

} // namespace

void AgenDiaForm::open(const qelValue& data)
{
    loadResourceTable();
    m_editMode = 0;
    m_modified = 0;
    m_editGuard = 0;
    m_dateSet = 0;
    setDate(data);
    fillDayLists();
    AgendaForm::open(data);
}

void AgenDiaForm::close()
{
    // Rows typed on a day without a record would otherwise be lost on leaving by the menu bar,
    // the history or the quit.
    leaveDay();
    AgendaForm::close();
}

void AgenDiaForm::leaveDay()
{
    if (m_editMode > 0)
        commitEdit();
    storeDay();
}

void AgenDiaForm::fillDayLists()
{
    qelValue rows = agendaEmptyRows();
    qelValue reminders = agendaEmptyReminders();
    qelValue record = agendaDayRecord(m_agenda, m_date);
    if (!record.isNil()) {
        // An empty list, of any kind of element, offers a day's empty rows or its blank reminder
        // as a missing one does: the box would have no entry to type in, and the rows and
        // reminders typed go into general lists of texts.
        qelValue stored = qelGet(record, qelValue("Compromissos"));
        // Every half hour shows, each stored row at its own time: a day stored with fewer rows,
        // or in an order of its own, would otherwise leave half hours the box has no place for,
        // and show a row at another's time.
        if (stored.type() == QEL_LIST_TYPE && qelCount(stored) > 0)
            rows = agendaShownRows(stored);
        stored = qelGet(record, qelValue("Lembretes"));
        if (stored.type() == QEL_LIST_TYPE && qelCount(stored) > 0) {
            reminders = stored;
            // The next reminder is typed in a blank entry under the last one, as the program's
            // own records keep it: reminders stored without it are shown with one.
            if (!agendaBlankText(qelGet(stored, qelCount(stored) - 1))) {
                reminders = qelMakeList(qelCount(stored) + 1, 100, QEL_GENERAL_LIST);
                for (int32_t i = 0; i < qelCount(stored); ++i)
                    qelAddItem(reminders, qelGet(stored, i));
                qelAddItem(reminders, qelStringValue("    "));
            }
        }
    }
    qelPerform(property("Compromissos"), "setList", rows);
    qelPerform(property("Lembretes"), "setList", reminders);
    if (qelControlObject* picture = qelControlOf(property("DataImg"))) {
        std::string name = "D" + std::to_string(m_date.day);
        picture->setProperty("Image", property(name));
        picture->setProperty("Mask", property(name + "Msk"));
    }
}

void AgenDiaForm::draw()
{
    // A file that could not be read when the day last showed is read again; what was typed on
    // the day goes among this copy's changes first, which stay over what the file holds.
    if (m_agendaUnread) {
        storeDay();
        readAgenda();
    }
    fillDayLists();
    int32_t doy = m_date.dayOfYear;
    qelValue moon = contentElement(doy, agendarecord::moonPhaseElement);
    if (qelControlObject* picture = qelControlOf(property("LuaImg")))
        picture->setProperty("Image", moon.isNil() ? qelNil : property("Lua" + std::string(qelCString(qelValueToString(moon)))));
    if (qelControlObject* picture = qelControlOf(property("DiaSemanaImg")))
        picture->setProperty("Image", property("DS" + std::to_string(m_date.weekday + 1)));
    qelValue moonText = contentElement(doy, agendarecord::moonTextElement);
    if (nonEmptyText(moonText))
        qelPerform(property("LuaText"), "SetText", moonText);
    else
        qelPerformAction(property("LuaText"), "ClearText");
    auto showText = [&](const char* control, const qelValue& value) {
        qelValue target = property(control);
        bool has = nonEmptyText(value);
        setDisabled(target, !has, false);
        if (has)
            qelPerform(target, "SetText", value);
    };
    showText("DayText", contentElement(doy, agendarecord::dayTextElement));
    qelValue flag = contentElement(doy, agendarecord::factFlagElement);
    setDisabled(property("Voc\xeaSabiaImg"), !(flag.type() == QEL_INT_TYPE && flag.payload() == agendarecord::hasFact), false);
    showText("Texto1", contentElement(doy, agendarecord::factElement));
    markArrows(agendaStep(m_date, -1).has_value(), agendaStep(m_date, 1).has_value());
    AgendaForm::draw();
    if (m_agendaUnread)
        drawUnreadNotice();
}

void AgenDiaForm::drawUnreadNotice()
{
    // Why there: below the reminders and left of "Imprimir" the page has room for two lines,
    // in the view and in the agenda alone alike.
    AgendaForm::drawUnreadNotice(240, 436, 254, 32);
}

void AgenDiaForm::storeDay()
{
    if (!m_modified)
        return;
    // The rows that the day does not show (a time that is none of its half hours) stay as the
    // record held them.
    qelValue shown = agendaDayRecord(m_agenda, m_date);
    qelValue rows = agendaRowsToStore(qelPerformAction(property("Compromissos"), "getList"),
        shown.isNil() ? qelNil : qelGet(shown, qelValue("Compromissos")));
    qelValue reminders = qelPerformAction(property("Lembretes"), "getList");
    agendaStoreDayRecord(m_agenda, m_date, rows, reminders);
    // Each key on its own, as the file holds it: the day's record under its key, and a record
    // under the date's other key (31 December's "365") that was shown with it and is now in it,
    // which leaves the table. A day changed while the file could not be read showed no such
    // record, and takes none away. What this copy saw under the day's key is the day it showed,
    // both keys joined: what was typed over a joined row, or taken out, replaces what showed.
    std::vector<std::string> keys = agendaDayKeys(m_date);
    for (size_t i = 0; i < keys.size(); ++i) {
        qelValue seen = m_agendaUnread ? agendaDayNotSeen() : agendaKeyRecord(m_seen, keys[i]);
        if (i == 0 && keys.size() > 1 && !m_agendaUnread)
            agendaNoteChangedDay(keys[i], agendaDayRecord(m_seen, m_date), agendaKeyRecord(m_agenda, keys[i]), seen);
        else if (i == 0 || (!m_agendaUnread && !seen.isNil()))
            agendaNoteChangedDay(keys[i], seen, agendaKeyRecord(m_agenda, keys[i]));
    }
    m_modified = 0;
}

void AgenDiaForm::beginEdit(const qelValue& original, const qelValue& rect, int32_t mode)
{
    qelValue field = property("Valor");
    qelControlObject* object = qelControlOf(field);
    if (!object || rect.isNil())
        return;
    // A blank entry (the file keeps a few blanks in each) opens empty: those blanks are no text
    // to select, nor to indent what is typed after them.
    m_editOriginal = agendaBlankText(original) ? qelEmptyString() : original;
    qelPerform(field, "SetText", m_editOriginal);
    qelPerformAction(field, "selectAll");
    object->setProperty("Hot Spot", rect);
    object->setProperty("Hidden", qelFalse);
    m_editMode = mode;
    setActiveControl(field, 1);
}

void AgenDiaForm::cancelEdit()
{
    qelValue field = property("Valor");
    if (qelControlObject* object = qelControlOf(field)) {
        object->setProperty("Hidden", qelTrue);
        qelPerformAction(field, "Draw");
    }
    qelPerformAction(property(m_editMode == 1 ? "Compromissos" : "Lembretes"), "Draw");
    m_editMode = 0;
    m_editGuard = 1;
    setActiveControl(field, 0);
    m_editGuard = 0;
}

void AgenDiaForm::commitEdit()
{
    if (m_editGuard)
        return;
    if (m_editMode > 0)
        m_editMode = -m_editMode;
    qelValue field = property("Valor");
    qelValue typed = qelPerformAction(field, "getText");
    if (!typed.isString())
        typed = qelEmptyString();
    if (qelControlObject* object = qelControlOf(field))
        object->setProperty("Hidden", qelTrue);
    m_editGuard = 1;
    setActiveControl(field, 0);
    m_editGuard = 0;
    bool changed = !(typed == m_editOriginal);
    if (m_editMode == -1 && changed) {
        qelValue rowsBox = property("Compromissos");
        int32_t index = qelIntValue(qelPerformAction(rowsBox, "getSelection"));
        qelValue rows = qelPerformAction(rowsBox, "getList");
        if (rows.type() == QEL_LIST_TYPE && index >= 0 && index < qelCount(rows)) {
            qelValue row = qelGet(rows, index);
            if (row.type() == QEL_LIST_TYPE && qelCount(row) >= 2) {
                qelPut(row, 1, typed);
                m_modified = 1;
            }
        }
        qelPerformAction(rowsBox, "Draw");
    } else if (m_editMode == -2 && changed) {
        qelValue box = property("Lembretes");
        int32_t index = qelIntValue(qelPerformAction(box, "getSelection"));
        qelValue reminders = qelPerformAction(box, "getList");
        if (reminders.type() == QEL_LIST_TYPE && index >= 0 && index < qelCount(reminders)) {
            qelPut(reminders, index, typed);
            // A new blank entry only under the last one: editing an older reminder does not
            // grow the list.
            if (index == qelCount(reminders) - 1)
                qelAddItem(reminders, qelStringValue("    "));
            m_modified = 1;
            // The box learns of the new entry through its list being set again, which turns it
            // back to its first row: the reminder just typed is selected again, so that it stays
            // in view.
            qelPerform(box, "setList", reminders);
            qelPerform(box, "setSelection", qelMakeInt(index));
        }
        qelPerformAction(box, "Draw");
    } else {
        // Unchanged: the list is drawn again where the field lay.
        qelPerformAction(property(m_editMode == -1 ? "Compromissos" : "Lembretes"), "Draw");
    }
    m_editMode = 0;
}

void AgenDiaForm::handleControl(const qelValue& control)
{
    qelValue name = nameOf(control);
    if (m_editMode > 0) {
        commitEdit();
        if (name == "Valor")
            return;
    }
    bool leavesDay = controlHas(control, "MesID") || controlHas(control, "HyperLink") || name == "Previous"
        || name == "Next" || name == "M\xeas" || name == "Semana";
    if (leavesDay)
        storeDay();
    if (name == "Previous" || name == "Next") {
        // Why no step past the agenda's first or last day: the arrow is greyed there, and a
        // press that still arrives (a key) leaves the day as it is.
        if (std::optional<AgendaDate> date = agendaStep(m_date, name == "Next" ? 1 : -1)) {
            moveTo(*date);
            draw();
        }
        return;
    }
    // A key that only moved a list's selection edits nothing: Enter does (and is used up, so
    // that the next arrow key does not count as one).
    if ((name == "Compromissos" || name == "Lembretes") && keyNotice) {
        if (!qelIsTrue(qelPerformAction(control, "dblClicked")))
            return;
        qelPerformAction(control, "clearDblClick");
    }
    if (name == "Compromissos") {
        qelValue row = qelPerformAction(control, "getSelectionStr");
        // Why: a click that selected no row leaves nothing to edit.
        if (row.type() != QEL_LIST_TYPE || qelCount(row) < 2)
            return;
        beginEdit(qelGet(row, 1), qelPerform(control, "getCellRect", qelMakeInt(2)), 1);
        return;
    }
    if (name == "Lembretes") {
        if (qelIntValue(qelPerformAction(control, "getSelection")) < 0)
            return;
        beginEdit(qelPerformAction(control, "getSelectionStr"), qelPerformAction(control, "getSelectedRect"), 2);
        return;
    }
    if (name == "Valor")
        return;
    if (name == "Imprimir") {
        print();
        return;
    }
    AgendaForm::handleControl(control);
}

void AgenDiaForm::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    editorPress(*this, x, y);
    int32_t lx = x;
    int32_t ly = y;
    globalToLocal(lx, ly);
    if (m_editMode == 0 && startReminderOffTheRows(lx, ly))
        return;
    AgendaForm::mouseDown(x, y, modifiers, clicks);
}

bool AgenDiaForm::startReminderOffTheRows(int32_t x, int32_t y)
{
    qelValue control = property("Lembretes");
    auto* box = dynamic_cast<AbstractListBox*>(qelControlOf(control));
    if (!box || !box->isEnabled())
        return false;
    int32_t count = box->itemCount();
    // The scroll bar, there when the reminders outgrow the box, keeps its own presses.
    int32_t right = box->left + box->width - (count > box->visibleRows() ? box->scrollBarWidth : 0);
    bool inside = x >= box->left && x < right && y >= box->top && y < box->top + box->height;
    int32_t row = box->rowAt(y);
    if (!inside || count == 0 || (row >= 0 && row < count))
        return false;
    // Drawn selected, the entry's place is known to the box, which lays the field over it.
    qelPerform(control, "setSelection", qelMakeInt(count - 1));
    qelPerformAction(control, "Draw");
    handleControl(control);
    return true;
}

void AgenDiaForm::key(int32_t code, int32_t modifiers)
{
    if (editorKey(*this, code))
        return;
    AgendaForm::key(code, modifiers);
}

qelValue AgenDiaForm::currentEditor()
{
    return m_editMode > 0 ? property("Valor") : qelNil;
}

void AgenDiaForm::endEdit(bool keep)
{
    if (keep)
        commitEdit();
    else
        cancelEdit();
}

qelValue AgenDiaForm::keysAfterEdit(int32_t)
{
    return property(m_editMode == 1 ? "Compromissos" : "Lembretes");
}

qelValue AgenDiaForm::printBody()
{
    std::string body;
    qelValue rows = qelPerformAction(property("Compromissos"), "getList");
    int32_t count = rows.type() == QEL_LIST_TYPE ? qelCount(rows) : 0;
    for (int32_t i = 0; i < count; ++i) {
        qelValue row = qelGet(rows, i);
        if (row.type() != QEL_LIST_TYPE || qelCount(row) < 2)
            continue;
        // Every half hour has its line; a row of blanks prints its time alone.
        qelValue time = agendaRtfEscape(qelValueToString(qelGet(row, 0)));
        qelValue entry = agendaBlankText(qelGet(row, 1)) ? qelEmptyString() : agendaRtfEscape(qelGet(row, 1));
        body += std::string("\\fi-700\\tx700 ") + qelCString(time) + "\\li700\\tab " + qelCString(entry) + "\\pard\\par ";
    }
    // The reminders under their heading, one a line: those typed, not the blank entry that waits
    // for the next one.
    std::string reminderLines;
    qelValue reminders = qelPerformAction(property("Lembretes"), "getList");
    for (int32_t i = 0, n = reminders.type() == QEL_LIST_TYPE ? qelCount(reminders) : 0; i < n; ++i) {
        qelValue reminder = qelGet(reminders, i);
        if (!agendaBlankText(reminder))
            reminderLines += std::string(qelCString(agendaRtfEscape(reminder))) + "\\par ";
    }
    if (!reminderLines.empty())
        body += "\\par\\b Lembretes\\b0\\par " + reminderLines;
    return textValue(body);
}

std::string AgenDiaForm::printTitle() const
{
    return "AGENDA - Compromissos do Dia " + std::to_string(m_date.day) + " de " + agendaMonthNames[size_t(m_date.month)]
        + " de " + std::to_string(m_year.year);
}

void AgenDiaForm::print()
{
    qelValue attributes = property("PrintAttributes");
    if (attributes.type() != QEL_TABLE_TYPE) {
        attributes = agendaNewTable();
        setProperty("PrintAttributes", attributes);
    }
    qelPut(attributes, qelValue("Title"), textValue(printTitle()));
    qelPut(attributes, qelValue("Text"), printBody());
    AgendaForm::print();
}

QEL_REGISTER_CLASS(AgenDiaForm, velarimClasses(), 8);
