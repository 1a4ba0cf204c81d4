#pragma once

// The result table of a database search: a fixed key column on the left (the search's first
// field), up to eight data columns to its right, one row per record, each column as wide as its
// heading picture and the last one cut at x 625, the vertical scroller's left side (cut at its
// right: its cells keep the places they have whole, so no figure loses its first digits); at its
// last position the horizontal scroller shows the last fields whole. It moves through the
// fields, the vertical one through the records (the arrow keys, Page Up/Down, Home and End do
// the same; with Shift, Home, End and the page keys move sideways). "Info" and "Fontes" show the
// notes or sources panel of the database, one at a time (opening one puts the other away);
// "Imprimir" prints the whole table in bands of columns (the key column opening each band) and
// pages of rows, "Modificar" reopens the search in the criteria dialog.
//
// Open data: the table the criteria dialog answers ("DataRecs", "FieldsUsed", "Criteria List",
// "DBase2Use", "RowHeight", "Ordered Field", "Order", "Tipo", "Name", "BR Cond"). The history
// keeps the search without its records (with "History Text" put in, and the row and field the
// table was scrolled to as "Top Row" and "First Column"): going back runs the search again on the
// database, which does not change, and shows the same result scrolled as it was, while the
// records are held once, by the screen that shows them. Data that holds neither records nor a
// search ("Criteria Table") steps back in the history.
//
// A column's heading criterion and sort mark belong to its field: the shown rows of "Criteria
// List" (shown flag 1) are the columns in order, whatever hidden rows lie between them; the
// criteria dialog made "FieldsUsed" from the same rows (SearchColumns.h).

#include "app/atlas/database/DBTableLayout.h"
#include "app/shell/BarraMenuForm.h"

#include <array>
#include <vector>

class BDadosForm : public BarraMenuForm {
    VELARIM_CLASS(BDadosForm, BarraMenuForm)
public:
    static constexpr int32_t columnSlots = 8;

    void draw() override;
    void handleControl(const qelValue& control) override;
    void open(const qelValue& data) override;
    // Builds the table from the data.
    virtual void refill(const qelValue& data);
    // The navigation to this form while it is current (a search changed with "Modificar"):
    // the table is built anew from the new data.
    void reenter(const qelValue& data) override { refill(data); }
    // The search shown, without its records, and where the table is scrolled to; a result made
    // without a search to run again is kept whole.
    qelValue historyText() override;
    void key(int32_t code, int32_t modifiers) override;
    // The wheel over the table scrolls its rows as the Up and Down keys do (with Shift, its
    // columns as Left and Right do).
    int32_t wheelRows(int32_t x, int32_t y, int32_t rows, int32_t modifiers) override;
    int32_t helpContext() override { return -1; }
    // Prints the whole result (every record, every field of the search).
    virtual void print();

    void layoutColumns(int32_t topRow);
    void setupScrollers();
    void scrollHorizontal();
    void scrollVertical();

    int32_t columnField(int32_t slot) const { return m_columnField[slot]; }
    const DBTableLayout& columnLayout(int32_t slot) const { return m_columnLayouts[slot]; }
    const DBTableLayout& headerLayout() const { return m_headerLayout; }
    // The result's records, in the order the rows show them.
    const qelValue& records() const { return m_records; }
    int32_t topRow() const { return m_topRow; }
    int32_t firstColumn() const { return m_firstColumn; }
    int32_t rowsPerPage() const { return m_rowsPerPage; }
    const qelValue& title() const { return m_title; }
    // The title as the label "PesqName" shows it: on one line of its text region, a name too
    // long for it cut and ended with "...".
    qelValue shownTitle(const qelValue& label) const;
    int32_t panelOpen() const { return m_panelOpen; }

    // The criterion text of the column at that position of "FieldsUsed" (nil for none), and
    // whether the result is sorted by it.
    qelValue columnCriterion(int32_t position) const;
    bool isSortedColumn(int32_t position) const;

    // "Página " + page + band letter + " de " + pages: the letter is a blank on the first band,
    // then "a" .. "z", "aa" .. for the following ones.
    static qelValue pageLabel(int32_t page, int32_t band, int32_t pages);
    // The pages of rows a printout of that many records takes: as many as the rows fill, at
    // least one (an exact fill adds no empty page).
    static int32_t rowPageCount(int32_t records, int32_t rowsPerPage);
    // The columns of each printed band, by their positions in the search's fields, from their
    // printed widths (the key column's first) and the page's width; columns are one pixel apart.
    // The key column opens every band, so each band's rows say whose figures they are. A column
    // wider than what the band leaves is printed alone after it (cut to the page); a key column
    // that leaves no room beside it opens only the first band.
    static std::vector<std::vector<int32_t>> printBands(const std::vector<int32_t>& widths, int32_t pageWidth);
    // The title shown: the search's name; for a region or bloc search, the region or bloc
    // ("U.E." for "União Européia") + " - " + the name.
    static qelValue resultTitle(const qelValue& kind, const qelValue& condition, const qelValue& name);

private:
    // The result to show for the data: the data itself when it holds its records; for a search
    // without them (a history entry), the search run again by the criteria dialog, as a saved
    // search is opened; nil when there is none.
    static qelValue searchResult(const qelValue& data);
    // Builds the table from a result and draws it, scrolled as `place` says ("Top Row" and
    // "First Column", when it holds them).
    void show(const qelValue& result, const qelValue& place);
    void scrollTo(const qelValue& place);
    void openPanel(const char* countriesPanel, const char* statesPanel);
    void closePanel(const qelValue& button);
    // The database's notes or sources panel on the screen besides that one, or nil.
    qelValue otherShownPanel(const qelValue& panel);
    // The panels shown and their close button, over the table.
    void drawPanels();
    static bool isShown(const qelValue& control);
    void setHidden(const qelValue& control, bool hidden);
    qelValue scroller(const char* name);
    qelValue notesTable();
    void placeHeading(DBTableLayout& layout, int32_t position, const qelValue& notes);
    void printPages();
    void printHeading(const qelValue& heading, const qelValue& orderImage, int32_t x, int32_t y, const qelValue& criterion);
    // The row of "Criteria List" that gives the column at that position its criterion and sort
    // mark, and its position there (nil, -1 for a column the rows do not reach).
    qelValue criterionRow(int32_t position) const;
    int32_t criterionRowAt(int32_t position) const;

    qelValue m_records;
    qelValue m_order;
    DBTableLayout m_headerLayout;
    std::array<DBTableLayout, columnSlots> m_columnLayouts;
    std::array<int32_t, columnSlots> m_columnField {};
    std::array<int32_t, columnSlots> m_columnSlot {};
    int32_t m_topRow { 0 };
    int32_t m_firstColumn { 1 };
    int32_t m_rowsPerPage { 7 };
    int32_t m_rowHeight { 3 };
    int32_t m_keyField { 0 };
    int32_t m_orderedPosition { 0 };
    int32_t m_fieldCount { 0 };
    int32_t m_databaseKind { 0 };
    qelValue m_fields;
    qelValue m_criteriaList;
    // The positions in m_criteriaList of the rows behind the columns (searchColumnRows).
    std::vector<int32_t> m_columnRows;
    qelValue m_openPanel;
    int32_t m_panelOpen { 0 };
    qelValue m_data;
    qelValue m_title;
    qelValue m_kind;
};
