#include "app/atlas/database/BDadosForm.h"

#include "app/atlas/database/SearchColumns.h"
#include "app/shell/ShellClass.h"
#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Region.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Event.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/Perform.h"

#include <algorithm>
#include <string>

namespace {

// The table's place on the 640 x 480 screen: below the title band, above the scroller.
constexpr int32_t tableTop = 60;
constexpr int32_t tableHeight = 403;
constexpr int32_t keyLeft = 1;
// Columns end at this x: the vertical scroller's left side is there.
constexpr int32_t tableRight = 625;
// The text lines a row may have: 22 lines fill the table's height.
constexpr int32_t maxLinesPerRow = 22;
constexpr int32_t defaultStripeColor = 0x808080;

bool isEmptyOrder(const qelValue& text)
{
    return !text.isString() || qelCount(text) == 0;
}

// The right edge of a data column of that width after a column ending at previousRight: each
// starts one pixel right of the previous one. The table and its sideways scroller share this
// rule; a column is shown whole when this edge is at most tableRight.
int32_t nextColumnRight(int32_t previousRight, int32_t width)
{
    return previousRight + 1 + width;
}

// A table packed as a list: its capacity and growth, then its keys and values in slot order.
// Unpacked, it is the table qelCopy makes of the original (the same capacity, the same pairs put
// in the same order, so the same slots): a search reopened from the history and saved again is
// stored as it would have been without the detour.
qelValue packedTable(const qelValue& table)
{
    qelTableObject* object = qelTableOf(table);
    if (!object)
        return table;
    qelValue packed = qelMakeList(2 + 2 * object->count, 100, QEL_GENERAL_LIST);
    qelAddItem(packed, qelMakeInt(object->capacity));
    qelAddItem(packed, qelMakeInt(object->growPercent));
    for (int32_t slot = object->firstIndex(); slot >= 0; slot = object->nextIndex(slot)) {
        qelAddItem(packed, object->keyAt(slot));
        qelAddItem(packed, object->valueAt(slot));
    }
    return packed;
}

qelValue unpackedTable(const qelValue& packed)
{
    int32_t count = qelCount(packed);
    if (count < 2)
        return qelNil;
    qelValue table = qelTable(qelIntAt(packed, 0), qelIntAt(packed, 1), 75);
    for (int32_t i = 2; i + 1 < count; i += 2)
        qelPut(table, qelGet(packed, i), qelCopy(qelGet(packed, i + 1)));
    return table;
}

// The list's elements in a list as long as they are (a list's room is not part of what it
// stores below 256 elements).
qelValue compactList(const qelValue& list)
{
    if (list.type() != QEL_LIST_TYPE)
        return list;
    int32_t count = qelCount(list);
    qelValue compact = qelMakeList(std::max(count, 1), 100, QEL_GENERAL_LIST);
    for (int32_t i = 0; i < count; ++i)
        qelAddItem(compact, qelGet(list, i));
    return compact;
}

} // namespace

qelValue BDadosForm::scroller(const char* name)
{
    qelValue found = findControl("Name", name);
    return qelControlOf(found) ? found : qelNil;
}

qelValue BDadosForm::notesTable()
{
    return getProperty(m_databaseKind == 0 ? "NotasPaises" : "NotasEstados");
}

void BDadosForm::setHidden(const qelValue& control, bool hidden)
{
    if (qelControlOf(control))
        setControlHidden(control, hidden ? 1 : 0);
}

qelValue BDadosForm::searchResult(const qelValue& data)
{
    if (data.type() != QEL_TABLE_TYPE)
        return qelNil;
    if (qelContainsKey(data, "DataRecs"))
        return data;
    if (!qelContainsKey(data, "Criteria Table"))
        return qelNil;
    // The criteria dialog runs the search without showing itself, as it opens a saved search.
    qelValue search = qelCopy(data);
    // The saved search it was made from is that very one, not a copy.
    if (qelContainsKey(data, "Pesquisa"))
        qelPut(search, "Pesquisa", qelGet(data, "Pesquisa"));
    qelValue criteria = qelGet(search, "Criteria Table");
    if (criteria.type() == QEL_LIST_TYPE)
        qelPut(search, "Criteria Table", unpackedTable(criteria));
    qelPut(search, "Abrir", qelMakeBoolean(1));
    qelValue found = qelRunDialog("BDMCDialog", search);
    if (found.type() != QEL_TABLE_TYPE || !qelContainsKey(found, "DataRecs"))
        return qelNil;
    if (qelContainsKey(data, "History Text"))
        qelPut(found, "History Text", qelGet(data, "History Text"));
    return found;
}

qelValue BDadosForm::historyText()
{
    // Why: the records are the bulk of a result (megabytes for the countries); the history
    // keeps an entry for every screen left, twice (to go back to and to list), so a day of
    // refined searches would hold every result it ever showed. The criteria are kept in the room
    // of their rows, not in the criteria dialog's roomy table and list.
    if (m_data.type() != QEL_TABLE_TYPE || !qelContainsKey(m_data, "Criteria Table"))
        return m_data;
    qelTableObject* data = qelTableOf(m_data);
    qelValue entry = qelTable(data->count + 2, 100, 75);
    for (int32_t slot = data->firstIndex(); slot >= 0; slot = data->nextIndex(slot)) {
        qelValue key = data->keyAt(slot);
        qelValue value = data->valueAt(slot);
        if (key == "DataRecs")
            continue;
        if (key == "Criteria Table")
            value = packedTable(value);
        else if (key == "Criteria List")
            value = compactList(value);
        qelPut(entry, key, value);
    }
    qelPut(entry, "Top Row", qelMakeInt(m_topRow));
    qelPut(entry, "First Column", qelMakeInt(m_firstColumn));
    return entry;
}

void BDadosForm::open(const qelValue& data)
{
    qelValue result = searchResult(data);
    if (result.isNil()) {
        goHistory(1);
        return;
    }
    loadResourceTable();
    m_panelOpen = 0;
    m_title = qelGet(result, "Name");
    qelValue kind = qelGet(result, "Tipo");
    setProperty("Background Image", getProperty(kind + " BkImage"));
    qelValue name = findControl("Name", "PesqName");
    if (qelControlOf(name)) {
        qelPut(name, "Foreground Color", getProperty(kind + " TxColor"));
        qelPerformAction(name, "Initialize");
    }
    BarraMenuForm::open(result);
    show(result, data);
}

int32_t BDadosForm::criterionRowAt(int32_t position) const
{
    // The columns are the shown rows, in order, as the criteria dialog made the fields from them;
    // the hidden ones only filter.
    if (position < 0 || position >= int32_t(m_columnRows.size()))
        return -1;
    return m_columnRows[size_t(position)];
}

qelValue BDadosForm::criterionRow(int32_t position) const
{
    int32_t row = criterionRowAt(position);
    return row < 0 ? qelNil : qelGet(m_criteriaList, row);
}

qelValue BDadosForm::columnCriterion(int32_t position) const
{
    // A column the rows do not reach (a result made elsewhere) has no criterion.
    qelValue row = criterionRow(position);
    return row.type() == QEL_LIST_TYPE && qelCount(row) > 2 ? qelGet(row, 2) : qelNil;
}

bool BDadosForm::isSortedColumn(int32_t position) const
{
    int32_t row = criterionRowAt(position);
    return row >= 0 && row == m_orderedPosition;
}

qelValue BDadosForm::resultTitle(const qelValue& kind, const qelValue& condition, const qelValue& name)
{
    if (!(kind == "Bloco econ\xF4mico" || kind == "Regi\xE3o"))
        return name;
    qelValue shown = condition == "Uni\xE3o Europ\xE9ia" ? qelValue("U.E.") : condition;
    return shown + " - " + name;
}

void BDadosForm::refill(const qelValue& data)
{
    // A search that can no longer be shown leaves the screen as it is.
    qelValue result = searchResult(data);
    if (!result.isNil())
        show(result, data);
}

void BDadosForm::show(const qelValue& data, const qelValue& place)
{
    m_data = data;
    if (!qelContainsKey(data, "History Text"))
        qelPut(data, "History Text", qelValue("Pesquisa ") + qelGet(data, "Name"));
    m_kind = qelGet(data, "Tipo");
    m_title = resultTitle(m_kind, qelGet(data, "BR Cond"), qelGet(data, "Name"));
    m_databaseKind = qelIntValue(qelGet(data, "DBase2Use"));
    m_records = qelGet(data, "DataRecs");
    m_fields = qelGet(data, "FieldsUsed");
    m_fieldCount = m_fields.type() == QEL_LIST_TYPE ? qelCount(m_fields) : 0;
    m_criteriaList = qelGet(data, "Criteria List");
    m_columnRows = searchColumnRows(m_criteriaList);
    m_rowHeight = qelContainsKey(data, "RowHeight") ? qelIntValue(qelGet(data, "RowHeight")) : 3;
    // The lines of a row divide the table's 22: at least one, at most all of them.
    m_rowHeight = std::clamp(m_rowHeight, 1, maxLinesPerRow);
    m_rowsPerPage = maxLinesPerRow / m_rowHeight;
    int32_t stripe = hasProperty("BoxColor") ? getInt("BoxColor", defaultStripeColor) : defaultStripeColor;
    m_headerLayout.setup(m_records, m_databaseKind, m_rowHeight, stripe, 0);
    for (int32_t i = 0; i < columnSlots; ++i) {
        m_columnLayouts[i].setup(m_records, m_databaseKind, m_rowHeight, stripe, 0);
        m_columnSlot[i] = i;
        m_columnField[i] = 0;
    }
    m_topRow = 0;
    m_orderedPosition = qelIntValue(qelGet(data, "Ordered Field"));
    m_order = qelGet(data, "Order");
    if (isEmptyOrder(m_order))
        m_order = qelValue("Ascen");
    m_keyField = m_fieldCount > 0 ? qelIntAt(m_fields, 0) : 0;
    m_headerLayout.setHeading(m_keyField, isSortedColumn(0) ? m_order : qelValue("None"), qelNil);
    m_headerLayout.setRect(qelRectValue(keyLeft, tableTop, m_headerLayout.scaledWidth(75), tableHeight));
    m_headerLayout.setFirstRow(0);
    m_firstColumn = 1;
    layoutColumns(0);
    setupScrollers();
    scrollTo(place);
    qelValue name = findControl("Name", "PesqName");
    if (qelControlOf(name))
        qelPerformAction(name, "DiscardBK");
    draw();
}

void BDadosForm::placeHeading(DBTableLayout& layout, int32_t position, const qelValue& notes)
{
    int32_t field = qelIntAt(m_fields, position);
    layout.setHeading(field, isSortedColumn(position) ? m_order : qelValue("None"), columnCriterion(position));
    qelValue key = qelValue("") + field;
    if (notes.type() == QEL_TABLE_TYPE && qelContainsKey(notes, key))
        layout.setNote(qelGet(notes, key), m_keyField);
    else
        layout.setNote(qelNil, m_keyField);
}

void BDadosForm::layoutColumns(int32_t topRow)
{
    m_columnField.fill(0);
    int32_t previousRight = keyLeft + m_headerLayout.scaledWidth(75);
    int32_t position = m_firstColumn;
    qelValue notes = notesTable();
    int32_t slots = std::min(m_fieldCount, columnSlots);
    // The fields from the first column on, up to the last field or the vertical scroller, where
    // the last column shown is cut.
    for (int32_t i = 0; i < slots && previousRight < tableRight && position > 0 && position < m_fieldCount;
         ++i, ++position) {
        DBTableLayout& layout = m_columnLayouts[i];
        placeHeading(layout, position, notes);
        int32_t left = previousRight + 1;
        int32_t right = std::min(nextColumnRight(previousRight, layout.scaledWidth(75)), tableRight);
        // A column cut so far that its cells would not show is left for the scroller to bring:
        // its heading over empty cells would read as a field without figures.
        if (!layout.showsCellsIn(right - left))
            break;
        layout.setRect(qelRectValue(left, tableTop, right - left, tableHeight), layout.scaledWidth(75));
        layout.setFirstRow(topRow);
        m_columnField[i] = qelIntAt(m_fields, position);
        previousRight = right;
    }
}

void BDadosForm::setupScrollers()
{
    DBTableLayout scratch;
    scratch.setup(m_records, m_databaseKind, 1, defaultStripeColor, 0);
    qelValue horizontal = scroller("HorizontalScroller");
    if (!horizontal.isNil()) {
        // The last fields that the table shows whole (by its own rule, in its column slots): the
        // scroller's last position shows them, its page moves by as many.
        int32_t right = keyLeft + m_headerLayout.scaledWidth(75);
        int32_t fit = 0;
        for (int32_t k = m_fieldCount - 1; k >= 1 && fit < columnSlots; --k) {
            scratch.setHeading(qelIntAt(m_fields, k), qelValue("None"), qelNil);
            right = nextColumnRight(right, scratch.scaledWidth(75));
            if (right > tableRight)
                break;
            ++fit;
        }
        fit = std::max(fit, 1);
        int32_t maximum = m_fieldCount - (fit + 1);
        if (maximum > 0)
            qelPerform(horizontal, "SetPageInc", qelMakeInt(fit));
        qelPerform(horizontal, "SetValue", qelMakeInt(0));
        qelPerform(horizontal, "SetMin", qelMakeInt(0));
        qelPerform(horizontal, "SetMax", qelMakeInt(std::max(maximum, 0)));
    }
    qelValue vertical = scroller("VerticalScroller");
    if (!vertical.isNil()) {
        int32_t n = m_records.type() == QEL_LIST_TYPE ? qelCount(m_records) : 0;
        if (n > m_rowsPerPage)
            qelPerform(vertical, "SetPageInc", qelMakeInt(m_rowsPerPage));
        qelPerform(vertical, "SetValue", qelMakeInt(0));
        qelPerform(vertical, "SetMin", qelMakeInt(0));
        qelPerform(vertical, "SetMax", qelMakeInt(n > m_rowsPerPage ? n - m_rowsPerPage : 0));
    }
}

void BDadosForm::scrollTo(const qelValue& place)
{
    if (place.type() != QEL_TABLE_TYPE)
        return;
    // The scrollers keep the places inside their ranges; the table follows what they hold.
    qelValue vertical = scroller("VerticalScroller");
    if (!vertical.isNil() && qelContainsKey(place, "Top Row")) {
        qelPerform(vertical, "SetValue", qelMakeInt(qelIntValue(qelGet(place, "Top Row"))));
        m_topRow = qelGetInt(vertical, "Value");
        m_headerLayout.setFirstRow(m_topRow);
        for (DBTableLayout& layout : m_columnLayouts)
            layout.setFirstRow(m_topRow);
    }
    qelValue horizontal = scroller("HorizontalScroller");
    if (!horizontal.isNil() && qelContainsKey(place, "First Column")) {
        qelPerform(horizontal, "SetValue", qelMakeInt(qelIntValue(qelGet(place, "First Column")) - 1));
        m_firstColumn = qelGetInt(horizontal, "Value") + 1;
        layoutColumns(m_topRow);
    }
}

qelValue BDadosForm::shownTitle(const qelValue& label) const
{
    qelValue region = qelGet(label, "TextRegion");
    qelValue font = qelGet(label, "Font");
    if (!m_title.isString() || region.type() != QEL_REGION_TYPE || font.isNil())
        return m_title;
    // Why: a second line would run over the buttons under the title; the name is cut at a word,
    // with "..." to show it.
    return qelFitTextToWidth(m_title, font, qelWidth(region));
}

void BDadosForm::draw()
{
    qelValue name = findControl("Name", "PesqName");
    // Why: the label keeps no background of its own; with the title of an earlier search still
    // its text, the controls' drawing would put that title under the new one.
    qelValue title = qelControlOf(name) ? shownTitle(name) : qelNil;
    if (qelControlOf(name))
        qelPut(name, "Text", title);
    qelFormObject::draw();
    if (qelControlOf(name))
        qelPerform(name, "SetText", title);
    m_headerLayout.drawColumn();
    int32_t slots = std::min(m_fieldCount, columnSlots);
    for (int32_t i = 0; i < slots; ++i)
        if (m_columnField[i] != 0)
            m_columnLayouts[i].drawColumn();
    // Why: the table is drawn after the controls; a panel open over it (while the keys scroll
    // the rows, or after the panel above it was closed) stays on top.
    drawPanels();
}

void BDadosForm::scrollHorizontal()
{
    qelValue horizontal = scroller("HorizontalScroller");
    if (horizontal.isNil())
        return;
    qelSetCursor(qelWaitCursor());
    m_firstColumn = qelGetInt(horizontal, "Value") + 1;
    layoutColumns(m_topRow);
    qelSetCursor(qelArrowCursor());
    draw();
}

void BDadosForm::scrollVertical()
{
    qelValue vertical = scroller("VerticalScroller");
    if (vertical.isNil())
        return;
    qelSetCursor(qelWaitCursor());
    m_topRow = qelGetInt(vertical, "Value");
    m_headerLayout.setFirstRow(m_topRow);
    for (DBTableLayout& layout : m_columnLayouts)
        layout.setFirstRow(m_topRow);
    draw();
    qelSetCursor(qelArrowCursor());
}

void BDadosForm::openPanel(const char* countriesPanel, const char* statesPanel)
{
    qelValue panel = getProperty(m_databaseKind == 0 ? countriesPanel : statesPanel);
    if (!qelControlOf(panel))
        return;
    // One panel at a time: the other one goes, and the table it covered comes back under the
    // new one.
    qelValue other = otherShownPanel(panel);
    m_panelOpen = 1;
    m_openPanel = panel;
    setHidden(panel, false);
    qelValue close = getProperty("CloseNF");
    setHidden(close, false);
    if (!other.isNil()) {
        setHidden(other, true);
        draw();
        return;
    }
    qelPerformAction(panel, "Draw");
    qelPerformAction(close, "Draw");
}

bool BDadosForm::isShown(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    return object && !object->getBool("Hidden", 0);
}

qelValue BDadosForm::otherShownPanel(const qelValue& panel)
{
    for (const char* name : { "Notas Paises", "Fontes Paises", "Notas Estado", "Fontes Estado" }) {
        qelValue shown = getProperty(name);
        if (isShown(shown) && !(qelControlOf(shown) == qelControlOf(panel)))
            return shown;
    }
    return qelNil;
}

void BDadosForm::closePanel(const qelValue& button)
{
    setHidden(m_openPanel, true);
    if (qelControlOf(m_openPanel))
        qelPerformAction(m_openPanel, "Draw");
    m_openPanel = qelNil;
    m_panelOpen = 0;
    setHidden(button, true);
    if (qelControlOf(button))
        qelPerformAction(button, "Draw");
    // What the panel covered comes back.
    draw();
}

void BDadosForm::drawPanels()
{
    if (!m_panelOpen)
        return;
    // The panel, then its close button on top.
    for (const qelValue& control : { m_openPanel, getProperty("CloseNF") })
        if (isShown(control))
            qelPerformAction(control, "Draw");
}

void BDadosForm::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    if (!object)
        return;
    qelValue name = object->getProperty("Name");
    if (name == "HorizontalScroller") {
        scrollHorizontal();
    } else if (name == "VerticalScroller") {
        scrollVertical();
    } else if (name == "Imprimir") {
        print();
    } else if (name == "Modificar") {
        qelValue changed = qelRunDialog("BDMCDialog", m_data);
        if (changed.type() == QEL_TABLE_TYPE && qelContainsKey(changed, "DataRecs"))
            goToForm("BDadosForm", changed);
    } else if (name == "Info") {
        openPanel("Notas Paises", "Notas Estado");
    } else if (name == "Fontes") {
        openPanel("Fontes Paises", "Fontes Estado");
    } else if (name == "CloseNF") {
        closePanel(control);
    } else if (name == "GoBack") {
        if (m_panelOpen)
            closePanel(getProperty("CloseNF"));
        BarraMenuForm::handleControl(control);
    } else {
        BarraMenuForm::handleControl(control);
    }
}

int32_t BDadosForm::wheelRows(int32_t x, int32_t y, int32_t rows, int32_t modifiers)
{
    if (BarraMenuForm::wheelRows(x, y, rows, modifiers))
        return 1;
    // A notes or sources panel over the table takes nothing.
    if (m_panelOpen)
        return 0;
    bool sideways = modifiers & QEL_SHIFT_KEY;
    qelValue target = scroller(sideways ? "HorizontalScroller" : "VerticalScroller");
    if (target.isNil())
        return 0;
    for (int32_t n = rows < 0 ? -rows : rows; n > 0; --n)
        qelPerformAction(target, rows < 0 ? "ScrollUp" : "ScrollDown");
    if (sideways)
        scrollHorizontal();
    else
        scrollVertical();
    return 1;
}

void BDadosForm::key(int32_t code, int32_t modifiers)
{
    const char* action = nullptr;
    bool sideways = modifiers & QEL_SHIFT_KEY;
    switch (code) {
    case QEL_KEY_HOME:
        action = "Home";
        break;
    case QEL_KEY_END:
        action = "End";
        break;
    case QEL_KEY_PAGE_UP:
        action = "PageUp";
        break;
    case QEL_KEY_PAGE_DOWN:
        action = "PageDown";
        break;
    case QEL_KEY_LEFT:
        action = "ScrollUp";
        sideways = true;
        break;
    case QEL_KEY_RIGHT:
        action = "ScrollDown";
        sideways = true;
        break;
    case QEL_KEY_UP:
        action = "ScrollUp";
        sideways = false;
        break;
    case QEL_KEY_DOWN:
        action = "ScrollDown";
        sideways = false;
        break;
    default:
        qelMediaFormObject::key(code, modifiers);
        return;
    }
    qelValue target = scroller(sideways ? "HorizontalScroller" : "VerticalScroller");
    if (target.isNil())
        return;
    qelPerformAction(target, action);
    if (sideways)
        scrollHorizontal();
    else
        scrollVertical();
}

QEL_REGISTER_CLASS(BDadosForm, velarimClasses(), 15);
