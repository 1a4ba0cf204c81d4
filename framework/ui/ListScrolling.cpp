/*
 * Holds the scrolling arithmetic and the mouse loops the list controls share. The number helpers
 * do their sums in 64 bits and clamp back to 32, so large heights or indexes neither overflow nor
 * divide by zero. Every held-button loop reads input through qelNextTrackEvent, which turns the
 * event queue into drag, release or timeout steps and ends the press when input stops. The arrow
 * and page repeats, the thumb drag and the property readers build on these, taking the scrolling
 * step and the redraw from their callers as callbacks. The type-ahead searches scan the items
 * cyclically through a text callback.
 */
#include "framework/ui/ListScrolling.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/CaseMap.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/MediaControlObject.h"
#include "framework/ui/UiRefresh.h"

#include <algorithm>

int32_t qelLowerKey(int32_t code)
{
    return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
}

int32_t qelVisibleRows(int32_t height, int32_t rowHeight)
{
    // For example, height 95 with rowHeight 20 gives 4 rows, and height 0 still gives 1.
    return std::max(1, qelDivide(height, std::max(1, rowHeight)));
}

int32_t qelDivide(int64_t numerator, int64_t divisor)
{
    if (divisor == 0)
        return 0;
    int64_t quotient = numerator / divisor;
    // A quotient outside 32 bits is clamped, so 3,000,000,000 becomes INT32_MAX.
    return int32_t(std::clamp<int64_t>(quotient, INT32_MIN, INT32_MAX));
}

int32_t qelClampInt(int64_t n, int32_t low, int32_t high)
{
    // Checked first because std::clamp requires high not below low.
    if (high < low)
        return low;
    return int32_t(std::clamp<int64_t>(n, low, high));
}

int32_t qelScrollIntoView(int32_t index, int32_t topIndex, int32_t visible)
{
    if (index < topIndex)
        return index;
    // Scrolls so that index becomes the last row shown: topIndex 0, visible 10, index 12 gives 3,
    // and index 9 gives 0.
    if (int64_t(index) - topIndex >= int64_t(visible) - 1)
        return qelClampInt(int64_t(index) - (int64_t(visible) - 1), 0, INT32_MAX);
    return topIndex;
}

int32_t qelThumbTop(int32_t boxTop, int32_t boxHeight, int32_t upHeight, int32_t downHeight, int32_t thumbHeight,
    int32_t topIndex, int32_t range)
{
    // With boxTop 100, boxHeight 200, arrows 16 each and thumb 20, travel is 148; topIndex 5 of
    // range 10 gives 74 + 16 + 100 = 190.
    int64_t travel = int64_t(boxHeight) - upHeight - downHeight - thumbHeight;
    return qelClampInt(
        int64_t(qelDivide(travel * topIndex, std::max(1, range))) + upHeight + boxTop, INT32_MIN, INT32_MAX);
}

int32_t qelThumbGrab(int32_t pointerY, int32_t boxTop, int32_t arrowHeight, int32_t trackHeight, int32_t thumbHeight,
    int32_t topIndex, int32_t range)
{
    // The thumb's offset in the track, from the same proportion as qelThumbTop but over
    // trackHeight - thumbHeight + 1; the grab is the pointer's distance below it.
    int64_t offset = qelDivide((int64_t(trackHeight) - thumbHeight + 1) * topIndex, std::max(1, range));
    return qelClampInt(int64_t(pointerY) - (offset + arrowHeight + boxTop), INT32_MIN, INT32_MAX);
}

int32_t qelThumbDragIndex(int32_t pointerY, int32_t boxTop, int32_t arrowHeight, int32_t trackHeight,
    int32_t thumbHeight, int32_t grab, int32_t range, int32_t topIndex)
{
    int64_t travel = int64_t(trackHeight) - thumbHeight;
    // A thumb as tall as its track (or taller) has nowhere to go.
    if (travel <= 0 || range <= 0)
        return topIndex;
    // With trackHeight 168 and thumb 20, travel is 148. A pointer at 200 with boxTop 100, grab 0
    // and arrows 16 gives offset 84; range 10 gives (840 - 1) / 148 = 5.
    int64_t offset = int64_t(pointerY) - boxTop - grab - arrowHeight;
    return qelClampInt(qelDivide(int64_t(range) * offset - 1, travel), 0, range);
}

int32_t qelNextArrowCounter(int32_t counter)
{
    // Starting at 500 and dropping by 5 per step, the counter reaches 10 after 98 steps and stays
    // there, so the wait falls from 50 ms to 1 ms.
    return counter >= 11 ? counter - 5 : counter;
}

int32_t qelRegionHolds(const qelValue& region, int32_t x, int32_t y)
{
    // Any value that is not a region, nil included, holds no point.
    return region.type() == QEL_REGION_TYPE && qelContainsPoint(region, x, y);
}

int32_t qelHeightOf(const qelValue& value)
{
    int32_t type = value.type();
    // Both the object pointer and the type are checked before the height is asked for.
    if (!value.object() || (type != QEL_REGION_TYPE && type != QEL_IMAGE_TYPE))
        return 0;
    return qelHeight(value);
}

int32_t qelWidthOf(const qelValue& value)
{
    int32_t type = value.type();
    if (!value.object() || (type != QEL_REGION_TYPE && type != QEL_IMAGE_TYPE))
        return 0;
    return qelWidth(value);
}

qelTrackStep qelNextTrackEvent(qelEvent& event, int32_t mask, int32_t timeoutMs)
{
    uint32_t before = qelClockNow();
    while (true) {
        uint32_t spent = qelClockNow() - before;
        // Each pass waits only what is left of the timeout: with 200 ms and 150 ms already spent
        // on skipped events, the next wait is 50 ms. The unsigned subtraction keeps the sum right
        // across a wrap of the clock.
        int32_t left = timeoutMs < 0 ? -1 : int32_t(uint32_t(timeoutMs) - std::min(spent, uint32_t(timeoutMs)));
        qelGetEvent(event, mask, left);
        if (event.type == QEL_MOUSE_UP_EVENT) {
            qelLocalizeEvent(event);
            return qelTrackStep::Release;
        }
        if (event.type == QEL_DRAG_EVENT) {
            qelLocalizeEvent(event);
            return qelTrackStep::Drag;
        }
        // The inactivity notice comes whatever the mask: it is not this loop's business.
        if (event.type != 0)
            continue;
        // An empty event before its time (or from a wait without end) means nothing can be
        // delivered any more: end the press where it is.
        if (timeoutMs < 0 || uint32_t(event.time) - before < uint32_t(timeoutMs))
            return qelTrackStep::Release;
        // The full wait passed with nothing: the caller's repeat is due.
        return qelTrackStep::TimeOut;
    }
}

qelValue qelComposeScrollStrip(
    const qelValue& area, const qelValue& tile, const qelValue& upArrow, const qelValue& downArrow)
{
    if (area.type() != QEL_REGION_TYPE || !area.object())
        return qelNil;
    int32_t x = qelLeft(area);
    int32_t y = qelTop(area);
    int32_t w = qelWidth(area);
    int32_t h = qelHeight(area);
    // The screen under the area is saved first, so it can be put back once the composed strip is
    // grabbed.
    qelValue underneath = qelGrabWindowImage(x, y, w, h);
    int32_t upHeight = qelHeightOf(upArrow);
    int32_t downHeight = qelHeightOf(downArrow);
    int32_t tileHeight = qelHeightOf(tile);
    if (upHeight > 0)
        qelShowImageAt(upArrow, x, y, 0, 0, 0, 0);
    // A tile without height would never fill the strip.
    int64_t remaining = int64_t(h) - upHeight - downHeight;
    // With h 100, arrows 16 each and tile 30, remaining is 68, and tiles go at y + 16, 46 and 76.
    // The down arrow, drawn after them, covers the last tile's overrun.
    for (int64_t tileY = int64_t(y) + upHeight; remaining > 0 && tileHeight > 0; tileY += tileHeight) {
        qelShowImageAt(tile, x, int32_t(tileY), 0, 0, 0, 0);
        remaining -= tileHeight;
    }
    if (downHeight > 0)
        qelShowImageAt(downArrow, x, y + h - downHeight, 0, 0, 0, 0);
    qelValue strip = qelGrabWindowImage(x, y, w, h);
    qelShowImageAt(underneath, x, y, 0, 0, 0, 0);
    return strip;
}

void qelRepeatArrow(const qelValue& area, int32_t imageX, int32_t imageY, const qelValue& pressedImage,
    const std::function<bool()>& step)
{
    int32_t w = qelWidthOf(area);
    int32_t h = qelHeightOf(area);
    qelValue pressed = pressedImage.type() == QEL_IMAGE_TYPE ? pressedImage : qelGrabWindowImage(imageX, imageY, w, h);
    // The released image is grabbed before any step draws the pressed one.
    qelValue released = qelGrabWindowImage(imageX, imageY, w, h);
    bool down = true;
    // The pressed image is shown only after a step that scrolled, and the window is updated at
    // once.
    auto performStep = [&] {
        if (!step())
            return false;
        qelShowImageAt(pressed, imageX, imageY, 0, 0, 0, 0);
        qelUiUpdateWindow();
        return true;
    };
    performStep();
    int32_t counter = QEL_ARROW_COUNTER_START;
    // The first repeat waits 50 ms.
    int32_t timeout = counter / 10;
    while (true) {
        qelEvent event;
        qelTrackStep what = qelNextTrackEvent(event, QEL_DRAG_EVENT | QEL_MOUSE_UP_EVENT, timeout);
        if (what == qelTrackStep::Release)
            break;
        if (what == qelTrackStep::Drag) {
            bool inside = qelRegionHolds(area, event.x, event.y);
            if (down && !inside) {
                down = false;
                qelShowImageAt(released, imageX, imageY, 0, 0, 0, 0);
                qelUiUpdateWindow();
            } else if (!down && inside) {
                down = true;
                qelShowImageAt(pressed, imageX, imageY, 0, 0, 0, 0);
                qelUiUpdateWindow();
            }
        }
        // A step runs after a timeout or a drag, but only while the pointer is on the area. Each
        // performed step shortens the next wait.
        if (down && performStep()) {
            counter = qelNextArrowCounter(counter);
            timeout = counter / 10;
        }
    }
    // A button still shown pressed at the release gets its released image back.
    if (down) {
        qelShowImageAt(released, imageX, imageY, 0, 0, 0, 0);
        qelUiUpdateWindow();
    }
}

void qelRepeatPage(const std::function<void()>& step, const std::function<bool()>& passed)
{
    step();
    // The first repeat comes 200 ms after the first step, and later ones 50 ms apart.
    int32_t timeout = 200;
    while (true) {
        qelEvent event;
        qelTrackStep what = qelNextTrackEvent(event, QEL_MOUSE_UP_EVENT, timeout);
        if (what == qelTrackStep::Release)
            break;
        // Only a timeout steps again.
        if (what != qelTrackStep::TimeOut)
            continue;
        // Once the thumb has passed the press point, paging stops and the loop only waits for the
        // release.
        if (passed()) {
            // Only the release is left to wait for.
            timeout = -1;
            continue;
        }
        step();
        timeout = 50;
    }
}

void qelFollowThumb(int32_t y, const std::function<void(int32_t)>& move)
{
    // The press point itself moves the thumb before any drag arrives.
    move(y);
    qelFollowDrags([&](int32_t, int32_t pointerY) { move(pointerY); });
}

void qelFollowDrags(const std::function<void(int32_t, int32_t)>& moved)
{
    while (true) {
        qelEvent event;
        qelTrackStep what = qelNextTrackEvent(event, QEL_DRAG_EVENT | QEL_MOUSE_UP_EVENT, -1);
        if (what == qelTrackStep::Release)
            break;
        if (what == qelTrackStep::Drag)
            moved(event.x, event.y);
    }
}

void qelWaitForRelease()
{
    qelEvent event;
    // Any drag is dropped; only the release ends the wait.
    while (qelNextTrackEvent(event, QEL_MOUSE_UP_EVENT, -1) != qelTrackStep::Release) { }
}

int32_t qelListRowHeight(qelMediaControlObject& control, const qelValue& font, int32_t* textHeight)
{
    int32_t w = 0;
    int32_t h = 0;
    // The height of "|" stands for the font's line height; the width is not used.
    qelMeasureString("|", font, &w, &h);
    if (textHeight)
        *textHeight = h;
    // Rows are divided by this height: a font that measures nothing still gives one pixel.
    return std::max(1, h + control.getInt("LineSpacing", 0));
}

qelValue qelScrollBarArea(
    qelMediaControlObject& control, int32_t barLeft, int32_t boxTop, int32_t barWidth, int32_t boxHeight)
{
    qelValue area = control.regionProperty("ScrollbarHotSpot");
    // Without the property and with no bar width, the area stays nil.
    if (area.isNil() && barWidth > 0)
        area = qelRectValue(barLeft, boxTop, barWidth, boxHeight);
    return area;
}

qelValue qelScrollBarStrip(qelMediaControlObject& control, const qelValue& area)
{
    // Without a tile nothing is composed, even when arrow images exist.
    if (control.imageProperty("ScrollBit").isNil())
        return qelNil;
    return qelComposeScrollStrip(area, control.imageProperty("ScrollBit"), control.imageProperty("UpArrowImage"),
        control.imageProperty("DownArrowImage"));
}

void qelRepeatScrollArrow(
    qelMediaControlObject& control, bool up, const qelValue& area, const std::function<bool()>& step)
{
    bool hasArea = area.type() == QEL_REGION_TYPE;
    // Without "UpArrowX"/"UpArrowY" (or the down ones), the image goes at the area's corner, or at
    // 0 when the area is not a region.
    int32_t imageX = control.getInt(up ? "UpArrowX" : "DownArrowX", hasArea ? qelLeft(area) : 0);
    int32_t imageY = control.getInt(up ? "UpArrowY" : "DownArrowY", hasArea ? qelTop(area) : 0);
    qelValue pressed = control.imageProperty(up ? "UpArrowHighlight" : "DownArrowHighlight");
    qelRepeatArrow(area, imageX, imageY, pressed, step);
}

void qelDragThumb(int32_t y, int32_t boxTop, int32_t boxHeight, int32_t arrowHeight, int32_t thumbHeight,
    int32_t count, int32_t visible, int32_t& topIndex, const std::function<void()>& redraw)
{
    // The track lies between the two arrows, both taken as arrowHeight tall.
    int32_t trackHeight = boxHeight - 2 * arrowHeight;
    int32_t range = count - visible;
    // The grab is measured from where the thumb stands before the drag, so the thumb does not jump
    // to the pointer.
    int32_t grab = qelThumbGrab(y, boxTop, arrowHeight, trackHeight, thumbHeight, topIndex, range);
    // A count equal to visible still drags, but with range 0 qelThumbDragIndex leaves topIndex
    // unchanged.
    if (count < visible) {
        qelWaitForRelease();
        return;
    }
    qelFollowThumb(y, [&](int32_t pointerY) {
        topIndex = qelThumbDragIndex(pointerY, boxTop, arrowHeight, trackHeight, thumbHeight, grab, range, topIndex);
        redraw();
    });
}

int32_t qelScaleInt(int64_t part, int64_t whole, int64_t total)
{
    // The product is formed in 64 bits: 100000 * 100000 fits there, and only the quotient is
    // brought into 32 bits.
    return qelDivide(part * whole, total);
}

int32_t qelTypeAheadLetter(int32_t code)
{
    // Codes outside a byte are refused before they could index the tables.
    if (code < 0 || code > 255)
        return -1;
    // The code goes through qelFoldMap, then qelLowerCaseMap, and counts only when it lands in
    // a..z.
    int32_t folded = qelLowerCaseMap[qelFoldMap[uint8_t(code)]];
    return folded >= 'a' && folded <= 'z' ? folded : -1;
}

int32_t qelFirstLetterMatch(
    int32_t count, int32_t selection, int32_t letter, const std::function<qelValue(int32_t index)>& textAt)
{
    if (count <= 0)
        return -1;
    // With no selection (-1) the search starts at item 0. Other negative selections give a
    // negative remainder, which adding count fixes: count 5 and selection -3 give -2, then 3.
    int64_t start = (int64_t(selection) + 1) % count;
    if (start < 0)
        start += count;
    for (int32_t k = 0; k < count; ++k) {
        int32_t i = int32_t((start + k) % count);
        qelValue text = textAt(i);
        // The first character is taken as a byte, so codes above 127 reach the tables unsigned.
        if (text.isString() && qelCount(text) > 0 && qelTypeAheadLetter(uint8_t(qelCharAt(text, 0))) == letter)
            return i;
    }
    return -1;
}

int32_t qelTypedWordMatch(
    int32_t count, int32_t selection, const std::string& word, const std::function<qelValue(int32_t index)>& textAt)
{
    if (count <= 0 || word.empty())
        return -1;
    auto begins = [&](int32_t i) {
        qelValue text = textAt(i);
        // A text shorter than the word cannot begin with it.
        if (!text.isString() || qelCount(text) < int32_t(word.size()))
            return false;
        const char* chars = qelCString(text);
        for (size_t k = 0; k < word.size(); ++k) {
            // Only the text's characters are folded here; the word's characters are compared as
            // given.
            if (qelSearchFold(uint8_t(chars[k])) != uint8_t(word[k]))
                return false;
        }
        return true;
    };
    // One character: from the item after the selection; more: from the selection itself.
    int64_t from = std::max<int64_t>(word.size() == 1 ? int64_t(selection) + 1 : selection, 0);
    // A selection of -1 starts at item 0 in both cases, since from is never below 0.
    for (int32_t k = 0; k < count; ++k) {
        int32_t i = int32_t((from + k) % count);
        if (begins(i))
            return i;
    }
    // A word of one letter repeated that begins no item is searched again as that single letter,
    // which steps on from the selection. The second call has a one-character word, so it never
    // recurses further.
    if (word.size() > 1 && word.find_first_not_of(word[0]) == std::string::npos)
        return qelTypedWordMatch(count, selection, word.substr(0, 1), textAt);
    return -1;
}
