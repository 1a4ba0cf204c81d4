#include "app/atlas/database/BDMCDialog.h"

#include "app/atlas/database/DBFormat.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/atlas/database/SearchColumns.h"
#include "app/shell/MarkedText.h"
#include "app/shell/ShellClass.h"
#include "app/shell/TrimBlanks.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/AbstractListBox.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/MultiListBox.h"
#include "framework/ui/Perform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The state shared by the one criteria dialog that can be open: the "Disabled" state last given
// to "Abrir", "Salvar" and "Limpar", whether "Todos" is the chosen entry of the value list, and
// whether the dialog itself is taking the focus from an editor (whose notification is then
// ignored).
bool criteriaButtonsDisabled = true;
int32_t allValuesChosen = 0;
int32_t editorFocusGuard = 0;

const char* const nullSearchMessage = "O crit\xE9rio atribu\xED" "do resultar\xE1 em uma pesquisa NULA.";

bool isEmptyEntry(const qelValue& text)
{
    return !text.isString() || qelCount(text) == 0;
}

bool isRegionOrBloc(const qelValue& kind)
{
    return kind == "Bloco econ\xF4mico" || kind == "Regi\xE3o";
}

// A descriptor's name without its two-character prefix.
qelValue fieldName(const qelValue& descriptor)
{
    qelValue name = qelGet(descriptor, 0);
    return name.isString() && qelCount(name) > 2 ? qelMid(name, 2, qelCount(name) - 2) : qelValue("");
}

// A descriptor of a field that can be chosen (not a heading line, nor nothing).
bool isFieldDescriptor(const qelValue& descriptor)
{
    return descriptor.type() == QEL_LIST_TYPE && qelCount(descriptor) >= 4;
}

qelValue newRow(const qelValue& name, const qelValue& sort)
{
    return qelListOf({ name, sort, qelValue(""), qelMakeInt(1) });
}

// Whether a row's field is a column of the result: its flag (element 3) says so, 0 hidden. The
// flag is the field's one shown state: the query's entry is set from it, and the result's columns
// are the rows it shows (SearchColumns.h).
bool rowShown(const qelValue& row)
{
    return criterionRowShown(row);
}

// The value list's width under the rows' selected cell: to the right edge of the rows' list,
// past the next cell (the row's shown flag) and the place of the rows' scroll bar. Why past the
// cell: the list's scroll bar takes its width out of the list's rows, so a value the cell shows
// whole ("América do Norte", "Comunidade Andina") would be cut in a list of the cell's width.
int32_t valueListWidth(const qelValue& rows, const qelValue& cell)
{
    int32_t right = qelLeft(cell) + qelWidth(cell);
    int32_t column = qelIntValue(qelPerformAction(rows, "getSelectedCell"));
    // Columns of "getCellRect" count from 1: the selected cell's neighbour is column + 2.
    qelValue next = qelPerform(rows, "getCellRect", qelMakeInt(column + 2));
    if (next.type() == QEL_REGION_TYPE)
        right = std::max(right, qelLeft(next) + qelWidth(next));
    qelValue box = qelGet(rows, "Hot Spot");
    if (box.type() == QEL_REGION_TYPE)
        right = std::max(right, qelLeft(box) + qelWidth(box));
    return right - qelLeft(cell);
}

} // namespace

qelValue BDMCDialog::control(const char* name)
{
    return findControl("Name", name);
}

qelValue BDMCDialog::descriptorOfRow(const qelValue& row) const
{
    if (row.type() != QEL_LIST_TYPE || !qelContainsKey(m_criteriaTable, qelGet(row, 0)))
        return qelNil;
    int32_t position = qelGetInt(m_criteriaTable, qelGet(row, 0));
    // A saved search may name a position the field list no longer has.
    if (position < 0 || position >= qelCount(m_fieldList))
        return qelNil;
    return qelGet(m_fieldList, position);
}

namespace {

bool isOperatorChar(char c)
{
    return c == '<' || c == '>' || c == '=';
}

} // namespace

BDMCDialog::NumberCriterion BDMCDialog::readNumberCriterion(const qelValue& text)
{
    // Nothing but blanks removes the field's criterion.
    NumberCriterion criterion { qelValue(" "), 0, qelValue(""), true, qelValue("") };
    std::string t = text.isString() ? qelCString(trimBlanks(text)) : std::string();
    if (t.empty())
        return criterion;
    // The operator is the run of "<", ">" and "=" the text begins with; the figure follows it,
    // blanks around it allowed. No operator means "=".
    size_t p = 0;
    while (p < t.size() && isOperatorChar(t[p]))
        ++p;
    std::string op = t.substr(0, p);
    std::string figure = qelCString(trimBlanks(qelStringValue(t.substr(p).c_str())));
    bool knownOperator = op.empty() || op == "<" || op == "<=" || op == "=" || op == ">=" || op == ">";
    std::optional<DBTypedFigure> read = readDBFigure(figure);
    criterion.op = qelValue(op.empty() ? "=" : op.c_str());
    if (!knownOperator || !read) {
        // Read as it stands, it would be another search than the one written: it is no criterion.
        criterion.shown = op.empty() ? qelValue("= ") + t.c_str() : qelValue(t.c_str());
        criterion.readable = false;
        criterion.op = qelValue("");
        criterion.stored = criterion.shown;
        return criterion;
    }
    // The operator as typed, the figure as the table writes it.
    std::string written = op.empty() ? std::string("= ") : t.substr(0, t.size() - figure.size());
    criterion.shown = qelValue((written + dbNumberText(read->value, read->decimals)).c_str());
    criterion.stored = qelValue((written + dbNumberText(read->value, read->decimals, false)).c_str());
    criterion.number = read->value;
    return criterion;
}

qelValue BDMCDialog::shownContents(const qelValue& contents)
{
    if (contents.type() != QEL_LIST_TYPE)
        return contents;
    qelValue shown = qelMakeList(std::max(qelCount(contents), 1), 100, QEL_GENERAL_LIST);
    for (int32_t i = 0; i < qelCount(contents); ++i) {
        qelValue line = qelGet(contents, i);
        const char* text = line.isString() ? qelCString(line) : "";
        if (std::strncmp(text, "->", 2) == 0 && isOperatorChar(text[2])) {
            NumberCriterion number = readNumberCriterion(qelValue(text + 2));
            if (number.readable)
                line = qelValue("->") + number.shown;
        }
        qelAddItem(shown, line);
    }
    return shown;
}

int32_t BDMCDialog::findFieldByName(const qelValue& name) const
{
    int32_t count = qelCount(m_fieldList);
    for (int32_t i = 0; i < count; ++i) {
        qelValue descriptor = qelGet(m_fieldList, i);
        if (qelCount(descriptor) > 2 && fieldName(descriptor) == name)
            return qelIntValue(qelGet(descriptor, 2));
    }
    if (count == 0)
        return 0;
    qelValue last = qelGet(m_fieldList, count - 1);
    return qelCount(last) > 2 ? qelIntValue(qelGet(last, 2)) : 0;
}

void BDMCDialog::draw()
{
    qelValue nome = control("Nome");
    if (!nome.isNil() && m_searchName.isString())
        qelPerform(nome, "SetText", m_searchName);
    qelFormObject::draw();
}

void BDMCDialog::open(const qelValue& data)
{
    loadResourceTable();
    qelValue selected = control("SelectedListBox");
    qelValue hotSpot = selected.isNil() ? qelNil : qelGet(selected, "Hot Spot");
    m_listBottom = hotSpot.isNil() ? 0 : qelTop(hotSpot) + qelHeight(hotSpot);
    m_valueEditorOpen = 0;
    m_choiceListOpen = 0;
    m_nothingFoundTold = false;
    m_orderedField = 0;
    criteriaButtonsDisabled = true;
    allValuesChosen = 0;
    editorFocusGuard = 0;
    m_order = qelValue("Ascen");
    m_regionCondition = qelNil;
    m_result = qelNil;
    bool isTable = data.type() == QEL_TABLE_TYPE;
    m_searchKind = isTable ? qelGet(data, "Tipo") : qelNil;
    bool countries = m_searchKind == "Pa\xEDses" || m_searchKind == "Bloco econ\xF4mico";
    m_fieldList = getProperty(countries ? "Pa\xEDses" : "Estados");
    if (m_fieldList.type() != QEL_LIST_TYPE)
        m_fieldList = qelMakeList(4, 100, QEL_GENERAL_LIST);
    m_searchName = isTable ? qelGet(data, "Name") : qelNil;
    if (m_searchName.isString() && std::strncmp(qelCString(m_searchName), "**", 2) == 0)
        m_searchName = qelMid(m_searchName, 2, qelCount(m_searchName) - 2);

    qelValue fields = control("FieldsListBox");
    qelPerform(fields, "setList", m_fieldList);
    qelPerformAction(fields, "Initialize");
    qelPerform(fields, "setSelection", qelMakeInt(0));

    // A saved search (the home screen gives it "Abrir") is shown as one, even one saved without
    // its definition, which starts with the name row as a new search does.
    bool saved = isTable && (qelContainsKey(data, "Criteria Table") || qelContainsKey(data, "Abrir"));
    // The name it is saved under, but for the program's own searches, which are never replaced.
    m_savedName = saved && m_searchName == qelGet(data, "Name") ? m_searchName : qelNil;
    m_savedSearch = saved && qelGet(data, "Pesquisa").type() == QEL_TABLE_TYPE ? qelGet(data, "Pesquisa") : qelNil;
    qelValue caption = control("Caption");
    if (!caption.isNil())
        qelPut(caption, "Image", getProperty(qelValue(saved ? "ModifyCaption " : "CreateCaption ") + m_searchKind));
    if (isTable && qelContainsKey(data, "Criteria Table")) {
        m_criteriaTable = qelCopy(qelGet(data, "Criteria Table"));
        m_criteriaList = qelCopy(qelGet(data, "Criteria List"));
        if (m_criteriaTable.type() != QEL_TABLE_TYPE)
            m_criteriaTable = qelTable(70, 100, 75);
        if (m_criteriaList.type() != QEL_LIST_TYPE)
            m_criteriaList = qelMakeList(70, 100, QEL_GENERAL_LIST);
        m_orderedField = qelGetInt(data, "Ordered Field");
        m_order = qelGet(data, "Order");
        // A row naming a field the list lacks (a search saved over another field list) is no
        // row of the search: it could neither filter nor be a column, nor be edited here.
        dropUnknownRows();
        DBFileStruct::open(data);
        for (int32_t i = 0; i < qelCount(m_criteriaList); ++i) {
            qelValue row = qelGet(m_criteriaList, i);
            qelValue descriptor = descriptorOfRow(row);
            if (!isFieldDescriptor(descriptor))
                continue;
            int32_t field = qelIntValue(qelGet(descriptor, 2));
            addField(field);
            if (i == m_orderedField)
                setSortOrder(field, m_order);
            setFieldShown(field, rowShown(row) ? 1 : 0);
            int32_t kind = qelIntValue(qelGet(descriptor, 1));
            qelValue criterion = qelGet(row, 2);
            if (kind == 0) {
                addTextCriterion(field, criterion);
            } else if (kind == 1 && !isEmptyEntry(criterion)) {
                // A criterion that cannot be read (saved by hand, or before figures were read
                // as they are now) lets no record through: the row shows it as saved, and the
                // search finds nothing until it is written again. One that reads shows its
                // figure as the table writes it.
                NumberCriterion number = readNumberCriterion(criterion);
                if (number.readable)
                    qelPut(row, 2, number.shown);
                filterNumeric(field, number.op, number.number);
            }
        }
        refreshCriteriaList();
    } else {
        newCriteria(data, true);
    }
    if (isRegionOrBloc(m_searchKind)) {
        m_regionCondition = isTable ? qelGet(data, "BR Cond") : qelNil;
        applyRegionCondition();
    }
    // Run at once, a search that finds nothing is told and stays here, as "Abrir" leaves it. One
    // saved without its definition has nothing to run: it is shown here, to be given its rows.
    if (isTable && qelContainsKey(data, "Abrir") && qelGet(data, "Abrir") == qelMakeBoolean(1)
        && qelContainsKey(data, "Criteria Table") && checkQuery())
        endDialog();
}

int32_t BDMCDialog::regionField() const
{
    return isRegionOrBloc(m_searchKind) ? findFieldByName(m_searchKind) : 0;
}

void BDMCDialog::applyRegionCondition()
{
    // The region's or bloc's field filters the search; it is a column only while a row of the
    // user's names it and shows it.
    int32_t field = regionField();
    bool shown = false;
    for (int32_t i = 0; i < qelCount(m_criteriaList); ++i) {
        qelValue row = qelGet(m_criteriaList, i);
        if (row.type() == QEL_LIST_TYPE && qelCount(row) > 0 && qelGet(row, 0) == m_searchKind)
            shown = rowShown(row);
    }
    addField(field);
    setFieldShown(field, shown ? 1 : 0);
    addTextCriterion(field, m_regionCondition);
}

qelValue BDMCDialog::nameRowField() const
{
    bool countries = m_searchKind == "Pa\xEDses" || m_searchKind == "Bloco econ\xF4mico";
    return countries ? qelValue("Pa\xEDs") : qelValue("Estado");
}

void BDMCDialog::newCriteria(const qelValue& data, bool openQuery)
{
    m_criteriaTable = qelTable(70, 100, 75);
    m_criteriaList = qelMakeList(70, 100, QEL_GENERAL_LIST);
    qelValue name = nameRowField();
    qelPut(m_criteriaTable, name, qelMakeInt(0));
    qelAddItem(m_criteriaList, newRow(name, qelValue("Ascen")));
    if (openQuery)
        DBFileStruct::open(data);
    refreshCriteriaList();
    addField(findFieldByName(name));
    if (openQuery) {
        qelValue fields = control("FieldsListBox");
        if (!fields.isNil())
            handleAction(fields, qelValue("FieldsListBox"));
    }
}

void BDMCDialog::refreshCriteriaList()
{
    qelValue selected = control("SelectedListBox");
    qelPerform(selected, "setList", m_criteriaList);
    qelPerformAction(selected, "gotoEnd");
    bool disabled = qelCount(m_criteriaList) == 1;
    if (disabled != criteriaButtonsDisabled) {
        for (const char* name : { "Abrir", "Salvar", "Limpar" }) {
            qelValue button = control(name);
            if (button.isNil())
                continue;
            setControlEnabled(button, disabled ? 0 : 1);
            qelPerformAction(button, "Draw");
        }
        criteriaButtonsDisabled = disabled;
    }
}

void BDMCDialog::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    if (!object)
        return;
    handleAction(control, object->getProperty("Name"));
}

void BDMCDialog::handleAction(const qelValue& control, const qelValue& name)
{
    // An open editor is handled before the control that notified: the number is committed, the
    // value list takes its click (committing on a double click).
    if (m_valueEditorOpen && (name == "Cancelar" || name == "Fechar")) {
        // Nothing of the search is kept: what was typed goes with it.
        dropOpenEditor();
    } else if (m_valueEditorOpen) {
        m_valueEditorOpen = 0;
        // A number refused keeps its editor open; the control waits.
        if (!editorFocusGuard && !commitNumber())
            return;
        if (name == "Valor")
            return;
    } else if (m_choiceListOpen) {
        m_choiceListOpen = 0;
        if (!editorFocusGuard)
            chooseValues();
        if (name == "StringCriteria2")
            return;
    }
    if (name == "Cancelar" || name == "Fechar") {
        m_criteriaTable = qelTable(4, 100, 75);
        endDialog();
    } else if (name == "Abrir") {
        m_searchName = qelPerformAction(this->control("Nome"), "getText");
        // A search that finds nothing is told, and the reader stays with what was typed, to
        // change it.
        if (checkQuery())
            endDialog();
    } else if (name == "Limpar") {
        // The rows start afresh and so does the query: no field, criterion or sort of the earlier
        // rows stays behind a row that no longer shows it; the region or bloc still filters.
        for (int32_t i = 0; i < qelCount(m_fieldSelection); ++i)
            removeCriterion(std::abs(qelIntAt(m_fieldSelection, i)));
        m_fieldSelection = qelNewIntList(4);
        setSortOrder(0, qelValue(""));
        m_orderedField = 0;
        m_order = qelValue("Ascen");
        newCriteria(qelNil, false);
        if (isRegionOrBloc(m_searchKind))
            applyRegionCondition();
    } else if (name == "Salvar") {
        m_searchName = qelPerformAction(this->control("Nome"), "getText");
        saveSearch();
    } else if (name == "FieldsListBox") {
        pickField();
    } else if (name == "SelectedListBox") {
        editRow();
    } else if (name == "Valor" || name == "StringCriteria2") {
        // A closed editor has nothing to commit.
    } else {
        qelMediaDialogObject::handleControl(control);
    }
}

void BDMCDialog::pickField()
{
    qelValue list = control("FieldsListBox");
    qelValue selection = qelPerformAction(list, "getSelection");
    // A list reports no selection as nil or -1.
    if (selection.isNil() || qelIntValue(selection) < 0 || qelIntValue(selection) >= qelCount(m_fieldList))
        return;
    int32_t s = qelIntValue(selection);
    m_currentField = qelGet(m_fieldList, s);
    if (qelCount(m_currentField) <= 1)
        return;
    if (!qelIsTrue(qelPerformAction(list, "dblClicked")))
        return;
    qelPerformAction(list, "clearDblClick");
    int32_t field = qelIntValue(qelGet(m_currentField, 2));
    addField(field);
    qelValue name = fieldName(m_currentField);
    if (qelContainsKey(m_criteriaTable, name))
        return;
    qelPut(m_criteriaTable, name, qelMakeInt(s));
    qelAddItem(m_criteriaList, newRow(name, qelValue("")));
    // The new row shows its field, also the region's or bloc's field that the search already
    // held hidden.
    setFieldShown(field, 1);
    refreshCriteriaList();
}

void BDMCDialog::editRow()
{
    qelValue list = control("SelectedListBox");
    qelValue selection = qelPerformAction(list, "getSelection");
    if (selection.isNil() || qelIntValue(selection) < 0 || qelIntValue(selection) >= qelCount(m_criteriaList))
        return;
    m_editRow = qelIntValue(selection);
    qelValue row = qelGet(m_criteriaList, m_editRow);
    qelValue descriptor = descriptorOfRow(row);
    if (!isFieldDescriptor(descriptor))
        return;
    int32_t field = qelIntValue(qelGet(descriptor, 2));
    if (qelIsTrue(qelPerformAction(list, "dblClicked"))) {
        qelPerformAction(list, "clearDblClick");
        if (m_editRow == 0)
            return;
        removeField(field);
        qelRemoveKey(m_criteriaTable, qelGet(row, 0));
        qelListRemove(m_criteriaList, row);
        // The sorted row keeps its place in the shorter list; a removed sorted row gives the sort
        // back to the name row.
        if (m_editRow == m_orderedField) {
            setSortOrder(field, qelValue(""));
            m_orderedField = 0;
            m_order = qelValue("Ascen");
            qelPut(qelGet(m_criteriaList, 0), 1, m_order);
        } else if (m_editRow < m_orderedField) {
            --m_orderedField;
        }
        // Removing the region's or bloc's row took its condition with the field: it filters
        // again, hidden.
        if (field == regionField())
            applyRegionCondition();
        refreshCriteriaList();
        return;
    }
    int32_t cell = qelIntValue(qelPerformAction(list, "getSelectedCell"));
    if (cell == 1) {
        cycleSort(row, field);
        qelPerformAction(list, "Draw");
    } else if (cell == 2) {
        int32_t kind = qelIntValue(qelGet(descriptor, 1));
        if ((m_editRow == 0 && isRegionOrBloc(m_searchKind)) || kind == 2)
            return;
        openEditor(row, descriptor);
    } else if (cell == 3) {
        int32_t shown = rowShown(row) ? 0 : 1;
        qelPut(row, 3, qelMakeInt(shown));
        setFieldShown(field, shown);
        qelPerformAction(list, "Draw");
    }
}

void BDMCDialog::cycleSort(const qelValue& row, int32_t field)
{
    qelValue current = qelGet(row, 1);
    if (current == "Ascen") {
        qelPut(row, 1, qelValue("Desc"));
    } else if (current == "Desc") {
        qelPut(row, 1, qelValue(""));
        qelPut(qelGet(m_criteriaList, 0), 1, qelValue("Ascen"));
        m_orderedField = 0;
    } else if (isEmptyEntry(current)) {
        // The sorted row is one at a time: the previous one loses its sort.
        if (m_orderedField >= 0 && m_orderedField < qelCount(m_criteriaList))
            qelPut(qelGet(m_criteriaList, m_orderedField), 1, qelValue(""));
        qelPut(row, 1, qelValue("Ascen"));
        m_orderedField = m_editRow;
    } else {
        return;
    }
    m_order = qelGet(row, 1);
    setSortOrder(field, m_order);
}

void BDMCDialog::openEditor(const qelValue& row, const qelValue& descriptor)
{
    qelValue list = control("SelectedListBox");
    qelValue r = qelPerformAction(list, "getSelectedCellRect");
    if (r.isNil())
        return;
    qelValue current = qelGet(row, 2);
    int32_t kind = qelIntValue(qelGet(descriptor, 1));
    qelValue editor;
    qelValue rect;
    int32_t firstChosen = -1;
    if (kind == 1) {
        editor = control("Valor");
        if (editor.isNil())
            return;
        qelPerform(editor, "SetText", current.isString() ? current : qelValue(""));
        m_valueEditorOpen = 1;
        rect = r;
    } else {
        editor = control("StringCriteria2");
        if (editor.isNil())
            return;
        int32_t height = qelHeight(r) * 5;
        int32_t top = qelTop(r) + qelHeight(r) + 1;
        if (top + height > m_listBottom)
            top = qelTop(r) - height;
        rect = qelRectValue(qelLeft(r), top, valueListWidth(list, r), height);
        m_valueChoices = fieldValues(qelIntValue(qelGet(descriptor, 2)));
        if (m_valueChoices.type() != QEL_LIST_TYPE)
            m_valueChoices = qelListOf({ qelValue("Todos") });
        qelPerform(editor, "setList", m_valueChoices);
        // A value is typed by its name, as long as it takes ("portugal", "brasilia"): a list of
        // 191 countries has a dozen behind most letters.
        qelPut(editor, "TypedWordSearch", qelMakeBoolean(1));
        m_choiceListOpen = 1;
    }
    qelPut(editor, "Hot Spot", rect);
    qelPerformAction(editor, "Initialize");
    // The row's values are chosen once the list is initialised: initialising starts the list's
    // choices afresh, so values chosen before it would not show.
    if (kind != 1 && !isEmptyEntry(current)) {
        qelValue parts = qelTokenize(current, qelValue(";"));
        qelValue positions = qelNewIntList(4);
        for (int32_t i = 0; i < qelCount(parts); ++i) {
            // A value the field no longer offers is left out.
            int32_t at = qelIndexOf(m_valueChoices, qelGet(parts, i));
            if (at >= 0)
                qelAddItem(positions, qelMakeInt(at));
        }
        qelPerform(editor, "setSelections", positions);
        allValuesChosen = 0;
        firstChosen = qelCount(positions) > 0 ? qelIntAt(positions, 0) : -1;
    }
    setControlHidden(editor, 0);
    setActiveControl(editor, 1);
    // The list opened again after a click took a value shows that value, the current one: it
    // may lie below the rows first shown.
    if (firstChosen >= 0) {
        qelPerform(editor, "moveTo", qelMakeInt(firstChosen));
        qelPerformAction(editor, "Draw");
    }
    if (kind != 1 && isEmptyEntry(current)) {
        qelPerform(editor, "setSelection", qelMakeInt(0));
        qelPerformAction(editor, "Draw");
        allValuesChosen = 1;
    }
}

void BDMCDialog::closeEditor(const char* name)
{
    qelValue editor = control(name);
    if (editor.isNil())
        return;
    setControlHidden(editor, 1);
    qelPerformAction(editor, "Draw");
    editorFocusGuard = 1;
    setActiveControl(editor, 0);
    editorFocusGuard = 0;
    // The rows the editor lay over come back.
    qelPerformAction(control("SelectedListBox"), "Draw");
}

void BDMCDialog::applyShownSort()
{
    // The result table marks the row at m_orderedField with m_order, "Ascen" when that is empty
    // (the sort given back to the name row, which then shows "Ascen"); the query sorts so too. A
    // new search's rows set no sort on the query, whose records would otherwise come in the
    // order the criterion's values were given, under a mark that says otherwise.
    if (m_criteriaList.type() != QEL_LIST_TYPE || qelCount(m_criteriaList) == 0)
        return;
    bool ordered = m_orderedField >= 0 && m_orderedField < qelCount(m_criteriaList);
    qelValue descriptor = descriptorOfRow(qelGet(m_criteriaList, ordered ? m_orderedField : 0));
    if (!isFieldDescriptor(descriptor))
        return;
    bool ownSort = ordered && m_order.isString() && qelCount(m_order) > 0;
    setSortOrder(qelIntValue(qelGet(descriptor, 2)), ownSort ? m_order : qelValue("Ascen"));
}

bool BDMCDialog::checkQuery()
{
    applyShownSort();
    qelValue found = runQuery();
    if (!found.isNil() && qelCount(found) > 0)
        return true;
    // Told once a press or key: "Abrir" pressed while a criterion is being typed takes it, which
    // tells it, and then finds the same nothing.
    if (!m_nothingFoundTold)
        qelMessageBox(qelValue(nullSearchMessage));
    m_nothingFoundTold = true;
    return false;
}

bool BDMCDialog::commitNumber()
{
    qelValue editor = control("Valor");
    qelValue text = qelPerformAction(editor, "getText");
    NumberCriterion number = readNumberCriterion(text);
    if (!number.readable) {
        refuseNumber(editor, text);
        return false;
    }
    m_valueEditorOpen = 0;
    closeEditor("Valor");
    qelValue list = control("SelectedListBox");
    int32_t at = qelIntValue(qelPerformAction(list, "getSelection"));
    if (at < 0 || at >= qelCount(m_criteriaList))
        return true;
    qelValue row = qelGet(m_criteriaList, at);
    qelValue descriptor = descriptorOfRow(row);
    if (!isFieldDescriptor(descriptor))
        return true;
    qelPut(row, 2, number.shown);
    filterNumeric(qelIntValue(qelGet(descriptor, 2)), number.op, number.number);
    qelPerformAction(list, "Draw");
    checkQuery();
    return true;
}

void BDMCDialog::refuseNumber(const qelValue& editor, const qelValue& text)
{
    m_valueEditorOpen = 1;
    qelMessageBox(qelValue("O crit\xE9rio \"") + text
        + "\" n\xE3o pode ser lido. Escreva um n\xFAmero, precedido ou n\xE3o de um operador (<, <=, =, >=, >), como "
          "\"-3\", \"< -3\" ou \">= 0,5\". Os decimais v\xEAm depois da v\xEDrgula (27,2), e o ponto s\xF3 separa "
          "os milhares (1.034).");
    // The text stays in its editor, all of it selected, to be written again; the row and the
    // search are as they were.
    setActiveControl(editor, 1);
    qelPerformAction(editor, "selectAll");
    qelPerformAction(editor, "Draw");
}

void BDMCDialog::chooseValues()
{
    qelValue list = control("StringCriteria2");
    if (list.isNil())
        return;
    if (!qelIsTrue(qelPerformAction(list, "dblClicked"))) {
        // A click: "Todos" and the values exclude each other.
        auto* multi = dynamic_cast<MultiListBox*>(qelControlOf(list));
        bool keyChoice = multi && multi->movedByKeys;
        int32_t s = qelIntValue(qelPerformAction(list, "getSelection"));
        if (s == 0 && allValuesChosen == 0) {
            qelPerformAction(list, "clearAllSelections");
            allValuesChosen = 1;
        } else if (s == -1) {
            allValuesChosen = 1;
            qelPerform(list, "setSelection", qelMakeInt(0));
        } else if (allValuesChosen == 1 && s != 0) {
            allValuesChosen = 0;
            // Leaving "Todos" (the first row) keeps the rows where the click found them: the list
            // would bring its first row into view, and the second click of a double click would
            // then land on another value.
            AbstractListBox* box = dynamic_cast<AbstractListBox*>(qelControlOf(list));
            int32_t shownFrom = box ? box->topIndex : 0;
            qelPerform(list, "unsetSelection", qelMakeInt(0));
            if (box)
                box->topIndex = shownFrom;
        }
        // A list with nothing chosen stands for all values, so it shows "Todos" chosen: a click
        // on a chosen "Todos", a click on "Todos" that cleared the values or a click that took
        // back the last value would otherwise leave nothing chosen, and Enter would commit the
        // entry last clicked (or nothing) instead of all values. A value the keys moved to is
        // the one Enter takes, so it stays current.
        if (!keyChoice && qelCount(qelPerformAction(list, "getSelections")) == 0) {
            allValuesChosen = 1;
            qelPerform(list, "setSelection", qelMakeInt(0));
        }
        qelPerformAction(list, "Draw");
        // A click on a value takes the values chosen at once, as Enter does; the keys move over
        // the values and Space chooses several before Enter takes them.
        if (!keyNotice) {
            m_listClosedByClick = qelGet(list, "Hot Spot");
            commitValues();
            return;
        }
        m_choiceListOpen = 1;
        return;
    }
    if (editorFocusGuard)
        return;
    qelPerformAction(list, "clearDblClick");
    commitValues();
}

void BDMCDialog::commitValues()
{
    qelValue list = control("StringCriteria2");
    qelValue selections = qelPerformAction(list, "getSelections");
    qelValue text;
    if (qelCount(selections) > 1) {
        text = qelValue("");
        for (int32_t i = 0; i < qelCount(selections); ++i) {
            int32_t at = qelIntAt(selections, i);
            if (at < 0 || at >= qelCount(m_valueChoices))
                continue;
            qelValue value = qelGet(m_valueChoices, at);
            // "Todos" with other values means those values.
            if (value == "Todos")
                continue;
            text = qelCount(text) == 0 ? value : text + ";" + value;
        }
    } else {
        text = qelPerformAction(list, "getSelectionStr");
    }
    m_choiceListOpen = 0;
    closeEditor("StringCriteria2");
    if (!text.isString() || m_editRow < 0 || m_editRow >= qelCount(m_criteriaList))
        return;
    qelValue row = qelGet(m_criteriaList, m_editRow);
    qelValue descriptor = descriptorOfRow(row);
    if (!isFieldDescriptor(descriptor))
        return;
    qelValue shown = text == "Todos" || qelCount(text) == 0 ? qelValue("") : text;
    // The values the row already holds: the query has them, and a search that finds nothing was
    // told when they were chosen.
    qelValue current = qelGet(row, 2);
    if (current.isString() && shown == current)
        return;
    int32_t field = qelIntValue(qelGet(descriptor, 2));
    // The query holds what the row shows: the new values replace the field's earlier ones.
    removeCriterion(field);
    addTextCriterion(field, text);
    qelPut(row, 2, shown);
    qelPerformAction(control("SelectedListBox"), "Draw");
    checkQuery();
}

void BDMCDialog::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    int32_t localX = x - getInt("Origin X", 0);
    int32_t localY = y - getInt("Origin Y", 0);
    auto inside = [&](const qelValue& hotSpot) {
        return !hotSpot.isNil() && qelContainsPoint(hotSpot, localX, localY);
    };
    // The second press of a double click whose first press took a value and closed the list:
    // it would otherwise reach the row or field under the list.
    qelValue closedList = m_listClosedByClick;
    m_listClosedByClick = qelNil;
    m_nothingFoundTold = false;
    if (clicks >= 2 && inside(closedList))
        return;
    qelControlObject* cancel = qelControlOf(control("Cancelar"));
    int32_t formX = x;
    int32_t formY = y;
    globalToLocal(formX, formY);
    if (m_valueEditorOpen && cancel && cancel->hitTest(formX, formY)) {
        // "Cancelar" keeps nothing of the search: what was typed goes without being read.
        dropOpenEditor();
    } else if (editorPress(*this, x, y)) {
        // A number that cannot be read keeps its editor: the press goes no further.
        return;
    }
    qelMediaDialogObject::mouseDown(x, y, modifiers, clicks);
}

void BDMCDialog::key(int32_t code, int32_t modifiers)
{
    m_nothingFoundTold = false;
    if (editorKey(*this, code))
        return;
    if (code == QEL_KEY_ESCAPE) {
        handleAction(control("Cancelar"), qelValue("Cancelar"));
        return;
    }
    qelMediaDialogObject::key(code, modifiers);
}

qelValue BDMCDialog::currentEditor()
{
    return m_valueEditorOpen ? control("Valor") : m_choiceListOpen ? control("StringCriteria2") : qelNil;
}

void BDMCDialog::endEdit(bool keep)
{
    if (!keep)
        dropOpenEditor();
    else if (m_valueEditorOpen)
        commitNumber();
    else
        commitValues();
}

qelValue BDMCDialog::keysAfterEdit(int32_t key)
{
    // Tab goes on from the chosen fields' list, the editor's row. Enter and Escape leave the keys
    // to no control: the list would take the next Enter as a double click, removing its row.
    return key == QEL_KEY_TAB ? control("SelectedListBox") : qelNil;
}

bool BDMCDialog::dropOpenEditor()
{
    const char* open = m_valueEditorOpen ? "Valor" : m_choiceListOpen ? "StringCriteria2" : nullptr;
    if (!open)
        return false;
    m_valueEditorOpen = 0;
    m_choiceListOpen = 0;
    closeEditor(open);
    return true;
}

qelValue BDMCDialog::getValue()
{
    m_result = qelNil;
    if (m_criteriaTable.type() != QEL_TABLE_TYPE || qelCount(m_criteriaTable) <= 1)
        return m_result;
    applyShownSort();
    qelValue found = runQuery();
    if (found.isNil() || qelCount(found) == 0)
        return m_result;
    m_result = qelTable(4, 100, 75);
    qelPut(m_result, "Name", m_searchName);
    qelPut(m_result, "Tipo", m_searchKind);
    qelPut(m_result, "BR Cond", m_regionCondition);
    qelPut(m_result, "Criteria Table", m_criteriaTable);
    qelPut(m_result, "Criteria List", m_criteriaList);
    ShownColumns columns = shownColumns();
    qelPut(m_result, "FieldsUsed", columns.fields);
    qelPut(m_result, "DBase2Use", qelMakeInt(databaseKind()));
    qelPut(m_result, "DataRecs", found);
    qelPut(m_result, "RowHeight", qelMakeInt(columns.rowHeight));
    qelPut(m_result, "Ordered Field", qelMakeInt(m_orderedField));
    qelPut(m_result, "Order", m_order);
    if (!m_savedSearch.isNil())
        qelPut(m_result, "Pesquisa", m_savedSearch);
    return m_result;
}

BDMCDialog::ShownColumns BDMCDialog::shownColumns() const
{
    ShownColumns columns { qelMakeList(4, 100, QEL_GENERAL_LIST), 0 };
    // Every row names a field of the list (dropUnknownRows), so each column row gives its field
    // and the result table finds each column's criterion in the same rows.
    for (int32_t i : searchColumnRows(m_criteriaList)) {
        qelValue descriptor = descriptorOfRow(qelGet(m_criteriaList, i));
        qelAddItem(columns.fields, qelGet(descriptor, 2));
        columns.rowHeight = std::max(columns.rowHeight, qelIntValue(qelGet(descriptor, 3)));
    }
    return columns;
}

void BDMCDialog::dropUnknownRows()
{
    qelValue kept = qelMakeList(70, 100, QEL_GENERAL_LIST);
    int32_t orderedField = m_orderedField;
    for (int32_t i = 0; i < qelCount(m_criteriaList); ++i) {
        qelValue row = qelGet(m_criteriaList, i);
        if (isFieldDescriptor(descriptorOfRow(row))) {
            qelAddItem(kept, row);
            continue;
        }
        if (row.type() == QEL_LIST_TYPE && qelContainsKey(m_criteriaTable, qelGet(row, 0)))
            qelRemoveKey(m_criteriaTable, qelGet(row, 0));
        if (i == 0) {
            // The search's first row is its name row, the result's key column: one naming
            // another field takes the name's field back, with the sort it held.
            qelValue sort = row.type() == QEL_LIST_TYPE && qelCount(row) > 1 ? qelGet(row, 1) : qelValue("");
            qelValue name = nameRowField();
            qelPut(m_criteriaTable, name, qelMakeInt(0));
            qelAddItem(kept, newRow(name, sort.isString() ? sort : qelValue("")));
            continue;
        }
        if (i == m_orderedField)
            orderedField = -1;
        else if (i < m_orderedField && orderedField > 0)
            --orderedField;
    }
    m_criteriaList = kept;
    m_orderedField = orderedField;
    if (m_orderedField < 0) {
        // The sort the dropped row held goes back to the name row.
        m_orderedField = 0;
        m_order = qelValue("Ascen");
        qelValue nameRow = qelGet(m_criteriaList, 0);
        if (nameRow.type() == QEL_LIST_TYPE && qelCount(nameRow) > 1)
            qelPut(nameRow, 1, m_order);
    }
}

qelValue BDMCDialog::storedCriteriaList() const
{
    qelValue rows = qelCopy(m_criteriaList);
    for (int32_t i = 0; i < qelCount(rows); ++i) {
        qelValue row = qelGet(rows, i);
        qelValue descriptor = descriptorOfRow(row);
        if (!isFieldDescriptor(descriptor) || qelIntValue(qelGet(descriptor, 1)) != 1 || isEmptyEntry(qelGet(row, 2)))
            continue;
        NumberCriterion number = readNumberCriterion(qelGet(row, 2));
        if (number.readable)
            qelPut(row, 2, number.stored);
    }
    return rows;
}

void BDMCDialog::saveSearch()
{
    // A search is kept under a name as the reader's tours are: one of nothing or of blanks would
    // be an empty row of the saved searches' list, and a leading "**" would lock the search for
    // good (its "Excluir" greyed). The name stays in its field, selected, to be written.
    qelValue typed = m_searchName;
    m_searchName = typedItemName(typed);
    // The saved search opened here, its name kept (written by another program with blanks around
    // it, say): saved under it, so that it replaces the search it came from.
    if (qelCount(m_searchName) > 0 && m_savedName.isString() && typedItemName(m_savedName) == m_searchName)
        m_searchName = m_savedName;
    if (!(m_searchName == typed)) {
        if (qelValue nome = control("Nome"); !nome.isNil())
            qelPerform(nome, "SetText", m_searchName);
    }
    if (qelCount(m_searchName) == 0) {
        qelMessageBox(qelValue("D\xEA um nome \xE0 pesquisa."));
        qelValue nome = control("Nome");
        if (nome.isNil())
            return;
        setActiveControl(nome, 1);
        qelPerformAction(nome, "selectAll");
        qelPerformAction(nome, "Draw");
        return;
    }
    qelValue contents = qelMakeList(8, 100, QEL_GENERAL_LIST);
    // The figures of the criteria without their thousands points; the rows show them grouped.
    qelValue rows = storedCriteriaList();
    for (int32_t i = 0; i < qelCount(rows); ++i) {
        qelValue row = qelGet(rows, i);
        qelValue sort = qelGet(row, 1);
        qelAddItem(contents, isEmptyEntry(sort) ? qelGet(row, 0) : qelGet(row, 0) + "\t(" + sort + ")");
        qelValue criterion = qelGet(row, 2);
        if (isEmptyEntry(criterion))
            continue;
        qelValue parts = qelTokenize(criterion, qelValue(";"));
        for (int32_t k = 0; k < qelCount(parts); ++k)
            qelAddItem(contents, qelValue("->") + qelGet(parts, k));
    }
    qelValue search = qelTable(4, 100, 75);
    qelPut(search, "Name", m_searchName);
    qelPut(search, "Tipo", m_searchKind);
    qelPut(search, "BR Cond", m_regionCondition);
    // Copies: the rows edited after saving stay out of the saved search.
    qelPut(search, "Criteria Table", qelCopy(m_criteriaTable));
    qelPut(search, "Criteria List", rows);
    qelPut(search, "Contents", contents);
    qelPut(search, "Ordered Field", qelMakeInt(m_orderedField));
    qelPut(search, "Order", m_order);
    // The reader is told the search is kept, by its name (a failure is told where it happens,
    // and so is a name another copy of the program took first: the search kept another).
    // Among several searches of its name, the one it was made from is the one replaced.
    if (!addSavedSearch(m_searchKind, search, m_savedSearch))
        return;
    // Once that one is gone (replaced), or for a new search, "Salvar" again replaces the one saved.
    bool madeFromHeld = false;
    qelValue searches = loadSavedSearches(m_searchKind);
    for (int32_t i = 0; i < qelCount(searches) && !madeFromHeld; ++i)
        madeFromHeld = !m_savedSearch.isNil() && qelGet(searches, i) == m_savedSearch;
    if (!madeFromHeld)
        m_savedSearch = search;
    qelValue savedAs = qelGet(search, "Name");
    if (savedAs == m_searchName) {
        qelMessageBox(qelValue("A pesquisa \"") + m_searchName + "\" foi salva.");
        return;
    }
    m_searchName = savedAs;
    qelValue nome = control("Nome");
    if (!nome.isNil())
        qelPerform(nome, "SetText", m_searchName);
}

QEL_REGISTER_CLASS(BDMCDialog, velarimClasses(), 24);
