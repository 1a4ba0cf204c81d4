/*
 * A list box that draws each row as tab-separated columns placed at the "TabList" stops. A column
 * starting with "->" is indented. Columns after the first, or an indented one, may switch to a
 * secondary font. rebuild reads the properties drawItem uses, and shownText gives the plain text
 * of a row.
 */
#include "app/shell/TabbedListBox.h"

#include "app/shell/ShellClass.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"

TabbedListBox::TabbedListBox(const qelValue& data)
    : ListBox(data)
{
}

TabbedListBox::~TabbedListBox() = default;

void TabbedListBox::rebuild()
{
    ListBox::rebuild();
    // Read after the base rebuild. "Invade" defaults to off and "Ident" to 30 pixels. A row drawn
    // before rebuild uses the members' initial values.
    m_invade = getBool("Invade", 0);
    m_indent = getInt("Ident", 30);
    m_secondaryFont = getProperty("2aryFont");
    m_selectionImage = imageProperty("SelectionImage");
}

namespace {

bool startsWithArrow(const qelValue& text)
{
    // Needs a string of at least two characters, so a lone "-" is no marker.
    return text.isString() && qelCount(text) >= 2 && qelCharAt(text, 0) == '-' && qelCharAt(text, 1) == '>';
}

} // namespace

void TabbedListBox::drawItem(
    const qelValue& items, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t highlighted)
{
    // The clip extends one pixel left and two below the row, so the highlight covers the row's
    // edges.
    qelClipRect(x - 1, y, w + 1, h + 2);
    if (highlighted) {
        // A selection image replaces the coloured rectangle, and then the text colour is left
        // unchanged.
        if (m_selectionImage.isNil()) {
            qelSetBackColor(selectionColor);
            qelRectangle(x - 1, y, w + 1, h + 4, selectionColor);
            qelSetColor(selectionTextColor);
        } else {
            qelShowImageAt(m_selectionImage, x, y, w, h + 2, 0, 0);
        }
    }
    qelValue item = qelGet(items, index);
    qelValue text = qelValueToString(item.type() == QEL_LIST_TYPE ? qelGet(item, 0) : item);
    qelValue columns = qelTokenize(text, "\t");
    qelValue tabs = getProperty("TabList");
    int32_t columnCount = qelCount(columns);
    // Only columns with a tab stop are drawn; a box without "TabList" shows no text.
    int32_t tabCount = tabs.type() == QEL_LIST_TYPE ? qelCount(tabs) : 0;

    qelValue savedFont;
    bool fontSwitched = false;
    for (int32_t i = 0; i < columnCount && i < tabCount; ++i) {
        int32_t left = qelIntValue(qelGet(tabs, i));
        // A column's width runs to the next stop; the last stop's column gets the full row width
        // w. With stops {0, 120, 200}: widths 120, 80 and w.
        int32_t columnWidth = i + 1 < tabCount ? qelIntValue(qelGet(tabs, i + 1)) - left : w;
        if (m_invade && i == columnCount - 1)
            columnWidth = w;
        qelValue column = qelGet(columns, i);
        bool indented = startsWithArrow(column);
        if (indented) {
            // The marked column moves right by m_indent and narrows by as much. Stop 120 with
            // width 80 becomes left 150, width 50.
            column = qelRight(column, -2);
            left += m_indent;
            columnWidth -= m_indent;
        }
        // Each column gets its own clip, so long text is cut at its column's edge.
        qelResetClip();
        qelClipRect(left, y, columnWidth, h + 2);
        // The secondary font, once switched to, stays for the rest of the row.
        if (!fontSwitched && !m_secondaryFont.isNil() && (i > 0 || indented)) {
            savedFont = qelSetFont(m_secondaryFont);
            fontSwitched = true;
        }
        // The text sits two pixels inside each side of its column.
        qelDrawTextInRect(column, left + 2, y, columnWidth - 4, 0, 0, 1);
    }
    // Puts back the font in use before the switch, so the next row starts in the box's own font.
    if (fontSwitched)
        qelSetFont(savedFont);
    // Resets colours a highlighted row may have changed.
    qelSetColor(textColor);
    qelSetBackColor(backColor);
    qelResetClip();
}

// A row reads as its first column with text, without the indent marker.
qelValue TabbedListBox::shownText(int32_t index)
{
    // Reads the box's own list. A row whose columns are all empty gives nil; "\t->Rio" gives
    // "Rio".
    qelValue item = qelGet(list, index);
    qelValue columns = qelTokenize(qelValueToString(item.type() == QEL_LIST_TYPE ? qelGet(item, 0) : item), "\t");
    for (int32_t i = 0, n = qelCount(columns); i < n; ++i) {
        qelValue column = qelGet(columns, i);
        if (qelCount(column) >= 2 && qelCharAt(column, 0) == '-' && qelCharAt(column, 1) == '>')
            column = qelMid(column, 2, qelCount(column) - 2);
        if (qelCount(column) > 0)
            return column;
    }
    return qelNil;
}

QEL_REGISTER_CLASS(TabbedListBox, velarimClasses(), 54);
