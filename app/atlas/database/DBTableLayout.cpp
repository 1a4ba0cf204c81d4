#include "app/atlas/database/DBTableLayout.h"

#include "app/atlas/database/DBFormat.h"
#include "app/atlas/database/DBQuery.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"

#include <algorithm>

namespace {

// Black to the eye: red 1, green 0, blue 0 in the framework's colour values.
constexpr int32_t cellTextColor = 1;
constexpr int32_t noBackground = -1;
// The heading band before a heading image gives its height.
constexpr int32_t defaultHeadingHeight = 53;
// The cells begin this far inside the frame, below the heading band and from the left edge.
constexpr int32_t cellInset = 2;

bool isEmptyCellText(const qelValue& text)
{
    return text.isNil() || (text.isString() && qelCount(text) == 0);
}

// The text in the font, in the cells' ink on no background; the port's font and colours come back.
void drawText(const qelValue& text, const qelValue& font, int32_t x, int32_t y, int32_t w, int32_t h, int32_t alignment)
{
    qelValue previousFont = qelSetFont(font);
    int32_t previousColor = qelSetColor(cellTextColor);
    int32_t previousBack = qelSetBackColor(noBackground);
    qelDrawTextInRect(text, x, y, w, h, alignment, 0);
    qelSetBackColor(previousBack);
    qelSetColor(previousColor);
    qelSetFont(previousFont);
}

} // namespace

void DBTableLayout::setup(
    const qelValue& records, int32_t stateDatabase, int32_t linesPerRow, int32_t stripeColor, int32_t printMode)
{
    m_records = records;
    m_stateDatabase = stateDatabase;
    m_stripeColor = stripeColor;
    m_printMode = printMode;
    m_headingImage = qelNil;
    m_headingMark = qelNil;
    m_noteTable = qelNil;
    m_note = qelNil;
    m_columnField = 0;
    m_headingHeight = defaultHeadingHeight;
    m_cellFont = qelFontValue("Verdana", printMode ? 10 : 8, 0);
    m_headingFont = qelFontValue("Verdana", printMode ? 9 : 7, 0);
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t externalLeading = 0;
    qelFontMetrics(m_cellFont, &ascent, &descent, nullptr, nullptr, &externalLeading, nullptr);
    m_rowHeight = (ascent + descent + externalLeading) * linesPerRow;
    // A blank of the cell font on either side of a cell's text, in the device's own pixels: the
    // frame's two pixels are nothing on paper, and a right-aligned figure would run into the rule
    // and read as one word with the next column's text.
    int32_t blankHeight = 0;
    m_cellPadding = 0;
    qelMeasureString(" ", m_cellFont, &m_cellPadding, &blankHeight);
    m_recordsIsList = records.type() == QEL_LIST_TYPE ? 1 : 0;
}

void DBTableLayout::setHeading(int32_t field, const qelValue& order, const qelValue& headingText)
{
    if (field == m_columnField)
        return;
    m_columnField = field;
    int32_t last = m_stateDatabase ? DBQuery::stateFieldCount : DBQuery::countryFieldCount;
    if (field > last)
        return;
    m_headingImage = qelLoadResource(qelValue(m_stateDatabase ? "EHeading" : "PHeading") + field);
    m_headingMark = order.isString() && !(order == "None") ? qelLoadResource(order) : qelNil;
    m_headingText = headingText;
}

void DBTableLayout::setNote(const qelValue& noteTable, int32_t keyField)
{
    m_noteTable = noteTable;
    m_noteKeyField = keyField;
    if (noteTable.isNil())
        m_note = qelNil;
}

int32_t DBTableLayout::scaledWidth(int32_t n) const
{
    if (m_headingImage.isNil())
        return 0;
    return qelWidth(m_headingImage) * n / 75;
}

int32_t DBTableLayout::scaledHeight(int32_t n)
{
    if (m_headingImage.isNil())
        return m_headingHeight;
    m_headingHeight = qelHeight(m_headingImage) * n / 75;
    return m_headingHeight;
}

qelValue DBTableLayout::cellShownText(const qelValue& text, const qelValue& note)
{
    if (isEmptyCellText(text))
        return qelValue("n.d.");
    if (note.isNil())
        return text;
    if (text == "-")
        return note;
    return text + note;
}

int32_t DBTableLayout::textPadding(int32_t width) const
{
    // Why: a cell narrower than its two blanks keeps at least half its width for the text.
    return std::min(m_cellPadding, width / 4);
}

void DBTableLayout::drawCell(const qelValue& text, const qelValue& cell, int32_t alignment)
{
    drawShownText(cellShownText(text, m_note), cell, alignment);
}

void DBTableLayout::drawShownText(const qelValue& shown, const qelValue& cell, int32_t alignment)
{
    int32_t padding = textPadding(qelWidth(cell));
    drawText(shown, m_cellFont, qelLeft(cell) + padding, qelTop(cell), qelWidth(cell) - 2 * padding, qelHeight(cell),
        alignment);
}

DBCellText DBTableLayout::recordCellText(
    const qelValue& record, int32_t stateDatabase, int32_t field, const qelValue& note)
{
    DBCellText cell = dbCellText(record, stateDatabase, field);
    if (dbFieldFormatter(stateDatabase, field) != DBFormatter::None)
        cell.text = cellShownText(cell.text, note);
    return cell;
}

qelValue DBTableLayout::noteOf(const qelValue& record) const
{
    if (m_noteTable.isNil())
        return qelNil;
    qelValue key = m_noteKeyField < qelCount(record) ? qelGet(record, m_noteKeyField) : qelNil;
    return qelContainsKey(m_noteTable, key) ? qelGet(m_noteTable, key) : qelValue(" ");
}

DBCellText DBTableLayout::shownCell(int32_t row) const
{
    if (!m_recordsIsList || row < 0 || row >= qelCount(m_records))
        return {};
    qelValue record = qelGet(m_records, row);
    return recordCellText(record, m_stateDatabase, m_columnField, noteOf(record));
}

qelValue DBTableLayout::shownCellText(int32_t row) const
{
    return shownCell(row).text;
}

std::optional<double> DBTableLayout::shownFigure(int32_t row) const
{
    qelValue shown = shownCellText(row);
    if (!shown.isString() || !m_recordsIsList || row < 0 || row >= qelCount(m_records))
        return std::nullopt;
    qelValue note = noteOf(qelGet(m_records, row));
    if (note.isString() && qelCount(note) > 0) {
        // The note replaces a "-" (the table's zero) and follows any other text.
        if (shown == note)
            return 0.0;
        int32_t length = qelCount(shown) - qelCount(note);
        if (length >= 0 && qelMid(shown, length, qelCount(note)) == note)
            shown = qelLeft(shown, length);
    }
    return dbShownFigure(shown);
}

int32_t DBTableLayout::markTop(int32_t top, int32_t headingHeight) const
{
    // Its foot on the criterion's line, two pixels above the heading's end (the strip's border).
    int32_t markHeight = m_headingMark.isNil() ? 0 : qelHeight(m_headingMark);
    return top + std::max(0, headingHeight - markHeight - 2);
}

bool DBTableLayout::showsCellsIn(int32_t width) const
{
    int32_t whole = scaledWidth(75);
    if (width >= whole)
        return true;
    DBFormatter formatter = dbFieldFormatter(m_stateDatabase, m_columnField);
    if (formatter == DBFormatter::None)
        return false;
    // Why a quarter: a narrower sliver shows pieces of letters, not the beginnings of words.
    if (formatter == DBFormatter::PlainLeft)
        return width >= whole / 4;
    // A right-aligned text ends a blank short of the cell's right end (drawCell), which is the
    // cut column's clip less the blank.
    return whole - textPadding(whole - 2 * cellInset) <= width;
}

int32_t DBTableLayout::rowsInFrame(int32_t frameHeight) const
{
    // Why: a row height of 0 (a font without metrics) counts as one pixel.
    int32_t step = m_rowHeight > 0 ? m_rowHeight : 1;
    return std::max(1, (frameHeight - m_headingHeight - cellInset) / step);
}

void DBTableLayout::drawColumn()
{
    if (m_frame.isNil())
        return;
    int32_t left = qelLeft(m_frame);
    int32_t top = qelTop(m_frame);
    int32_t width = qelWidth(m_frame);
    int32_t height = qelHeight(m_frame);
    int32_t bottom = top + height;
    // The width the cells are laid out in: the column's whole width when the frame cuts it.
    int32_t cellsWidth = std::max(width, m_wholeWidth);
    bool cut = cellsWidth > width;
    int32_t count = m_recordsIsList ? qelCount(m_records) : 0;
    int32_t row = m_firstRow < 0 ? 0 : m_firstRow;
    int32_t cellTop = top + m_headingHeight + cellInset;
    // Why: a row height of 0 (a font without metrics) would never reach the frame's bottom.
    int32_t step = m_rowHeight > 0 ? m_rowHeight : 1;
    // Why: paper is not clipped; a row cut by the frame's bottom would run into the footer, and
    // the next page of rows prints it again.
    if (m_printMode)
        count = std::min(count, row + rowsInFrame(height));
    while (cellTop < bottom && row < count) {
        // A cut column's cells run to the frame's edge.
        if (!m_printMode)
            qelClipRect(left + cellInset, cellTop, width - (cut ? 1 : 2) * cellInset, std::min(m_rowHeight, bottom - cellTop));
        qelValue cell = qelRectValue(left + cellInset, cellTop, cellsWidth - 2 * cellInset, m_rowHeight);
        if (row % 2 == 1)
            qelRectangle(left + cellInset, cellTop, width - (cut ? 1 : 2) * cellInset, m_rowHeight, m_stripeColor);
        if (!m_noteTable.isNil())
            m_note = noteOf(qelGet(m_records, row));
        DBCellText shown = shownCell(row);
        if (!shown.text.isNil())
            drawShownText(shown.text, cell, shown.alignment);
        ++row;
        cellTop += step;
        if (!m_printMode)
            qelResetClip();
    }
    if (!m_printMode) {
        qelClipRect(left, top, width, height);
        if (!m_headingImage.isNil())
            qelShowImageAt(m_headingImage, left, top, 0, 0, 0, 0);
        int32_t imageHeight = m_headingImage.isNil() ? m_headingHeight : qelHeight(m_headingImage);
        // The sort mark at the right end of the criterion's strip, under the field's name: at
        // the top it would lie over a name that fills its line ("Temperatura" of two lines).
        int32_t markWidth = m_headingMark.isNil() ? 0 : qelWidth(m_headingMark);
        if (m_headingText.isString() && qelCount(m_headingText) > 0) {
            int32_t w = 0;
            int32_t h = 0;
            qelMeasureString("|", m_headingFont, &w, &h);
            // The criterion starts where the cells' text below it starts, a blank clear of the
            // column's rule, as on paper, and ends short of the mark.
            int32_t inset = cellInset + textPadding(width - 2 * cellInset);
            int32_t room = std::min(width - 2 * inset, cellsWidth - markWidth - inset - cellInset);
            drawText(m_headingText, m_headingFont, left + inset, top + imageHeight - h - 2, room, h, dbAlignLeft);
        }
        if (!m_headingMark.isNil())
            qelShowImageAt(m_headingMark, left + cellsWidth - markWidth - 1, markTop(top, imageHeight), 0, 0, 0, 0);
    }
    // The separator in the cells' ink, whatever colour the port was left with.
    int32_t previousColor = qelSetColor(cellTextColor);
    qelDrawLine(left + width - 1, top, left + width - 1, bottom);
    qelSetColor(previousColor);
    if (!m_printMode)
        qelResetClip();
}
