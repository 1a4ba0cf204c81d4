#include "app/reference/VBCRDialog.h"

#include "app/reference/TourFile.h"
#include "app/shell/FreeName.h"
#include "app/shell/MarkedText.h"
#include "app/shell/NamedControl.h"
#include "app/shell/ShellClass.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/Perform.h"

namespace {

bool holds(const qelValue& data, const char* key)
{
    qelTableObject* table = qelTableOf(data);
    return table && table->find(key) >= 0;
}

bool listHolds(const qelValue& list, const qelValue& value)
{
    for (int32_t i = 0; i < qelCount(list); ++i) {
        if (qelGet(list, i) == value)
            return true;
    }
    return false;
}

// The ids as an int list of the tour's own (the word search hands its own list).
qelValue tourOf(const qelValue& ids)
{
    qelValue tour = qelNewIntList(4);
    for (int32_t i = 0; i < qelCount(ids); ++i)
        qelAddItem(tour, qelMakeInt(qelIntAt(ids, i)));
    return tour;
}

} // namespace

qelValue VBCRDialog::control(const char* name)
{
    return namedControl(*this, name);
}

void VBCRDialog::setDisabled(const char* name, bool disabled, bool draw)
{
    qelValue button = control(name);
    if (qelControlObject* object = qelControlOf(button)) {
        object->setProperty("Disabled", disabled ? qelTrue : qelFalse);
        if (draw)
            qelPerformAction(button, "Draw");
    }
}

// The edit buttons for the tour shown selected, as its contents have them: none without a tour
// or for a locked one; "Excluir Verbete" off on an empty tour; "Incluir Verbete" only when this
// run offers an entry the tour does not hold yet (an entry is in a tour once).
void VBCRDialog::refreshButtons(bool draw)
{
    bool editable = m_currentTourName.isString() && !isLockedTour(m_currentTourName);
    setDisabled("Excluir Roteiro", !editable, draw);
    setDisabled("Excluir Verbete", !editable || qelCount(m_shownTour) == 0, draw);
    setDisabled("Incluir Verbete", !editable || !m_entryOffered || holdsOfferedEntry(), draw);
}

bool VBCRDialog::holdsOfferedEntry()
{
    return listHolds(m_shownTour, qelMakeInt(m_entryId));
}

// The current name's tour: a name kept without its tour reads as an empty tour.
void VBCRDialog::loadCurrentTour()
{
    m_currentTour = qelGet(m_tours, m_currentTourName);
    if (!qelListObjectOf(m_currentTour)) {
        m_currentTour = qelNewIntList(4);
        qelPut(m_tours, m_currentTourName, m_currentTour);
    }
    m_shownTour = shownTourSteps(m_currentTour);
}

void VBCRDialog::open(const qelValue& data)
{
    qelValue self = qelFormValue(this);
    loadResourceTable();
    m_tours = readTours();
    if (!qelTableOf(m_tours))
        m_tours = qelTable(4, 100, 75);
    m_baseTours = tourBase(m_tours);
    m_tourNames = qelGet(m_tours, qelValue(tourNamesKey));
    if (!qelListObjectOf(m_tourNames)) {
        m_tourNames = qelMakeList(4, 100, QEL_GENERAL_LIST);
        qelPut(m_tours, qelValue(tourNamesKey), m_tourNames);
    }
    m_currentTourName = qelNil;
    m_currentTour = qelNil;
    m_shownTour = qelNil;
    m_entryOffered = 0;
    m_changedTours = qelMakeList(4, 100, QEL_GENERAL_LIST);
    m_madeTours = qelTable(4, 100, 75);
    m_offeredTours = qelMakeList(4, 100, QEL_GENERAL_LIST);

    int32_t sel = 0;
    if (holds(data, "VerbID")) {
        m_entryId = qelIntValue(qelGet(data, qelValue("VerbID")));
        m_entryTitle = qelGet(data, qelValue("VerbTit"));
        m_entryOffered = 1;
    } else if (holds(data, "NewRoteiro")) {
        qelValue name = freeNameOfSeries(qelValue(offeredTourName),
            [&](const qelValue& taken) { return listHolds(m_tourNames, taken) || qelContainsKey(m_tours, taken); });
        qelPut(m_madeTours, name, qelValue(offeredTourName));
        qelAddItem(m_offeredTours, name);
        sel = qelCount(m_tourNames);
        qelAddItem(m_tourNames, name);
        m_currentTourName = name;
        m_currentTour = tourOf(qelGet(data, qelValue("NewRoteiro")));
        qelPut(m_tours, name, m_currentTour);
        noteChanged(name);
    }

    qelValue roteiros = control("Roteiros");
    if (qelControlOf(roteiros)) {
        qelPerformAction(roteiros, "Initialize");
        qelPerform(roteiros, "setList", m_tourNames);
    }
    if (qelCount(m_tourNames) > 0) {
        if (qelControlOf(roteiros))
            qelPerform(roteiros, "setSelection", qelMakeInt(sel));
        m_currentTourName = qelGet(m_tourNames, sel);
        loadCurrentTour();
        qelValue verbetes = control("Verbetes");
        if (qelControlOf(verbetes)) {
            qelPerformAction(verbetes, "Initialize");
            qelPerform(verbetes, "setList", m_shownTour);
            if (qelCount(m_shownTour) > 0)
                qelPerform(verbetes, "setSelection", qelMakeInt(0));
        }
    }
    refreshButtons(false);
    qelMediaDialogObject::open(data);
}

void VBCRDialog::close()
{
    // The program ends while the editor is open (the user's quit, the system's request): what it
    // made, changed or removed is saved at the end rather than lost, as a typed agenda row is.
    if (qelQuitFlag() && qelListObjectOf(m_changedTours))
        keepTourChangesForTheEnd(changes());
    qelMediaDialogObject::close();
    m_tours = qelNil;
    m_tourNames = qelNil;
    m_currentTour = qelNil;
    m_shownTour = qelNil;
    m_currentTourName = qelNil;
    m_changedTours = qelNil;
    m_madeTours = qelNil;
    m_offeredTours = qelNil;
    m_baseTours = qelNil;
}

TourChanges VBCRDialog::changes()
{
    return { m_tours, m_changedTours, m_madeTours, m_baseTours, m_offeredTours };
}

void VBCRDialog::noteChanged(const qelValue& name)
{
    if (!listHolds(m_changedTours, name))
        qelAddItem(m_changedTours, name);
}

void VBCRDialog::handleControl(const qelValue& object)
{
    qelValue self = qelFormValue(this);
    qelControlObject* control = qelControlOf(object);
    qelValue name = control ? qelResolve(control->getProperty("Name")) : qelNil;
    if (name == "Ok")
        saveTours();
    else if (name == "Cancelar" || name == "Fechar")
        endDialog();
    else if (name == "Incluir Roteiro")
        newTour();
    else if (name == "Excluir Roteiro")
        deleteTour();
    else if (name == "Roteiros")
        selectTour();
    else if (name == "Incluir Verbete")
        includeEntry();
    else if (name == "Excluir Verbete")
        excludeEntry();
}

void VBCRDialog::saveTours()
{
    // The old file stays until the new one is whole; when it cannot be written the editor stays
    // open with the changes, so the user may try again or drop them.
    // Only the tours changed here are written, into the file as it stands: the tours another
    // copy of the program saved meanwhile stay.
    // A tour changed here is merged step by step into the file's, and one removed here goes
    // only as it was read: another copy's changes to it stay (saveTourChanges).
    qelValue renamed;
    qelValue kept;
    if (!saveTourChanges(changes(), &renamed, &kept)) {
        qelMessageBox(qelValue("N\xE3o foi poss\xEDvel gravar os roteiros no disco."));
        return;
    }
    // Saved: nothing is left for the end to save, should it come before the editor closes.
    TourChanges saved = changes();
    m_changedTours = qelMakeList(4, 100, QEL_GENERAL_LIST);
    // A name the user typed is told when it had to change; the offered one was the program's.
    tellTourSave(saved, renamed, kept);
    endDialog();
}

qelValue VBCRDialog::askTourName(const qelValue& notice)
{
    return qelRunDialog(qelValue("NomeRoteiroDlg"), notice);
}

void VBCRDialog::newTour()
{
    qelValue notice;
    qelValue name;
    for (;;) {
        qelValue typed = askTourName(notice);
        if (!typed.isString())
            return;
        name = typedItemName(typed);
        if (*qelCString(name) == 0)
            notice = qelValue("D\xEA um nome ao roteiro.");
        else if (name == tourNamesKey)
            notice = qelValue("Este nome \xE9 reservado. Escolha outro.");
        else if (listHolds(m_tourNames, name) || qelContainsKey(m_tours, name))
            notice = qelValue("J\xE1 existe um roteiro com este nome.");
        else
            break;
    }
    m_currentTourName = name;
    m_currentTour = qelNewIntList(4);
    qelAddItem(m_tourNames, name);
    qelPut(m_tours, qelValue(tourNamesKey), m_tourNames);
    qelPut(m_tours, name, m_currentTour);
    qelPut(m_madeTours, name, name);
    // Typed over a name the editor offered and this editor removed again: the reader's now.
    qelListRemove(m_offeredTours, name);
    noteChanged(name);
    showTours(qelCount(m_tourNames) - 1);
    selectTour();
}

// The tour row selected in "Roteiros"; -1 for none (or no list).
int32_t VBCRDialog::selectedTourRow()
{
    qelValue roteiros = control("Roteiros");
    if (!qelControlOf(roteiros))
        return -1;
    int32_t i = qelIntValue(qelPerformAction(roteiros, "getSelection"));
    return i >= 0 && i < qelCount(m_tourNames) ? i : -1;
}

// "Roteiros" lists the tours anew with the row selected (-1: none) and draws.
void VBCRDialog::showTours(int32_t row)
{
    qelValue roteiros = control("Roteiros");
    if (!qelControlOf(roteiros))
        return;
    qelPerform(roteiros, "setList", m_tourNames);
    if (row >= 0)
        qelPerform(roteiros, "setSelection", qelMakeInt(row));
    qelPerformAction(roteiros, "Draw");
}

// "Verbetes" shows the ids' entries and draws.
void VBCRDialog::showEntries(const qelValue& ids)
{
    qelValue verbetes = control("Verbetes");
    if (qelControlOf(verbetes)) {
        qelPerform(verbetes, "setList", ids);
        qelPerformAction(verbetes, "Draw");
    }
}

void VBCRDialog::selectTour()
{
    int32_t i = selectedTourRow();
    if (i < 0)
        return;
    m_currentTourName = qelGet(m_tourNames, i);
    if (!chosenTourSaved())
        return;
    showCurrentTour();
}

void VBCRDialog::showCurrentTour()
{
    loadCurrentTour();
    refreshButtons();
    showEntries(m_shownTour);
}

void VBCRDialog::showNoTour()
{
    showTours(-1);
    m_currentTourName = qelNil;
    m_currentTour = qelNil;
    m_shownTour = qelNil;
    refreshButtons();
    showEntries(qelNewIntList(4));
}

bool VBCRDialog::chosenTourSaved()
{
    if (!m_currentTourName.isString() || listHolds(m_changedTours, m_currentTourName))
        return true;
    bool notRead = false;
    qelValue stored = readTours(&notRead);
    qelValue names = qelTableOf(stored) ? qelGet(stored, qelValue(tourNamesKey)) : qelNil;
    if (notRead || (qelListObjectOf(names) && listHolds(names, m_currentTourName)))
        return true;
    tellTourNoLongerSaved(m_currentTourName);
    // The file's tours, with what this editor made, changed or removed over them; from now on
    // this editor's changes are taken against the tours as the file holds them now, but for the
    // tours it removed or made, which are taken against what it first read.
    qelValue base = tourBase(stored);
    for (int32_t i = 0; i < qelCount(m_changedTours); ++i) {
        qelValue name = qelGet(m_changedTours, i);
        if (listHolds(m_tourNames, name) && !qelContainsKey(m_madeTours, name))
            continue;
        if (qelContainsKey(m_baseTours, name))
            qelPut(base, name, qelGet(m_baseTours, name));
        else if (qelTableObject* table = qelTableOf(base))
            table->remove(name);
    }
    mergeTourChanges(stored, changes());
    m_tours = stored;
    m_baseTours = base;
    m_tourNames = qelGet(m_tours, qelValue(tourNamesKey));
    if (qelCount(m_tourNames) == 0) {
        showNoTour();
        return false;
    }
    showTours(0);
    m_currentTourName = qelGet(m_tourNames, 0);
    showCurrentTour();
    return false;
}

void VBCRDialog::deleteTour()
{
    int32_t i = selectedTourRow();
    if (i < 0 || !chosenTourSaved())
        return;
    qelValue name = qelGet(m_tourNames, i);
    if (isLockedTour(name))
        return;
    qelListRemove(m_tourNames, name);
    if (qelTableObject* table = qelTableOf(m_tours))
        table->remove(name);
    noteChanged(name);
    qelPut(m_tours, qelValue(tourNamesKey), m_tourNames);
    int32_t count = qelCount(m_tourNames);
    if (count > 0) {
        showTours(i < count ? i : count - 1);
        selectTour();
        return;
    }
    // No tour left: nothing is selected, so nothing can be edited.
    showNoTour();
}

void VBCRDialog::includeEntry()
{
    // The entry is added once: a tour that holds it already is left as it is.
    if (!m_entryOffered || !m_currentTourName.isString() || isLockedTour(m_currentTourName) || holdsOfferedEntry()
        || !chosenTourSaved())
        return;
    qelAddItem(m_currentTour, qelMakeInt(m_entryId));
    qelValue verbetes = control("Verbetes");
    if (qelControlOf(verbetes)) {
        qelPerform(verbetes, "addItem", qelMakeInt(m_entryId));
        qelPerformAction(verbetes, "Draw");
        m_shownTour = qelPerformAction(verbetes, "getList");
    } else {
        qelAddItem(m_shownTour, qelMakeInt(m_entryId));
    }
    qelPut(m_tours, m_currentTourName, m_currentTour);
    noteChanged(m_currentTourName);
    refreshButtons();
}

void VBCRDialog::excludeEntry()
{
    if (!m_currentTourName.isString() || isLockedTour(m_currentTourName) || !chosenTourSaved())
        return;
    qelValue verbetes = control("Verbetes");
    if (!qelControlOf(verbetes))
        return;
    int32_t i = qelIntValue(qelPerformAction(verbetes, "getSelection"));
    if (i < 0 || i >= qelCount(m_shownTour))
        return;
    // The row chosen goes, and its step alone: another row of the same entry stays, as does every
    // step of an entry this content lacks.
    int32_t entry = qelIntAt(m_shownTour, i);
    m_currentTour = tourWithoutShownStep(m_currentTour, i);
    qelValue shown = shownTourSteps(m_currentTour);
    if (!listHolds(shown, qelMakeInt(entry))) {
        qelPerform(verbetes, "deleteItem", qelMakeInt(i));
        qelPerformAction(verbetes, "Draw");
        m_shownTour = qelPerformAction(verbetes, "getList");
    } else {
        // The list's delete takes every row equal to the one chosen, so the list is given anew,
        // the row that followed the one taken out chosen in its place.
        m_shownTour = shown;
        qelPerform(verbetes, "setList", m_shownTour);
        int32_t count = qelCount(m_shownTour);
        qelPerform(verbetes, "setSelection", qelMakeInt(i < count ? i : count - 1));
        qelPerformAction(verbetes, "Draw");
    }
    qelPut(m_tours, m_currentTourName, m_currentTour);
    noteChanged(m_currentTourName);
    refreshButtons();
}

QEL_REGISTER_CLASS(VBCRDialog, velarimClasses(), 41);
