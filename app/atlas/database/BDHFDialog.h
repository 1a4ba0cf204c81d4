#pragma once

// The saved-search dialog of the database's home screen: it lists the user's saved searches of
// the open database, shows the description lines of the one selected (their figures as the
// criteria dialog shows them, BDMCDialog::shownContents), deletes searches, and answers what the
// user chose: {"Action": "Abrir" or "Modificar", "Pesquisa": the search},
// {"Action": "Nova Pesquisa"}, or nil when dismissed.
//
// Open data: "SelPhoto Image", "SelPesq Image", "SelContents Image" (the pictures of those
// controls) and "Selection" (the database name under which the searches are kept).
//
// The list shows what the file holds when the dialog opens; a search chosen ("Abrir",
// "Modificar", "Excluir") is the one of its row, even among several of one name, and one that the
// file no longer holds is told and the list read again. "Excluir"
// deletes only the search the list showed: one that the file holds otherwise now (another copy of
// the program saved another of its name since) is told, shown and kept.
// "Excluir" is enabled only while a search the user may delete is selected (names beginning
// "**" are kept); the Delete key deletes only when it is enabled. Deleting the last search
// leaves the dialog with nothing selected and "Abrir", "Modificar" and "Excluir" disabled.

#include "app/shell/ShellClass.h"
#include "framework/ui/MediaDialogObject.h"

class BDHFDialog : public qelMediaDialogObject {
    VELARIM_CLASS(BDHFDialog, qelMediaDialogObject)
public:
    // Enter opens the saved search chosen as "Abrir" does.
    std::vector<const char*> defaultButtonNames() const override { return { "Abrir" }; }
    void open(const qelValue& data) override;
    void handleControl(const qelValue& control) override;
    void mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
    void key(int32_t code, int32_t modifiers) override;
    qelValue result() override { return m_result; }

private:
    void handleAction(const qelValue& name);
    void selectFromList();
    void deleteSelected();
    // Whether the file still holds the search chosen (or cannot be read now): the list then shows
    // the file's searches, the chosen one selected by its place among those of its name (a file
    // may hold several of one name): the one that holds what it held (sameUserFileValue,
    // UserFiles.h) or, but with `asShown`, the one of its name at its place. When not (another copy
    // of the program deleted it, or with `asShown` saved another of its name), the user is told
    // and the list shows what the file holds, the file's search of that name selected when there
    // is one.
    bool chosenSearchSaved(bool asShown = false);
    // The state with no search to show.
    void showNoSearch();
    qelValue control(const char* name);
    void setEnabled(const char* name, bool enabled);
    void setHidden(const char* name, bool hidden);
    bool isEnabled(const char* name);

    qelValue m_result;
    int32_t m_rectLeft { 0 };
    int32_t m_rectTop { 0 };
    int32_t m_rectWidth { 0 };
    int32_t m_rectHeight { 0 };
    qelValue m_searches;
    qelValue m_selectedSearch;
    qelValue m_databaseName;
};
