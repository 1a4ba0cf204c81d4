/*
 * Draws the concrete list control on top of the state AbstractListBox keeps. draw rebuilds on
 * first use, and shows the saved screen when the box is disabled. Otherwise it paints the
 * background, the optional border and the rows that fit (each through drawItem), the focus outline
 * and the scroll bar. It then restores the port's colour, font and back colour. drawItem paints
 * one row, highlighting it when asked and recording the filled area in selectedRect. drawRowText
 * fits the text to the row's width before drawing it.
 */
#include "framework/ui/ListBox.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/ui/ListScrolling.h"

ListBox::ListBox(const qelValue& data)
    : AbstractListBox(data)
{
}

ListBox::~ListBox() = default;

void ListBox::rebuild()
{
    AbstractListBox::rebuild();
    notSelectable = getBool("NotSelectable", 0);
}

void ListBox::draw()
{
    if (!initialized)
        rebuild();
    if (!isEnabled()) {
        // The first enabled draw saves the screen under the box; a disabled box shows that image,
        // or draws nothing if it was never drawn enabled.
        if (!savedBoxBackground.isNil())
            qelShowImageAt(savedBoxBackground, left, top, 0, 0, 0, 0);
        return;
    }
    if (savedBoxBackground.isNil())
        savedBoxBackground = qelGrabWindowImage(left, top, width, height);
    // Without a background image of its own, the box shows the saved screen, so the rows appear
    // over what was under it.
    if (backgroundImage.isNil())
        backgroundImage = savedBoxBackground;
    qelShowImageAt(backgroundImage, left, top, 0, 0, 0, 0);
    if (list.isNil())
        return;

    int32_t count = itemCount();
    int32_t visible = visibleRows();
    int32_t x0 = left;
    int32_t y = top + getInt("TextTopMargin", 0);
    int32_t gap = getInt("SelectionGap", 0);
    // The scroll bar takes its width only when more items exist than fit: 30 items with 10 visible
    // leave width - gap - scrollBarWidth for the text.
    int32_t barWidth = count > visible ? scrollBarWidth : 0;
    int32_t columnWidth = width - gap - barWidth;
    int32_t previousBack = qelSetBackColor(backColor);
    qelValue previousFont = qelSetFont(font);
    int32_t previousColor = qelSetColor(textColor);

    if (drawBorder && !borderRect.isNil()) {
        qelRectangle(left - 1, top - 1, width + 1, height + 1, borderFillColor);
        qelFrameRegion(borderRect, borderColor);
        // The shadow, one pixel right of and below the border, in the text colour.
        qelRegionObject* box = qelRegionOf(borderRect);
        qelDrawLine(box->right + 1, box->top, box->right + 1, box->bottom + 1);
        qelDrawLine(box->left, box->bottom + 1, box->right + 1, box->bottom + 1);
    }

    qelClipRect(x0, y, columnWidth + 1, height + 1);
    // Stops before a row that would not fit: with top 100, no text margin, height 200 and
    // itemHeight 20, rows start at 100, 120, ... 260, nine in all. The 64-bit sums cannot
    // overflow.
    for (int32_t i = topIndex; int64_t(y) < int64_t(top) + height - itemHeight && i < count; ++i) {
        // Each row is inset 2 pixels to the right and made 2 pixels narrower and lower.
        // NotSelectable removes only the highlight bar.
        drawItem(list, i, x0 + 2, y, columnWidth - 2, itemHeight - 2, getSelectionState(i) && !notSelectable);
        if (active && i == selection) {
            int32_t right = x0 + columnWidth - 1;
            int32_t bottom = y + itemHeight - 1;
            int32_t outline[] = { x0, y, right, y, right, bottom, x0, bottom, x0, y };
            qelSetColor(outlineColor);
            qelDrawPolyline(5, outline);
            qelSetColor(textColor);
        }
        y += itemHeight;
    }
    qelResetClip();

    // The same test as barWidth, so only a list longer than its box gets a scroll bar.
    if (count - visible > 0)
        drawScrollBar(count, visible);
    qelSetColor(previousColor);
    qelSetFont(previousFont);
    qelSetBackColor(previousBack);
}

void ListBox::drawScrollBar(int32_t count, int32_t visible)
{
    if (!scrollBarRegion.isNil() && !scrollBarImage.isNil())
        qelShowImageAt(scrollBarImage, qelLeft(scrollBarRegion), qelTop(scrollBarRegion), 0, 0, 0, 0);
    int32_t thumbHeight = qelHeightOf(thumbImage);
    // The thumb is placed over the count - visible rows that can start the view, and thumbTop is
    // kept for hit testing.
    thumbTop = qelThumbTop(
        top, height, qelHeightOf(upArrowRegion), qelHeightOf(downArrowRegion), thumbHeight, topIndex, count - visible);
    // While the thumb is dragged, its highlight image shows when there is one.
    qelValue thumb = draggingThumb && !thumbHighlight.isNil() ? thumbHighlight : thumbImage;
    if (!thumb.isNil())
        qelShowImageAt(thumb, left + width - scrollBarWidth, thumbTop, 0, 0, 0, 0);
}

void ListBox::drawItem(
    const qelValue& items, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t highlighted)
{
    if (highlighted) {
        // The filled area reaches one pixel above and left of the row and one pixel below it.
        selectedRect = qelRectValue(x - 1, y - 1, w + 1, h + 2);
        qelSetBackColor(selectionColor);
        qelRectangle(x - 1, y - 1, w + 1, h + 2, selectionColor);
        qelSetColor(selectionTextColor);
    }
    drawRowText(qelValueToString(qelGet(items, index)), x, y, w);
    // The colours are reset after every row, so the highlight colours never carry into the next
    // row.
    qelSetColor(textColor);
    qelSetBackColor(backColor);
}

void ListBox::drawRowText(
    const qelValue& text, int32_t x, int32_t y, int32_t rowWidth, int32_t boxWidth, int32_t boxHeight, int32_t wrap)
{
    qelDrawTextInRect(qelFitTextToWidth(text, qelNil, rowWidth), x, y, boxWidth, boxHeight, 0, wrap);
}

QEL_REGISTER_CLASS(ListBox, qelFrameworkControlClasses(), 9);
