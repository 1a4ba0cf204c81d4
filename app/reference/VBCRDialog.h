#pragma once

// The tour editor. It lists the user's tours ("Roteiros") and the entries of the selected one
// ("Verbetes", by their names: those this content has; a step of an entry it lacks stays in the
// tour, out of view), makes new tours ("Incluir Roteiro", named through "NomeRoteiroDlg"),
// deletes them ("Excluir Roteiro"), adds the entry it was opened for ("Incluir Verbete", once)
// and removes entries ("Excluir Verbete"). "Ok" saves every change to RotPesq.DTT as it stands
// then: a tour changed here is merged step by step with another copy's changes to it, and a tour
// removed here that another copy changed since this editor read it stays, the user told.
// "Cancelar", "Fechar" and Escape drop them; the program's end while the editor is open (the
// user's quit, the system's request) saves them at the end, as OK would (WaitingChanges.h). Its
// result is always nil.
//
// Opened from an entry ({"VerbID", "VerbTit"}) it offers that entry; opened from the word search
// ({"NewRoteiro": ids}) it starts with those ids as a new tour under the first free name of
// "Meu Roteiro", "Meu Roteiro 1", "Meu Roteiro 2", ... already selected; should another copy of
// the program save a tour of that name first, OK saves this one under the next free name of the
// series. A name typed for a new tour that another copy saved first is saved with a number too
// ("Viagem 1"), and the user told. One object serves every run; the offered entry is only
// offered in the run that was given it. Locked tours ("**" names) cannot be changed or deleted.
// A new tour's name is refused while it is empty, the reserved "ListaDeRoteiros", the name of
// another tour or a key the file keeps that no name lists; a leading "**" typed by the user is
// dropped. A tour chosen (selected, deleted, given or stripped of an entry) that the file no
// longer holds is told and the lists read again.

#include "app/reference/TourFile.h"
#include "app/shell/ShellClass.h"
#include "framework/ui/MediaDialogObject.h"

class VBCRDialog : public qelMediaDialogObject {
    VELARIM_CLASS(VBCRDialog, qelMediaDialogObject)
public:
    void open(const qelValue& data) override;
    void close() override;
    // A click on a row chooses it and Enter adds nothing to that: Enter answers "Ok".
    bool focusTakesEnter() override { return false; }
    void handleControl(const qelValue& control) override;
    qelValue result() override { return qelNil; }

    qelValue m_tours;
    // The names of the tours this editor made, changed or removed: what OK saves.
    qelValue m_changedTours;
    // The tours this editor made, each name to the series it was named in (saveTourChanges).
    qelValue m_madeTours;
    // The names of the tours it made under the name it offered (a search's results saved): the
    // program's choice, where a name the reader typed is the reader's, even the same one.
    qelValue m_offeredTours;
    // The tours as this editor read them (tourBase), which OK takes its changes against: a tour
    // changed here is merged step by step into the file's, one removed here goes only as read.
    qelValue m_baseTours;
    // The same list object as m_tours["ListaDeRoteiros"].
    qelValue m_tourNames;
    qelValue m_currentTourName;
    // The current tour as the file keeps it, and its steps as "Verbetes" lists them: those of the
    // entries this content has (shownTourSteps).
    qelValue m_currentTour;
    qelValue m_shownTour;
    int32_t m_entryId = 0;
    qelValue m_entryTitle;
    // Whether this run was given an entry to offer.
    int32_t m_entryOffered = 0;

protected:
    // Asks for a new tour's name, telling why the last one was refused; nil when the user gave up.
    virtual qelValue askTourName(const qelValue& notice);

private:
    qelValue control(const char* name);
    void setDisabled(const char* name, bool disabled, bool draw = true);
    void refreshButtons(bool draw = true);
    // Whether the tour shown holds the entry this run offers.
    bool holdsOfferedEntry();
    void loadCurrentTour();
    int32_t selectedTourRow();
    void showTours(int32_t row);
    void showEntries(const qelValue& ids);
    void selectTour();
    // The current tour's entries and buttons shown.
    void showCurrentTour();
    // The state with no tour: nothing selected, nothing to edit.
    void showNoTour();
    // Whether the current tour may be acted on: one this editor made or changed, or one the file
    // still holds (or cannot be read now). A tour the file no longer holds (another copy of the
    // program removed it) is told, and the lists show the file's tours again, with this editor's
    // changes over them, the first selected.
    bool chosenTourSaved();
    // What OK saves: this editor's changes (TourFile.h).
    TourChanges changes();
    // Counts the tour of that name among those OK saves.
    void noteChanged(const qelValue& name);
    void saveTours();
    void newTour();
    void deleteTour();
    void includeEntry();
    void excludeEntry();
};
