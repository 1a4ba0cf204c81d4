/*
 * Implements a list box control over a list value: it builds its geometry, colours and images from
 * properties, keeps a selection and a first visible row, and answers keys and scripted actions.
 * rebuild reads everything from properties and must run before the box serves areas or keys; it is
 * run by the "Initialize" action, and again whenever the "List" property is set to a non-nil value
 * once the box has been initialized. Selection changes all pass through setSelectionState, which
 * scrolls the chosen row into view and redraws on request. Keyboard search matches item display
 * text, either by first letter or by a word typed within a pause, and a selection made from the
 * keyboard reports through doubleClicked when the box has a selection action.
 */
#include "framework/ui/AbstractListBox.h"

#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/CaseMap.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/ui/ControlListing.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/UiRefresh.h"

#include <algorithm>

AbstractListBox::AbstractListBox(const qelValue& data)
    : qelMediaControlObject(data)
{
}

AbstractListBox::~AbstractListBox() = default;

// Anything but a list value, such as nil before the first rebuild, counts as empty.
int32_t AbstractListBox::itemCount() const
{
    return list.type() == QEL_LIST_TYPE ? qelCount(list) : 0;
}

int32_t AbstractListBox::visibleRows() const
{
    return qelVisibleRows(height, itemHeight);
}

// Subtracts the box top and the text margin from y, then adds topIndex. The result is clamped into
// the 32-bit range, so a point far above or below the box still gives a representable row.
int32_t AbstractListBox::rowAt(int32_t y)
{
    int64_t offset = int64_t(y) - top - getInt("TextTopMargin", 0);
    return qelClampInt(int64_t(qelDivide(offset, itemHeight)) + topIndex, INT32_MIN, INT32_MAX);
}

void AbstractListBox::listInnerAreas(std::vector<qelListedControl>& areas)
{
    // Lists nothing before the first rebuild, while hidden or disabled, or when rows have no
    // height.
    if (!initialized || !isVisible() || !isEnabled() || itemHeight <= 0)
        return;
    int32_t count = itemCount();
    // The scroll bar takes its width out of each row only when there are more items than fit, for
    // example 12 items in 8 visible rows.
    int32_t rowWidth = width - (count > visibleRows() ? scrollBarWidth : 0);
    if (rowWidth <= 0)
        return;
    qelValue boxName = getProperty("Name");
    std::string prefix = boxName.isString() ? std::string(qelCString(boxName)) + " " : std::string();
    int32_t rowTop = top + getInt("TextTopMargin", 0);
    // Only whole rows: the last one may be cut by the box's bottom, where a click is not sure to
    // reach it.
    for (int32_t index = topIndex; index < count && rowTop + itemHeight <= top + height; ++index) {
        qelValue text = shownText(index);
        qelListedControl row;
        row.kind = "Row";
        // Each row is named by the box name and a space, followed by its shown text; a row whose
        // shown text is not a string takes its 1-based position, so index 0 becomes "1".
        row.name = prefix + (text.isString() ? std::string(qelCString(text)) : std::to_string(index + 1));
        row.left = left;
        row.top = rowTop;
        row.width = rowWidth;
        row.height = itemHeight;
        areas.push_back(std::move(row));
        rowTop += itemHeight;
    }
}

void AbstractListBox::refreshWindow()
{
    qelUiUpdateWindow();
}

// Resets the selection, the top row and the typed word, then rereads every colour and flag
// property, so any earlier scroll position is lost.
void AbstractListBox::rebuild()
{
    qelValue spot = hotSpot();
    left = spot.isNil() ? 0 : qelLeft(spot);
    top = spot.isNil() ? 0 : qelTop(spot);
    width = spot.isNil() ? 0 : qelWidth(spot);
    height = spot.isNil() ? 0 : qelHeight(spot);
    font = getProperty("Font");
    selection = -1;
    topIndex = 0;
    typedWord.clear();

    backColor = getInt("BackgroundColor", -1);
    // Reads the same BackgroundColor property as backColor, but with a white default for the
    // border fill where backColor defaults to -1.
    borderFillColor = getInt("BackgroundColor", 0xFFFFFF);
    textColor = getInt("TextColor", 1);
    selectionColor = getInt("SelectionColor", 0xFFFF00);
    selectionTextColor = getInt("SelectionTextColor", 0xFFFFFF);
    outlineColor = getInt("OutlineColor", 0x808080);
    borderColor = getInt("BorderColor", 1);
    drawBorder = getBool("DrawBorder", 0);
    moveableSelection = getBool("MoveableSelection", 0);
    singleClickNotify = getBool("SingleClickNotify", 0);
    doubleClickNotify = getBool("DoubleClickNotify", 1);

    itemHeight = qelListRowHeight(*this, font);

    // Images are looked up only while backgroundImage is still nil. Once a background image has
    // been found, later rebuilds keep the images loaded before.
    if (backgroundImage.isNil()) {
        thumbImage = imageProperty("ThumbImage");
        if (!thumbImage.isNil()) {
            scrollBarWidth = qelWidth(thumbImage);
            setInt("ScrollBarWidth", scrollBarWidth);
        }
        thumbHighlight = imageProperty("ThumbHighlight");
        backgroundImage = imageProperty("BackgroundImage");
        scrollBarImage = imageProperty("ScrollBarImage");
        // Set after the thumb image, so a scroll bar image's width takes precedence over the
        // thumb's width.
        if (!scrollBarImage.isNil()) {
            scrollBarWidth = qelWidth(scrollBarImage);
            setInt("ScrollBarWidth", scrollBarWidth);
        }
    }

    // Uses scrollBarWidth as the images above may have just set it. The arrow rectangles take the
    // images' sizes and sit at the top and at the bottom of that strip.
    int32_t barLeft = left + width - scrollBarWidth;
    upArrowRegion = regionProperty("UpArrowRegion");
    if (upArrowRegion.isNil()) {
        upArrowImage = imageProperty("UpArrowImage");
        if (!upArrowImage.isNil())
            upArrowRegion = qelRectValue(barLeft, top, qelWidth(upArrowImage), qelHeight(upArrowImage));
    }
    downArrowRegion = regionProperty("DownArrowRegion");
    if (downArrowRegion.isNil()) {
        downArrowImage = imageProperty("DownArrowImage");
        if (!downArrowImage.isNil()) {
            int32_t h = qelHeight(downArrowImage);
            downArrowRegion = qelRectValue(barLeft, top + height - h, qelWidth(downArrowImage), h);
        }
    }
    scrollBarRegion = qelScrollBarArea(*this, barLeft, top, scrollBarWidth, height);
    if (scrollBarImage.isNil())
        scrollBarImage = qelScrollBarStrip(*this, scrollBarRegion);

    borderRect = qelRectValue(left - 1, top - 1, width + 1, height + 1);
    // The -1 assigned above is only a reset; this property supplies the actual starting selection.
    selection = getInt("SelectionIndex", -1);
    list = getProperty("List");
    // A missing or objectless List property is replaced by an empty list, so item access
    // afterwards always has a list to work on.
    if (list.type() != QEL_LIST_TYPE || !list.object())
        list = qelMakeList(4, 100, QEL_GENERAL_LIST);
    initialized = 1;
}

void AbstractListBox::setProperty(const qelValue& key, const qelValue& value)
{
    qelMediaControlObject::setProperty(key, value);
    // A nil list is stored but does not rebuild. Before initialization, the first rebuild reads
    // the value.
    if (key == "List" && !value.isNil() && initialized)
        rebuild();
}

int32_t AbstractListBox::canActivate()
{
    return itemCount() > 0;
}

void AbstractListBox::activate()
{
    qelMediaControlObject::activate();
    active = 1;
    if (itemCount() > 0)
        draw();
}

void AbstractListBox::deactivate()
{
    qelMediaControlObject::deactivate();
    active = 0;
    draw();
}

qelValue AbstractListBox::getCursor()
{
    return itemCount() > 0 ? qelMediaControlObject::getCursor() : qelNil;
}

// The second argument is ignored. Choosing the index already selected returns early, with no
// scroll and no redraw. Only an index within the list scrolls the view, so -1 clears the selection
// without moving topIndex.
void AbstractListBox::setSelectionState(int32_t index, int32_t, int32_t redraw, int32_t refresh)
{
    if (selection == index)
        return;
    selection = index;
    if (index >= 0 && index < itemCount())
        topIndex = qelScrollIntoView(index, topIndex, visibleRows());
    if (redraw) {
        draw();
        if (refresh)
            refreshWindow();
    }
}

void AbstractListBox::unsetSelection(int32_t index, int32_t redraw, int32_t refresh)
{
    setSelectionState(index, 0, redraw, refresh);
}

qelValue AbstractListBox::getSelectionStr()
{
    if (selection < 0 || selection >= itemCount())
        return qelNil;
    return qelGet(list, selection);
}

void AbstractListBox::selectValue(const qelValue& value, int32_t state, int32_t redraw, int32_t refresh)
{
    int32_t count = itemCount();
    for (int32_t i = 0; i < count; ++i) {
        if (qelGet(list, i) == value) {
            setSelection(i, state, redraw, refresh);
            return;
        }
    }
}

void AbstractListBox::setSelection(int32_t index, int32_t state, int32_t redraw, int32_t refresh)
{
    setSelectionState(index, state, redraw, refresh);
}

void AbstractListBox::setList(const qelValue& value)
{
    setProperty("List", value);
}

void AbstractListBox::selectAndShow(int32_t index, int32_t state)
{
    setSelection(index, state, 1, 1);
}

// With a selection action the keyboard choice is reported as a double click; without one, the
// SingleClickNotify property decides the result.
int32_t AbstractListBox::keyboardSelectionResult(int32_t hasAction)
{
    if (hasAction) {
        doubleClicked = 1;
        return 1;
    }
    return getBool("SingleClickNotify", 0);
}

int32_t AbstractListBox::key(int32_t code, int32_t modifiers)
{
    code = qelLowerKey(code);
    int32_t hasAction = !getProperty("SelectionAction").isNil();
    int32_t count = itemCount();

    // Control-C copies the selected item's text and returns 0 whether or not anything was
    // selected.
    if (code == 'c' && (modifiers & QEL_CONTROL_KEY)) {
        // A non-string item goes out as the text its row shows; no selection copies nothing.
        qelValue item = getSelectionStr();
        if (!item.isNil()) {
            qelValue shown = item.isString() ? item : shownText(selection);
            qelCopyTextToClipboard(shown.isString() ? shown : qelValueToString(item));
        }
        return 0;
    }
    // Any other letter with Control or Alt is some other command's, not a search.
    if ((modifiers & (QEL_CONTROL_KEY | QEL_ALT_KEY)) && code < 256)
        return 0;
    if (typedWordTakes(code))
        return typeIntoWord(code, hasAction);
    // Any other key ends the word typed: the next character starts a new one.
    typedWord.clear();
    // An accented letter typed searches as its plain letter.
    if (qelTypeAheadLetter(code) >= 0)
        code = qelTypeAheadLetter(code);
    // Fewer than two items leave nothing to search among, so a letter is ignored.
    if (code >= 'a' && code <= 'z') {
        if (count < 2)
            return 0;
        qelUiSetCursor(qelWaitCursor());
        return typedMatchResult(
            qelFirstLetterMatch(count, selection, code, [this](int32_t i) { return shownText(i); }), hasAction);
    }
    if (code == QEL_KEY_ENTER) {
        if (selection < 0)
            return 0;
        doubleClicked = 1;
        return 1;
    }
    if (list.isNil())
        return 0;
    int32_t visible = visibleRows();
    int32_t target = 0;
    bool possible = false;
    switch (code) {
    case QEL_KEY_HOME:
        target = 0;
        possible = count > 0;
        break;
    case QEL_KEY_END:
        target = count - 1;
        possible = count > 0;
        break;
    // The page keys, too, need an item to land on.
    case QEL_KEY_PAGE_UP:
        // Page Up moves one row less than a page, so one row stays in view: selection 7 with 5
        // visible rows gives 3. With no selection (-1), the result clamps to 0.
        target = std::max<int64_t>(0, int64_t(selection) - visible + 1);
        possible = count > 0;
        break;
    case QEL_KEY_PAGE_DOWN:
        // Page Down mirrors Page Up: selection 7, 5 visible rows and 10 items give min(9, 11) = 9.
        target = int32_t(std::min<int64_t>(count - 1, int64_t(selection) + visible - 1));
        possible = count > 0;
        break;
    case QEL_KEY_UP:
        target = selection - 1;
        possible = selection > 0;
        break;
    case QEL_KEY_DOWN:
        target = selection + 1;
        possible = int64_t(selection) + 1 < count;
        break;
    default:
        return 0;
    }
    if (!possible)
        return 0;
    setSelection(target, getSelectionState(target), 1, 1);
    return keyboardSelectionResult(hasAction);
}

bool AbstractListBox::typedWordGoesOn() const
{
    // The unsigned difference stays correct when the key clock wraps around between two keys.
    return !typedWord.empty() && uint32_t(qelKeyTime() - typedWordTime) < QEL_TYPED_WORD_PAUSE_MS;
}

bool AbstractListBox::typedWordTakes(int32_t code)
{
    // Takes only printable codes below 256, other than DEL, and only while the TypedWordSearch
    // property is on.
    if (code < QEL_KEY_SPACE || code > 255 || code == 127 || !getBool("TypedWordSearch", 0))
        return false;
    if (code != QEL_KEY_SPACE)
        return true;
    // A blank within a name ("Costa Rica"); anywhere else Space is the list's own key.
    return typedWordGoesOn()
        && qelTypedWordMatch(itemCount(), selection, typedWord + ' ', [this](int32_t i) { return shownText(i); }) >= 0;
}

int32_t AbstractListBox::typeIntoWord(int32_t code, int32_t hasAction)
{
    int32_t count = itemCount();
    if (count < 2)
        return 0;
    if (!typedWordGoesOn())
        typedWord.clear();
    // Letters are folded before being added, so the word matches item text regardless of case.
    typedWord += char(qelSearchFold(uint8_t(code)));
    typedWordTime = qelKeyTime();
    qelUiSetCursor(qelWaitCursor());
    // Letters that begin no item leave the one found on the way shown.
    return typedMatchResult(
        qelTypedWordMatch(count, selection, typedWord, [this](int32_t i) { return shownText(i); }), hasAction);
}

// With no match, the selection stays where it was. The result still reports a double click when a
// selection action is set, and otherwise gives 0.
int32_t AbstractListBox::typedMatchResult(int32_t found, int32_t hasAction)
{
    if (found >= 0)
        setSelection(found, getSelectionState(found), 1, 1);
    qelUiSetCursor(qelNil);
    if (found >= 0)
        return keyboardSelectionResult(hasAction);
    if (hasAction) {
        doubleClicked = 1;
        return 1;
    }
    return 0;
}

qelValue AbstractListBox::shownText(int32_t index)
{
    return qelValueToString(qelGet(list, index));
}

void AbstractListBox::deleteItem(const qelValue& data)
{
    int32_t count = itemCount();
    if (count == 0)
        return;
    qelValue item;
    bool chosen = false;
    // An int index within range deletes that item. Any non-int deletes the selection. An int out
    // of range deletes nothing, but the view still gets re-clamped below.
    if (data.type() == QEL_INT_TYPE && data.payload() >= 0 && data.payload() < count) {
        item = qelGet(list, data.payload());
        chosen = true;
    } else if (data.type() != QEL_INT_TYPE && selection >= 0 && selection < count) {
        item = qelGet(list, selection);
        chosen = true;
    }
    if (chosen) {
        // Records the position of every item equal to the one being deleted, before the list
        // changes, for itemsRemoved.
        std::vector<int32_t> removed;
        for (int32_t i = 0; i < count; ++i) {
            if (qelGet(list, i) == item)
                removed.push_back(i);
        }
        qelListRemove(list, item);
        itemsRemoved(removed);
    }
    int32_t n = itemCount();
    int32_t visible = visibleRows();
    // Keeps the last page full when possible: 3 items, 5 visible rows and topIndex 2 give -2,
    // which is then raised to 0.
    if (int64_t(n) < int64_t(visible) + topIndex)
        topIndex = n - visible;
    if (topIndex < 0)
        topIndex = 0;
    // Moves a selection that now points past the end onto the last item, or to -1 once the list is
    // empty.
    if (selection > n - 1)
        setSelection(n - 1, 1, 1, 1);
}

qelValue AbstractListBox::perform(const qelValue& action, const qelValue& data)
{
    if (action == "getSelectionStr") {
        if (data.isNil())
            return getSelectionStr();
        // With data given, it returns the item at that index instead of the selected one.
        return list.isNil() ? qelNil : qelGet(list, qelIntValue(data));
    }
    if (action == "canActivate")
        return qelMakeBoolean(canActivate());
    if (action == "getSelectedRect")
        return selectedRect;
    if (action == "setSelection") {
        // A scripted selection changes state but neither redraws nor refreshes the window.
        setSelection(qelIntValue(data), 1, 0, 0);
        return qelNil;
    }
    if (action == "unsetSelection") {
        unsetSelection(qelIntValue(data), 0, 0);
        return qelNil;
    }
    if (action == "getSelection")
        return qelMakeInt(getSelection());
    if (action == "getSelectionState")
        return qelMakeBoolean(getSelectionState(qelIntValue(data)));
    if (action == "setList") {
        setList(data);
        return qelNil;
    }
    if (action == "getList")
        return list;
    if (action == "getItem")
        return list.isNil() ? qelNil : qelGet(list, qelIntValue(data));
    if (action == "addItem") {
        // Before the first set-up there is no list to add to.
        if (list.type() != QEL_LIST_TYPE)
            return qelNil;
        qelAddItem(list, data);
        itemAppended();
        // Reports the new item's index, which is the last one.
        return qelMakeInt(itemCount() - 1);
    }
    if (action == "deleteItem") {
        deleteItem(data);
        return qelNil;
    }
    if (action == "dblClicked")
        return qelMakeBoolean(doubleClicked);
    if (action == "clearDblClick") {
        doubleClicked = 0;
        return qelNil;
    }
    if (action == "gotoEnd") {
        key(QEL_KEY_END, 0);
        return qelNil;
    }
    if (action == "Draw") {
        draw();
        return qelNil;
    }
    if (action == "Initialize") {
        rebuild();
        return qelNil;
    }
    return qelMediaControlObject::perform(action, data);
}
