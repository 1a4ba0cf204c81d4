#include "app/atlas/database/BDHFDialog.h"

#include "app/atlas/database/BDMCDialog.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/shell/ShellClass.h"
#include "app/shell/UserFiles.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

#include <cstring>
#include <string>

namespace {

qelValue actionTable(const qelValue& action)
{
    qelValue table = qelTable(4, 100, 75);
    qelPut(table, "Action", action);
    return table;
}

bool isProtected(const qelValue& search)
{
    qelValue name = qelGet(search, "Name");
    return name.isString() && std::strncmp(qelCString(name), "**", 2) == 0;
}

} // namespace

qelValue BDHFDialog::control(const char* name)
{
    return findControl("Name", name);
}

void BDHFDialog::setEnabled(const char* name, bool enabled)
{
    qelValue found = control(name);
    if (!found.isNil())
        setControlEnabled(found, enabled ? 1 : 0);
}

void BDHFDialog::setHidden(const char* name, bool hidden)
{
    qelValue found = control(name);
    if (!found.isNil())
        setControlHidden(found, hidden ? 1 : 0);
}

bool BDHFDialog::isEnabled(const char* name)
{
    qelValue found = control(name);
    return !found.isNil() && !qelIsTrue(qelGet(found, "Disabled"));
}

void BDHFDialog::open(const qelValue& data)
{
    loadResourceTable();
    if (data.type() == QEL_TABLE_TYPE) {
        for (const char* name : { "SelPhoto", "SelPesq", "SelContents" }) {
            qelValue found = control(name);
            if (!found.isNil())
                qelPut(found, "Image", qelGet(data, qelValue(name) + " Image"));
        }
        m_databaseName = qelGet(data, "Selection");
        // What the file holds now: another copy of the program may have changed it.
        m_searches = reloadSavedSearches(m_databaseName);
    }
    m_selectedSearch = qelNil;
    if (m_searches.type() == QEL_LIST_TYPE && qelCount(m_searches) > 0) {
        qelValue list = control("PesqListBox");
        qelPerform(list, "setList", m_searches);
        qelPerformAction(list, "Initialize");
        qelPerform(list, "setSelection", qelMakeInt(0));
        setHidden("CompBackground", true);
        setHidden("SelContents", false);
        m_selectedSearch = qelGet(m_searches, 0);
        // The buttons follow the search shown selected, as a click on it would set them.
        setEnabled("Excluir", !isProtected(m_selectedSearch));
        setEnabled("Abrir", true);
        setEnabled("Modificar", true);
        qelValue contents = control("ContentsListBox");
        qelPerform(contents, "setList", BDMCDialog::shownContents(qelGet(m_selectedSearch, "Contents")));
        qelPerformAction(contents, "Initialize");
    }
    m_result = qelNil;
    qelMediaDialogObject::open(data);
    m_rectLeft = getInt("Origin X", 0);
    m_rectTop = getInt("Origin Y", 0);
    m_rectWidth = widthValue();
    m_rectHeight = heightValue();
}

void BDHFDialog::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    if (!object)
        return;
    qelValue name = object->getProperty("Name");
    if (name == "ContentsListBox" || name == "Nova Pesquisa" || name == "Excluir" || name == "Abrir"
        || name == "Modificar" || name == "PesqListBox") {
        handleAction(name);
        return;
    }
    qelMediaDialogObject::handleControl(control);
}

void BDHFDialog::handleAction(const qelValue& name)
{
    if (name == "ContentsListBox") {
        handleAction("Abrir");
    } else if (name == "Nova Pesquisa") {
        m_result = actionTable(name);
        endDialog();
    } else if (name == "Excluir") {
        // Only the search the list showed: one saved over it since is no search the user chose.
        if (chosenSearchSaved(true))
            deleteSelected();
    } else if (name == "Abrir" || name == "Modificar") {
        if (!chosenSearchSaved())
            return;
        m_result = actionTable(name);
        qelPut(m_result, "Pesquisa", m_selectedSearch);
        endDialog();
    } else if (name == "PesqListBox") {
        selectFromList();
    }
}

void BDHFDialog::selectFromList()
{
    qelValue list = control("PesqListBox");
    qelValue selection = qelPerformAction(list, "getSelection");
    bool doubleClick = qelIsTrue(qelPerformAction(list, "dblClicked"));
    // A list reports no selection as nil or -1; a row past the list is no selection either.
    if (selection.isNil() || qelIntValue(selection) < 0 || qelIntValue(selection) >= qelCount(m_searches))
        return;
    m_selectedSearch = qelGet(m_searches, qelIntValue(selection));
    setEnabled("Excluir", !isProtected(m_selectedSearch));
    qelPerformAction(control("Excluir"), "Draw");
    if (doubleClick) {
        handleAction("Abrir");
        return;
    }
    qelValue contents = control("ContentsListBox");
    qelPerform(contents, "setList", BDMCDialog::shownContents(qelGet(m_selectedSearch, "Contents")));
    qelPerformAction(contents, "Draw");
}

void BDHFDialog::deleteSelected()
{
    if (m_selectedSearch.isNil())
        return;
    qelValue list = control("PesqListBox");
    int32_t row = qelIntValue(qelPerformAction(list, "getSelection"));
    if (row <= 0)
        row = 1;
    removeSavedSearch(m_databaseName, m_selectedSearch);
    m_selectedSearch = qelNil;
    qelPerform(list, "setList", m_searches);
    qelPerformAction(list, "Initialize");
    if (qelCount(m_searches) == 0) {
        showNoSearch();
        qelPerformAction(list, "Draw");
        return;
    }
    int32_t next = row - 1 < qelCount(m_searches) ? row - 1 : qelCount(m_searches) - 1;
    qelPerform(list, "setSelection", qelMakeInt(next));
    qelPerformAction(list, "Draw");
    handleAction("PesqListBox");
}

bool BDHFDialog::chosenSearchSaved(bool asShown)
{
    if (m_selectedSearch.isNil())
        return true;
    qelValue chosen = m_selectedSearch;
    qelValue name = qelGet(chosen, "Name");
    // Its place in the list shown: among the searches of its name, and among those that hold what
    // it holds. A file may hold several of one name, even alike: the row chosen is the one taken.
    int32_t nameRank = 0;
    int32_t valueRank = 0;
    for (int32_t i = 0; i < qelCount(m_searches); ++i) {
        qelValue search = qelGet(m_searches, i);
        if (search == chosen)
            break;
        if (qelGet(search, "Name") == name) {
            ++nameRank;
            valueRank += sameUserFileValue(search, chosen) ? 1 : 0;
        }
    }
    qelValue list = control("PesqListBox");
    m_searches = reloadSavedSearches(m_databaseName);
    // The file's search at that place: the one that holds what it held, or else (but for a
    // deletion, which takes only what the list showed) the one of its name that the file now holds
    // there, another copy having changed it.
    int32_t sameValue = -1;
    int32_t sameName = -1;
    int32_t otherOfName = -1;
    for (int32_t i = 0, ofName = 0, ofValue = 0; i < qelCount(m_searches); ++i) {
        qelValue search = qelGet(m_searches, i);
        if (!(qelGet(search, "Name") == name))
            continue;
        if (otherOfName < 0)
            otherOfName = i;
        if (sameName < 0 || ofName <= nameRank)
            sameName = i;
        ++ofName;
        if (!sameUserFileValue(search, chosen))
            continue;
        if (sameValue < 0 || ofValue <= valueRank)
            sameValue = i;
        ++ofValue;
    }
    int32_t found = sameValue >= 0 ? sameValue : asShown ? -1 : sameName;
    if (found >= 0) {
        m_selectedSearch = qelGet(m_searches, found);
        qelPerform(list, "setList", m_searches);
        qelPerform(list, "setSelection", qelMakeInt(found));
        qelPerformAction(list, "Draw");
        return true;
    }
    std::string text = std::string("A pesquisa \"") + qelCString(qelValueToString(name))
        + (otherOfName >= 0 ? "\" foi modificada depois que a lista foi mostrada e n\xE3o foi exclu\xED" "da."
                            : "\" n\xE3o est\xE1 mais salva.")
        + "\nA lista foi atualizada.";
    qelNoticeBox(qelStringValueN(text.data(), int32_t(text.size())));
    // The list anew, the file's search of that name selected, or else its first search, as a
    // click would select it (a double click that chose the one gone opens none).
    m_selectedSearch = qelNil;
    qelPerformAction(list, "clearDblClick");
    qelPerform(list, "setList", m_searches);
    qelPerformAction(list, "Initialize");
    if (qelCount(m_searches) == 0) {
        showNoSearch();
        qelPerformAction(list, "Draw");
        return false;
    }
    qelPerform(list, "setSelection", qelMakeInt(otherOfName >= 0 ? otherOfName : 0));
    qelPerformAction(list, "Draw");
    selectFromList();
    return false;
}

void BDHFDialog::showNoSearch()
{
    qelValue contents = control("ContentsListBox");
    qelPerform(contents, "setList", qelMakeList(4, 100, QEL_GENERAL_LIST));
    qelPerformAction(contents, "Initialize");
    qelPerformAction(contents, "Draw");
    setEnabled("Excluir", false);
    setEnabled("Abrir", false);
    setEnabled("Modificar", false);
    setHidden("SelContents", true);
    setHidden("CompBackground", false);
}

void BDHFDialog::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    if (x < m_rectLeft || y < m_rectTop || x >= m_rectLeft + m_rectWidth || y >= m_rectTop + m_rectHeight) {
        m_result = qelNil;
        endDialog();
    }
    qelMediaDialogObject::mouseDown(x, y, modifiers, clicks);
}

void BDHFDialog::key(int32_t code, int32_t modifiers)
{
    if (code == QEL_KEY_DELETE) {
        // Only what the button would do: nothing while it is disabled.
        if (isEnabled("Excluir"))
            handleAction("Excluir");
        return;
    }
    qelMediaDialogObject::key(code, modifiers);
}

QEL_REGISTER_CLASS(BDHFDialog, velarimClasses(), 20);
