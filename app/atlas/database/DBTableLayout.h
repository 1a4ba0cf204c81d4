#pragma once

// The result table of the database drawn one column at a time: the fonts, the geometry, the
// heading image (whose size scales the columns), the sort mark and the notes with which the
// result form and its printout draw the records. Each cell is written by the field's formatter
// (DBFormat.h); odd rows of the record list are striped.

#include "app/atlas/database/DBFormat.h"
#include "framework/runtime/Value.h"

#include <cstdint>
#include <optional>

class DBTableLayout {
public:
    DBTableLayout() = default;
    // The values are released in the reverse order of their declaration.
    virtual ~DBTableLayout() = default;
    DBTableLayout(const DBTableLayout&) = delete;
    DBTableLayout& operator=(const DBTableLayout&) = delete;

    // A new result: the records, which formatter table, the lines per row, the stripe colour and
    // whether the table goes to the printer (larger fonts, no clipping, no headings).
    void setup(const qelValue& records, int32_t stateDatabase, int32_t linesPerRow, int32_t stripeColor,
        int32_t printMode);
    // The column's field; its heading image ("EHeading"/"PHeading" + field), the sort mark named
    // by the order text (none for "None") and the heading text. The current field changes nothing.
    void setHeading(int32_t field, const qelValue& order, const qelValue& headingText);
    void setFirstRow(int32_t row) { m_firstRow = row; }
    // The column's frame; a column the screen cuts at its right gets the width it has whole,
    // so its cells are laid out as they would be whole and only their right ends are cut (a
    // right-aligned figure cut on its left would read as another figure).
    void setRect(const qelValue& frame, int32_t wholeWidth = 0)
    {
        m_frame = frame;
        m_wholeWidth = wholeWidth;
    }
    const qelValue& rect() const { return m_frame; }
    // A table from the value of the record's keyField to a note appended to the cells; nil for
    // none.
    void setNote(const qelValue& noteTable, int32_t keyField);
    qelValue headingImage() const { return m_headingImage; }
    // The heading image's width or height times n / 75 (integer division); the height is kept
    // as the heading band's height.
    int32_t scaledWidth(int32_t n) const;
    int32_t scaledHeight(int32_t n);

    virtual void drawColumn();
    // One cell: an empty text reads "n.d."; a note replaces a "-" and is appended to any other.
    // The text keeps a blank of the cell font from either edge of the cell.
    void drawCell(const qelValue& text, const qelValue& cell, int32_t alignment);

    // Whether a frame that wide shows the column's cells (the screen cuts the last column at its
    // right): a column of texts shows their beginnings while a quarter of it is left; a column of
    // figures, right-aligned, only when the cut leaves the figures whole (a figure cut on either
    // side reads as another one, and one cut away entirely leaves a heading over empty cells).
    bool showsCellsIn(int32_t width) const;

    // The whole rows a frame of that height holds under the heading band, at least one. A
    // printed column draws no more (the next page of rows begins with the next one); the screen
    // shows a part of the row after them, cut at the frame.
    int32_t rowsInFrame(int32_t frameHeight) const;

    int32_t rowHeight() const { return m_rowHeight; }
    int32_t headingHeight() const { return m_headingHeight; }
    int32_t firstRow() const { return m_firstRow; }
    int32_t columnField() const { return m_columnField; }
    const qelValue& headingText() const { return m_headingText; }
    const qelValue& headingMark() const { return m_headingMark; }

    // The top of the sort mark in a heading of that height drawn from top: at the right end of
    // the criterion's strip, the heading's last line.
    int32_t markTop(int32_t top, int32_t headingHeight) const;

    // The blank between a text and each edge of a cell (or criterion strip) that wide.
    int32_t textPadding(int32_t width) const;
    // The text a cell shows once the note is applied (drawCell's rule).
    static qelValue cellShownText(const qelValue& text, const qelValue& note);
    // The text and alignment of the record's cell in the field's column with that note (nil for
    // none): the field's formatter (dbCellText), then the note's rule. The text is nil for a field
    // whose formatter draws nothing. The criteria compare figures through it (DBQuery).
    static DBCellText recordCellText(const qelValue& record, int32_t stateDatabase, int32_t field, const qelValue& note);
    // The text this column draws in that row of its records (counted from 0, whatever row is
    // shown first), its note included; nil for a row past the records or a field drawn empty.
    qelValue shownCellText(int32_t row) const;
    // The figure that row's cell shows, read back from the text drawn (without its note):
    // dbShownFigure (DBFormat.h). A reader of the table, a test or the explorer, checks the rows a
    // criterion finds by it.
    std::optional<double> shownFigure(int32_t row) const;

private:
    // The note appended to the record's cells: the note table's for the record's key, a blank
    // for a record it lacks; nil without a note table.
    qelValue noteOf(const qelValue& record) const;
    DBCellText shownCell(int32_t row) const;
    void drawShownText(const qelValue& shown, const qelValue& cell, int32_t alignment);

    int32_t m_rowHeight { 0 };
    int32_t m_headingHeight { 0 };
    int32_t m_firstRow { 0 };
    int32_t m_noteKeyField { 0 };
    int32_t m_columnField { 0 };
    int32_t m_wholeWidth { 0 };
    // The blank between a cell's text and its column's edges.
    int32_t m_cellPadding { 0 };
    qelValue m_cellFont;
    qelValue m_headingFont;
    qelValue m_records;
    qelValue m_headingImage;
    qelValue m_headingMark;
    qelValue m_noteTable;
    qelValue m_note;
    qelValue m_headingText;
    qelValue m_frame;
    int32_t m_recordsIsList { 0 };
    int32_t m_printMode { 0 };
    int32_t m_stateDatabase { 0 };
    int32_t m_stripeColor { 0 };
};
