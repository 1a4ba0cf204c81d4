/*
 * Implements the drop-down list. setUp reads the data table into fields and works out the field,
 * list, open-region and scroll-bar geometry. draw shows the closed field and the drop button.
 * openList and drawOpenList paint the list over the form after saving the screen under it and
 * widening "Hot Spot". closeUp and closeList commit or drop the highlight, put the screen back,
 * restore the hot spot and re-enable "ControlsToDisable". These steps share the state in isDown,
 * heldOpen, opened and savedUnderList, and in highlight versus selection.
 */
#include "framework/ui/ComboBox.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Image.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/UiRefresh.h"

#include <algorithm>

ComboBox::ComboBox(const qelValue& data)
    : qelMediaControlObject(data)
{
}

ComboBox::~ComboBox() = default;

int32_t ComboBox::getInt(const qelValue& key, int32_t defaultValue)
{
    // A boolean also passes and is converted through qelIntValue, like the number and string
    // types.
    qelValue value = getProperty(key);
    switch (value.type()) {
    case QEL_BOOLEAN_TYPE:
    case QEL_INT_TYPE:
    case QEL_FLOAT_TYPE:
    case QEL_STRING_TYPE:
        return qelIntValue(value);
    default:
        return defaultValue;
    }
}

int32_t ComboBox::itemCount() const
{
    // A "List" that is not a list counts as no items, so every index check treats the box as
    // empty.
    return list.type() == QEL_LIST_TYPE ? qelCount(list) : 0;
}

int32_t ComboBox::visibleRows() const
{
    return qelVisibleRows(listHeight, rowHeight);
}

int32_t ComboBox::buttonX()
{
    // By default the drop button sits to the right of the field, after the gap. Example: a field
    // at left 10, 80 wide, with a gap of 2 gives x 92.
    return getInt("DropButtonX", fieldLeft + fieldWidth + buttonSpace);
}

int32_t ComboBox::buttonY()
{
    return getInt("DropButtonY", fieldTop);
}

void ComboBox::setUp()
{
    // The list is read only while the field is nil, and setList clears it to force a new read.
    // Anything that is not a list becomes a fresh empty list, so qelGet and qelPut always have a
    // list to work on.
    if (list.isNil()) {
        list = getProperty("List");
        if (list.type() != QEL_LIST_TYPE || !list.object())
            list = qelMakeList(4, 100, QEL_GENERAL_LIST);
    }
    selectionImage = imageProperty("SelectionImage");
    buttonUpImage = imageProperty("DropButtonUpImage");
    qelValue upMask = imageProperty("DropButtonUpMask");
    if (!buttonUpImage.isNil() && !upMask.isNil())
        qelSetImageMask(buttonUpImage, upMask);
    buttonDownImage = imageProperty("DropButtonDownImage");
    qelValue downMask = imageProperty("DropButtonDownMask");
    if (!buttonDownImage.isNil() && !downMask.isNil())
        qelSetImageMask(buttonDownImage, downMask);
    buttonWidth = qelWidthOf(buttonUpImage);
    backgroundImage = imageProperty("Background Image");
    thumbImage = imageProperty("ThumbImage");
    thumbMask = imageProperty("ThumbMask");
    if (!thumbImage.isNil() && !thumbMask.isNil())
        qelSetImageMask(thumbImage, thumbMask);
    thumbHighlight = imageProperty("ThumbHighlight");
    scrollBarWidth = qelWidthOf(thumbImage);
    font = getProperty("Font");

    int32_t textHeight = 0;
    rowHeight = qelListRowHeight(*this, font, &textHeight);
    // MaxItems defaults to the item count, and a negative value becomes 0.
    int32_t maxItems = std::max(0, getInt("MaxItems", itemCount()));
    int32_t dropWidth = getInt("DropButtonWidth", qelWidthOf(buttonDownImage));
    buttonSpace = getInt("DropButtonSpace", 2);

    fieldRegion = regionProperty("EditHotSpot");
    int32_t regionWidth = fieldRegion.isNil() ? 0 : qelWidth(fieldRegion);
    fieldLeft = fieldRegion.isNil() ? 0 : qelLeft(fieldRegion);
    fieldTop = fieldRegion.isNil() ? 0 : qelTop(fieldRegion);
    fieldHeight = fieldRegion.isNil() ? 0 : qelHeight(fieldRegion);
    // The field is the region minus the drop button and the gap. Example: a 120-wide region, a
    // 16-wide button and a gap of 2 give 102.
    fieldWidth = regionWidth - dropWidth - buttonSpace;
    listLeft = fieldLeft;
    // The list starts one pixel below the field and is as wide as the whole region, button
    // included.
    listTop = fieldTop + fieldHeight + 1;
    listWidth = regionWidth;
    // Each row takes the text height plus one, and two more pixels go to the frame. The sum is
    // done in 64 bits and clamped. Example: text 12 high and 5 items give 67.
    listHeight = qelClampInt((int64_t(textHeight) + 1) * maxItems + 2, 0, INT32_MAX);
    listRegion = qelRectValue(listLeft, listTop, listWidth, listHeight);
    // The open region runs from the field's top to the list's bottom. It becomes the hot spot
    // while the list is open.
    openRegion = qelRectValue(fieldLeft, fieldTop, regionWidth, listTop + listHeight - fieldTop);
    if (!fieldRegion.isNil())
        setProperty("Hot Spot", fieldRegion);
    // The field's background is taken only once, so a later setUp does not grab the drawn field.
    if (getBool("SaveBackground", 0) && savedFieldBackground.isNil())
        savedFieldBackground = qelGrabWindowImage(fieldLeft, fieldTop, fieldWidth, fieldHeight);

    backgroundColor = getInt("BackgroundColor", 0xFFFFFF);
    textColor = getInt("TextColor", 1);
    selectionColor = getInt("SelectionColor", 0xFFFF00);
    textSelectionColor = getInt("TextSelectionColor", 1);
    borderColor = getInt("BorderColor", 1);
    drawBorder = getBool("DrawBorder", 0);
    drawActive = getBool("DrawActive", 1);

    // The scroll bar runs down the list's right edge.
    int32_t barLeft = listLeft + listWidth - scrollBarWidth;
    upArrowRegion = regionProperty("UpArrowRegion");
    int32_t upHeight = getInt("UpArrowH", 0);
    // Arrow regions are made only when the bar has a width and the arrow height is positive.
    // Otherwise they stay nil.
    if (upArrowRegion.isNil() && scrollBarWidth > 0 && upHeight > 0)
        upArrowRegion = qelRectValue(barLeft, listTop, scrollBarWidth, upHeight);
    downArrowRegion = regionProperty("DownArrowRegion");
    int32_t downHeight = getInt("DownArrowH", 0);
    if (downArrowRegion.isNil() && scrollBarWidth > 0 && downHeight > 0)
        downArrowRegion = qelRectValue(barLeft, listTop + listHeight - downHeight, scrollBarWidth, downHeight);
    scrollBarRegion = qelScrollBarArea(*this, barLeft, listTop, scrollBarWidth, listHeight);
    scrollBarImage = imageProperty("ScrollbarImage");
    if (scrollBarImage.isNil())
        scrollBarImage = qelScrollBarStrip(*this, scrollBarRegion);

    // The screen under the drop button, taken once: later set-ups would take the button itself.
    if (getProperty("DropButtonBackground").type() != QEL_IMAGE_TYPE) {
        // Without an up picture, the grab uses DropButtonWidth and the field height.
        int32_t w = buttonWidth > 0 ? buttonWidth : dropWidth;
        int32_t h = buttonUpImage.isNil() ? fieldHeight : qelHeight(buttonUpImage);
        qelValue under = qelGrabWindowImage(buttonX(), buttonY(), w, h);
        if (!under.isNil())
            setProperty("DropButtonBackground", under);
    }
    // Each setUp turns drawing back on, even after a "drawFlag" false.
    drawFlag = 1;
    initialized = 1;
}

void ComboBox::setSelection(int32_t index, int32_t refresh)
{
    int32_t count = itemCount();
    if (count == 0 || index < 0 || index >= count || index == selection)
        return;
    selection = index;
    // Before set-up only the index is stored. The first draw runs setUp and shows it.
    if (!initialized)
        return;
    draw();
    // The window is updated at once only when refresh is set. Otherwise the draw waits for the
    // next update.
    if (refresh)
        qelUiUpdateWindow();
}

void ComboBox::drawDropButton(int32_t down)
{
    int32_t x = buttonX();
    int32_t y = buttonY();
    qelValue under = getProperty("DropButtonBackground");
    // The saved screen goes back first, so a masked up or down picture never shows the other
    // through it.
    if (under.type() == QEL_IMAGE_TYPE)
        qelShowImageAt(under, x, y, 0, 0, 0, 0);
    qelValue image = down ? buttonDownImage : buttonUpImage;
    if (!image.isNil())
        qelShowImageAt(image, x, y, 0, 0, 0, 0);
}

void ComboBox::draw()
{
    // A disabled box draws nothing at all.
    if (!isEnabled())
        return;
    if (!initialized)
        setUp();
    // With no selection the closed box shows nothing, not even its button.
    if (itemCount() == 0 || selection < 0 || selection >= itemCount())
        return;
    // While held open, the field is left as it is and only the button is redrawn.
    if (!heldOpen)
        drawField();
    drawDropButton(isDown || heldOpen);
}

void ComboBox::drawField()
{
    bool showsActive = active && drawActive;
    // The active look is a filled rectangle in the selection colour, shown only when the box is
    // active and "DrawActive" is on.
    if (showsActive)
        qelRectangle(fieldLeft, fieldTop, fieldWidth, fieldHeight, selectionColor);
    else if (!savedFieldBackground.isNil())
        qelShowImageAt(savedFieldBackground, fieldLeft, fieldTop, 0, 0, 0, 0);
    else
        qelRectangle(fieldLeft, fieldTop, fieldWidth, fieldHeight, backgroundColor);
    if (selection < 0 || selection >= itemCount())
        return;
    qelValue text = qelValueToString(qelGet(list, selection));
    qelValue previousFont = qelSetFont(font);
    int32_t previousBack = qelSetBackColor(-1);
    int32_t previousColor = qelSetColor(showsActive ? textSelectionColor : textColor);
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    // The height of "|" is used as the line height to centre the text vertically in the field.
    qelMeasureString("|", font, &textWidth, &textHeight);
    // The clip keeps long item text from running over the drop button.
    qelClipRect(fieldLeft, fieldTop, fieldWidth, fieldHeight);
    qelDrawTextInRect(text, fieldLeft + 2, fieldTop + (fieldHeight - textHeight) / 2, 0, 0, 0, 0);
    qelResetClip();
    qelSetColor(previousColor);
    qelSetBackColor(previousBack);
    qelSetFont(previousFont);
}

void ComboBox::drawRow(
    const qelValue& items, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t highlighted)
{
    if (highlighted) {
        if (!selectionImage.isNil())
            qelShowImageAt(selectionImage, x, y, 0, 0, 0, 0);
        else
            qelRectangle(x, y, w, h, selectionColor);
    }
    qelSetColor(highlighted ? textSelectionColor : textColor);
    qelDrawTextInRect(qelValueToString(qelGet(items, index)), x + 2, y, 0, 0, 0, 0);
    // The colour goes back to textColor after each row, so a highlighted row does not colour the
    // ones after it.
    qelSetColor(textColor);
}

void ComboBox::setDisabledControls(int32_t disabled)
{
    qelValue controls = getProperty("ControlsToDisable");
    if (controls.type() != QEL_LIST_TYPE)
        return;
    int32_t count = qelCount(controls);
    for (int32_t i = 0; i < count; ++i) {
        // Each entry is resolved, and entries that do not resolve to a control are skipped.
        qelValue control = qelResolve(qelGet(controls, i));
        if (control.type() == QEL_CONTROL_TYPE)
            qelPut(control, "Disabled", qelMakeBoolean(disabled));
    }
}

void ComboBox::drawScrollBar()
{
    if (!scrollBarRegion.isNil() && !scrollBarImage.isNil())
        qelShowImageAt(scrollBarImage, qelLeft(scrollBarRegion), qelTop(scrollBarRegion), 0, 0, 0, 0);
    // The thumb position comes from the top index within the scroll range, which is items minus
    // visible rows, with the arrow heights taken off the track.
    thumbTop = qelThumbTop(listTop, listHeight, qelHeightOf(upArrowRegion), qelHeightOf(downArrowRegion),
        qelHeightOf(thumbImage), listTopIndex, itemCount() - visibleRows());
    qelValue thumb = draggingThumb && !thumbHighlight.isNil() ? thumbHighlight : thumbImage;
    if (!thumb.isNil())
        qelShowImageAt(thumb, listLeft + listWidth - scrollBarWidth, thumbTop, 0, 0, 0, 0);
}

void ComboBox::drawOpenList()
{
    // With drawFlag off, the open list is not painted and no controls are disabled.
    if (!isEnabled() || !drawFlag)
        return;
    setDisabledControls(1);
    if (list.isNil())
        return;
    // Only the first paint of an open list saves the screen and widens the hot spot. Later
    // repaints, while scrolling, keep that first grab.
    if (savedUnderList.isNil()) {
        // One pixel more each way: the border's outline lies on the region's far edges.
        savedUnderList = qelGrabWindowImage(listLeft, listTop, listWidth + 1, listHeight + 1);
        setProperty("Hot Spot", openRegion);
    }
    if (!backgroundImage.isNil())
        qelShowImageAt(backgroundImage, listLeft, listTop, 0, 0, 0, 0);
    else
        qelRectangle(listLeft, listTop, listWidth, listHeight, backgroundColor);
    qelValue previousFont = qelSetFont(font);
    int32_t previousColor = qelSetColor(textColor);
    int32_t previousBack = qelSetBackColor(-1);
    int32_t count = itemCount();
    int32_t columnWidth = listWidth;
    // The scroll bar shows only when "MaxItems" is set and there are more items than it. Its width
    // then comes off the rows.
    listHasScrollBar = hasProperty("MaxItems") && count > getInt("MaxItems", count);
    if (listHasScrollBar) {
        drawScrollBar();
        columnWidth -= scrollBarWidth;
    }
    qelClipRect(listLeft, listTop, columnWidth, listHeight);
    // y is kept in 64 bits so adding row heights cannot overflow. Example: listTop 40 and
    // rowHeight 13 give rows at 41, 54, 67 until y reaches the list's bottom.
    int64_t y = int64_t(listTop) + 1;
    for (int32_t i = std::max(0, listTopIndex); i < count && y < int64_t(listTop) + listHeight; ++i) {
        drawRow(list, i, listLeft + 1, int32_t(y), columnWidth - 2, rowHeight, i == highlight);
        y += rowHeight;
    }
    qelResetClip();
    drawDropButton(1);
    if (drawBorder)
        qelFrameRegion(listRegion, borderColor);
    qelSetBackColor(previousBack);
    qelSetColor(previousColor);
    qelSetFont(previousFont);
}

void ComboBox::openList(int32_t firstOfClick)
{
    // The highlight starts on the current selection, so Enter or a commit with no move changes
    // nothing.
    highlight = selection;
    if (firstOfClick) {
        // Example: 10 items, 5 visible rows, selection 8 and "SelectAtTop" give min(8, 5) = 5.
        // With 3 items and 5 rows the min gives -2, which becomes 0.
        listTopIndex = getBool("SelectAtTop", 0) && selection != -1 ? selection : 0;
        // A start that would leave the list short goes up; fewer items than rows start at 0.
        listTopIndex = std::max(0, std::min(listTopIndex, itemCount() - visibleRows()));
    }
    markDown();
    drawOpenList();
    // opened makes takesEnter answer true, so Enter reaches key while the list shows.
    opened = 1;
}

void ComboBox::closeList()
{
    // A list that never showed disabled nothing and covered nothing.
    bool shown = isDown || heldOpen || !savedUnderList.isNil();
    if (shown)
        setDisabledControls(0);
    if (!savedUnderList.isNil()) {
        // Back exactly where it was taken.
        qelShowImageAt(savedUnderList, listLeft, listTop, 0, 0, 0, 0);
        savedUnderList = qelNil;
    }
    // The hot spot shrinks back to the field, so clicks below it no longer reach the box.
    if (!fieldRegion.isNil())
        setProperty("Hot Spot", fieldRegion);
    // The flags are cleared before draw so the closed field and the up button are shown. markUp
    // runs here, and subclasses hook it.
    isDown = 0;
    opened = 0;
    pressedOnField = 0;
    markUp();
    heldOpen = 0;
    draw();
}

void ComboBox::closeUp(int32_t x, int32_t y, int32_t commit, int32_t hasPoint)
{
    // A release on the field without commit holds the list open the first time. The next such
    // release, or any other close, falls through and closes it.
    if (!commit && hasPoint && !heldOpen && qelRegionHolds(fieldRegion, x, y)) {
        heldOpen = 1;
        draw();
        return;
    }
    // With commit, the highlighted row becomes the selection without a window update; closeList's
    // draw shows it.
    if (commit && highlight != selection)
        setSelection(highlight, 0);
    closeList();
}

void ComboBox::activate()
{
    qelMediaControlObject::activate();
    active = 1;
    draw();
}

void ComboBox::deactivate()
{
    qelMediaControlObject::deactivate();
    // heldOpen is cleared first so the closing draw shows the field. Only a list that was pressed
    // down is closed.
    heldOpen = 0;
    active = 0;
    if (isDown)
        closeList();
    draw();
}

qelValue ComboBox::getCursor()
{
    if (handCursor.isNil())
        handCursor = qelLoadResource("HandCursor");
    return handCursor;
}

qelValue ComboBox::perform(const qelValue& action, const qelValue& data)
{
    if (action == "getSelection")
        return qelMakeInt(selection);
    if (action == "setSelection") {
        // refresh 0 only skips the window update. An initialized box still redraws.
        setSelection(qelIntValue(data), 0);
        return qelNil;
    }
    if (action == "getSelectionStr") {
        if (selection < 0 || selection >= itemCount())
            return qelNil;
        return qelGet(list, selection);
    }
    // This replaces the selected item's text in the list. The selection index stays the same.
    if (action == "setSelectionStr") {
        if (!data.isNil() && selection >= 0 && selection < itemCount())
            qelPut(list, selection, data);
        return qelNil;
    }
    if (action == "setList") {
        // The list is cleared so setUp reads the new "List". Before the first draw, that draw
        // picks it up.
        list = qelNil;
        setProperty("List", data);
        if (initialized)
            setUp();
        return qelNil;
    }
    if (action == "getList")
        return list;
    if (action == "isDown")
        return qelMakeBoolean(isDown);
    if (action == "closeUp") {
        // A closed box has nothing to close.
        if (isDown || heldOpen)
            closeUp(0, 0, 0, 0);
        return qelNil;
    }
    if (action == "onKey") {
        // key moves the highlight, and the highlight is then committed. setSelection ignores -1
        // and an unchanged index.
        int32_t result = key(qelIntValue(data), 0);
        setSelection(highlight, 0);
        return qelMakeBoolean(result);
    }
    if (action == "drawFlag") {
        drawFlag = qelIsTrue(data) ? 1 : 0;
        return qelNil;
    }
    return qelMediaControlObject::perform(action, data);
}

QEL_REGISTER_CLASS(ComboBox, qelFrameworkControlClasses(), 6);
