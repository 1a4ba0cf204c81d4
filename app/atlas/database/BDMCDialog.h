#pragma once

// The criteria dialog of the country and state database: the user picks the fields the result
// table shows (double click in "FieldsListBox"), the sorted field (the sort cell of a row cycles
// "" -> "Ascen" -> "Desc" -> ""), a criterion per field (a number typed in "Valor" over the
// cell as the result table writes figures, ">= 1,5" with the decimal comma, "> 1.034" with the
// thousands point, "< -3" below zero; a text that is no criterion is refused with a message and
// stays in the editor, selected; or values chosen in the multi-selection list
// "StringCriteria2": a click toggles a value and takes the choice at once, closing the list;
// the keys move over the values, a name typed shows the value it begins as the word search
// folds it (the letters typed so far, until a pause: AbstractListBox.h), Space toggles one and
// Enter takes them) and whether a field is a column or only filters. The dialog is the query
// itself (DBFileStruct): every edit reaches the query at once, and after each committed
// criterion the query is run so that a search that finds nothing is told at once.
//
// Opened with a search table: a new one ("Name", "Tipo", and "BR Cond" for a region or bloc),
// or a saved or current one ("Criteria Table", "Criteria List", "Ordered Field", "Order", and
// "Pesquisa": the saved search of the list it was made from, which the result keeps), which
// is re-applied row by row; "Abrir" true runs it without showing the editor. A saved one without
// those keys (a file's search holds at least "Name" and "Contents") starts with the name row, as a
// new one does, under the caption of a saved one, and "Abrir" shows it in the editor: it has no
// definition to run. A search that finds
// nothing, run so or by the button "Abrir", is told, and the dialog stays open with it to be
// changed. The answer is the result table (the search and its "DataRecs") or nil when cancelled
// or when only the name row is there.
//
// Criterion rows are lists [field name, sort text, criterion text, shown flag]; row 0 is always
// the name field ("País" or "Estado"). Field descriptors (the resource's "Países" and "Estados")
// are [two-character prefix + name, kind (0 text, 1 number, 2 none), field number, row height];
// a descriptor of one element is a heading line.

#include "app/atlas/database/DBFileStruct.h"
#include "framework/ui/InPlaceEditing.h"

class BDMCDialog : public DBFileStruct, public qelInPlaceEditing {
    VELARIM_CLASS(BDMCDialog, DBFileStruct)
public:
    // Enter opens the search as "Abrir" does (a cell being edited keeps Enter for itself).
    std::vector<const char*> defaultButtonNames() const override { return { "Abrir" }; }
    void draw() override;
    void open(const qelValue& data) override;
    void handleControl(const qelValue& control) override;
    void mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
    void key(int32_t code, int32_t modifiers) override;
    qelValue result() override { return getValue(); }
    int32_t helpContext() override { return 32; }
    // "Valor" or "StringCriteria2" while one is open over a criterion cell (qelInPlaceEditing).
    qelValue currentEditor() override;
    void endEdit(bool keep) override;
    qelValue keysAfterEdit(int32_t key) override;

    // The result table, or nil.
    qelValue getValue();

    // A number criterion as typed: the operator, the number, the text the row shows (the
    // operator as typed, "= " when there is none, and the figure as the table writes it) and the
    // text a saved search stores (the same with the figure's digits in one run, the decimals after
    // the comma: ">= 1000000", "< -1234,5", as the original's files hold criteria). The
    // operator is the run of "<", ">" and "=" the text begins with ("=" when there is none), one
    // of "<", "<=", "=", ">=" and ">"; the figure after it is read as the table writes figures
    // (readDBFigure, DBFormat.h: "< -3", ">= -0,5", "> 1.034"). Blanks alone remove the
    // criterion (operator " "). Any other text is not readable ("27.2" among them): it is
    // refused, never read as another criterion.
    struct NumberCriterion {
        qelValue op;
        double number { 0 };
        qelValue shown;
        bool readable { true };
        qelValue stored;
    };
    static NumberCriterion readNumberCriterion(const qelValue& text);
    // A saved search's description lines ("Contents", as "Salvar" writes them: each row's field,
    // then "->" and each of its criterion's parts) as the reader is shown them: a number
    // criterion's line (its operator right after "->"; no value of a text field begins with one)
    // shows the criterion as its row does, the figure grouped ("->>= 16.777.217" for the stored
    // "->>= 16777217"); the other lines, and a criterion that does not read, as they are. A copy:
    // the search keeps its lines.
    static qelValue shownContents(const qelValue& contents);

    const qelValue& criteriaList() const { return m_criteriaList; }
    int32_t orderedField() const { return m_orderedField; }
    const qelValue& order() const { return m_order; }

private:
    void handleAction(const qelValue& control, const qelValue& name);
    void newCriteria(const qelValue& data, bool openQuery);
    // The field of the search's first row, its key column: the country's or the state's name.
    qelValue nameRowField() const;
    void refreshCriteriaList();
    int32_t findFieldByName(const qelValue& name) const;
    // The field a region or bloc search filters by; 0 for the other searches.
    int32_t regionField() const;
    // The region or bloc filters the search through its field, hidden unless a row shows it.
    void applyRegionCondition();
    void pickField();
    void editRow();
    void cycleSort(const qelValue& row, int32_t field);
    void openEditor(const qelValue& row, const qelValue& descriptor);
    // Takes the number typed in "Valor" into its row and the query; false when the text is no
    // criterion (the reader is told, and the editor stays open with the text selected).
    bool commitNumber();
    void refuseNumber(const qelValue& editor, const qelValue& text);
    void chooseValues();
    void commitValues();
    void closeEditor(const char* name);
    // Closes the open editor without taking its value; false when none is open.
    bool dropOpenEditor();
    // Runs the query; a search that finds nothing is told (once a press or key). True when it
    // finds records.
    bool checkQuery();
    // Sets the query's sort to the one the result table will mark: the sorted row's, or the
    // name's ascending.
    void applyShownSort();
    // Saves the search under the name typed, without its outer blanks and the leading "**" of the
    // program's own searches (MarkedText.h); a name with nothing else is refused. A name that is
    // the opened saved search's once both are so trimmed is that search's name as it is saved:
    // the search saved replaces the one it came from.
    void saveSearch();
    // The rows as a saved search stores them: a copy, each number criterion that reads in its
    // stored form (NumberCriterion::stored).
    qelValue storedCriteriaList() const;
    qelValue descriptorOfRow(const qelValue& row) const;
    // The result's columns: the fields of the rows shown, in the rows' order (so the shown rows
    // of the criteria list give the columns their criteria), and the text lines a row of the
    // table needs for them.
    struct ShownColumns {
        qelValue fields;
        int32_t rowHeight;
    };
    ShownColumns shownColumns() const;
    // Leaves out the rows past the name row whose field the field list lacks, keeping the sort
    // on its row (or giving it back to the name row when its row goes); a name row naming such a
    // field names the name's field again.
    void dropUnknownRows();
    qelValue control(const char* name);

    qelValue m_fieldList;
    qelValue m_criteriaTable;
    qelValue m_criteriaList;
    qelValue m_currentField;
    qelValue m_result;
    int32_t m_valueEditorOpen { 0 };
    int32_t m_choiceListOpen { 0 };
    // Whether the press or key being handled told that the search finds nothing.
    bool m_nothingFoundTold { false };
    qelValue m_valueChoices;
    int32_t m_listBottom { 0 };
    qelValue m_searchKind;
    qelValue m_regionCondition;
    qelValue m_searchName;
    // The name of the saved search opened, as its file holds it; nil for a new search and for the
    // program's own searches ("**").
    qelValue m_savedName;
    // The saved search this one was made from, the very table of the saved searches' list ("Pesquisa"
    // of the search opened), or the one it was last saved as: what "Salvar" under its name replaces
    // when the file holds several of the name. Nil for a new search not saved yet.
    qelValue m_savedSearch;
    int32_t m_orderedField { 0 };
    qelValue m_order;
    int32_t m_editRow { 0 };
    // Where the value list lay when a click on a value closed it, until the next press.
    qelValue m_listClosedByClick;
};
