#include "framework/ui/TextField.h"

#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Region.h"
#include "framework/display/WindowObject.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/FieldFormat.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int32_t SHIFT = 1;
constexpr int32_t CONTROL = 2;
constexpr int32_t ALT = 4;

constexpr int32_t COPY_CODE = 3;
constexpr int32_t BACKSPACE_CODE = 8;
constexpr int32_t FIELD_ENTER_CODE = 13;
constexpr int32_t PASTE_CODE = 22;
constexpr int32_t CUT_CODE = 24;
constexpr int32_t UNDO_CODE = 26;

// The text scrolls sideways in steps of this many pixels.
constexpr int32_t SCROLL_STEP = 50;
// The text area lies this far inside the hot spot on every side.
constexpr int32_t INSET = 2;
// The row left above the text line for an accent over a capital (draw).
constexpr int32_t ACCENT_ROW = 1;
// The caret's width in pixels.
constexpr int32_t CARET_WIDTH = 2;
// The colour of the text of a disabled field.
constexpr int32_t DISABLED_TEXT = 0xC0C0C0;
// The simple beep of MessageBeep.
constexpr uint32_t SIMPLE_BEEP = 0xFFFFFFFF;

// Floor division for a positive divisor: scrolling works in whole steps either way.
int32_t floorDiv(int32_t a, int32_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TextField::TextField(const qelValue& data)
    : qelMediaControlObject(data)
{
}

TextField::~TextField() = default;

qelValue TextField::text()
{
    publishText();
    if (!hasProperty("StringValue"))
        return qelEmptyString();
    return getProperty("StringValue");
}

bool TextField::holdText()
{
    if (held)
        return true;
    qelValue value = qelMediaControlObject::getProperty("StringValue");
    if (!value.isString())
        return false;
    edited.assign(qelCString(value), size_t(qelCount(value)));
    held = true;
    unpublished = false;
    return true;
}

void TextField::holdAnyText()
{
    if (holdText())
        return;
    qelMediaControlObject::setProperty("StringValue", qelEmptyString());
    ++textVersion;
    holdText();
}

void TextField::publishText()
{
    if (!held || !unpublished)
        return;
    qelMediaControlObject::setProperty("StringValue", qelStringValueN(edited.data(), int32_t(edited.size())));
    unpublished = false;
}

void TextField::editText(int32_t start, int32_t count, std::string_view inserted)
{
    bool measured = measuredFor(selectFont());
    if (measured)
        spliceCaretPositions(start, start + count, inserted);
    undoHeld = true;
    undoStart = start;
    undoCount = int32_t(inserted.size());
    undoRemoved = edited.substr(size_t(start), size_t(count));
    edited.replace(size_t(start), size_t(count), inserted);
    unpublished = true;
    ++textVersion;
    if (measured)
        measuredVersion = textVersion;
}

qelValue TextField::getProperty(const qelValue& key)
{
    if (key == "StringValue")
        publishText();
    return qelMediaControlObject::getProperty(key);
}

qelValue TextField::propertyAt(int32_t slot)
{
    publishText();
    return qelMediaControlObject::propertyAt(slot);
}

void TextField::setProperty(const qelValue& key, const qelValue& value)
{
    if (key == "StringValue") {
        // The undo puts back the text before the last edit whatever is written since: it now
        // takes the whole text out.
        if (undoHeld) {
            std::string before = holdText() ? edited : std::string();
            size_t at = std::min(size_t(undoStart), before.size());
            before.replace(at, std::min(size_t(undoCount), before.size() - at), undoRemoved);
            undoStart = 0;
            undoCount = value.isString() ? qelCount(value) : 0;
            undoRemoved = std::move(before);
        }
        held = false;
        unpublished = false;
        ++textVersion;
    }
    qelMediaControlObject::setProperty(key, value);
}

void TextField::removeProperty(const qelValue& key)
{
    if (key == "StringValue") {
        held = false;
        unpublished = false;
        ++textVersion;
    }
    qelMediaControlObject::removeProperty(key);
}

void TextField::refuse()
{
    qelMessageBeep(SIMPLE_BEEP);
}

void TextField::syncWithText()
{
    textLength = holdText() ? int32_t(edited.size()) : 0;
    selectionEnd = std::clamp(selectionEnd, 0, textLength);
    selectionAnchor = std::clamp(selectionAnchor, 0, textLength);
    caretIndex = std::clamp(caretIndex, 0, textLength);
}

int32_t TextField::notifyResult()
{
    return getBool("NotifyOnEachKey", 0) ? 1 : 0;
}

// --- Drawing ---------------------------------------------------------------------------------

std::vector<int32_t> TextField::measureCaretPositions(std::string_view value, bool alignRight, int32_t width)
{
    std::vector<int32_t> positions;
    positions.reserve(value.size() + 1);
    positions.push_back(0);
    int32_t total = 0;
    // Each character is measured by itself, so a position never depends on its neighbours.
    for (char c : value) {
        int32_t w = 0;
        int32_t h = 0;
        qelStringWidth(qelStringValueN(&c, 1), &w, &h);
        total += w;
        positions.push_back(total);
    }
    if (alignRight && width > 0) {
        for (int32_t& x : positions)
            x += width - total;
    }
    return positions;
}

qelValue TextField::selectFont()
{
    if (hasProperty("Font"))
        qelSetFont(getProperty("Font"));
    qelWindowObject* port = qelMainPort();
    return port ? port->font : qelNil;
}

bool TextField::measuredFor(const qelValue& font)
{
    return measuredVersion == textVersion && font == measuredFont
        && (getProperty("Align") == "Right") == measuredAlignRight && textWidth == measuredWidth;
}

void TextField::spliceCaretPositions(int32_t start, int32_t end, std::string_view inserted)
{
    std::vector<int32_t> added = measureCaretPositions(inserted, false, 0);
    int32_t x = caretPositions[size_t(start)];
    int32_t moved = x + added.back() - caretPositions[size_t(end)];
    caretPositions.erase(caretPositions.begin() + start + 1, caretPositions.begin() + end + 1);
    caretPositions.insert(caretPositions.begin() + start + 1, added.begin() + 1, added.end());
    size_t after = size_t(start) + added.size();
    for (size_t i = size_t(start) + 1; i < after; ++i)
        caretPositions[i] += x;
    for (size_t i = after; i < caretPositions.size(); ++i)
        caretPositions[i] += moved;
    // Aligned to the right, the text keeps its end at the area's right edge.
    if (measuredAlignRight && measuredWidth > 0) {
        for (int32_t& position : caretPositions)
            position -= moved;
    }
}

std::pair<int32_t, int32_t> TextField::shownRange() const
{
    // A glyph may reach past its cell: a line's height more on either side takes it in.
    int32_t from = -scrollOffset - textHeight;
    int32_t to = -scrollOffset + textWidth + textHeight;
    auto begin = caretPositions.begin();
    int32_t first = int32_t(std::upper_bound(begin, caretPositions.end(), from) - begin) - 1;
    int32_t last = int32_t(std::lower_bound(begin, caretPositions.end(), to) - begin);
    return { std::max(first, 0), std::min(last, textLength) };
}

void TextField::draw()
{
    if (!isVisible())
        return;
    qelValue spot = hotSpot();
    if (spot.isNil())
        return;
    int32_t background = getInt("BackgroundColor", 0xFFFFFF);
    int32_t selectionColor = getInt("SelectionColor", 0x808080);
    int32_t foreground = getInt("ForegroundColor", 1);
    bool alignRight = getProperty("Align") == "Right";
    int32_t indent = getInt("IndentX", 0);
    int32_t previousBack = qelSetBackColor(-1);

    int32_t spotLeft = qelLeft(spot);
    int32_t spotTop = qelTop(spot);
    int32_t spotWidth = qelWidth(spot);
    int32_t spotHeight = qelHeight(spot);
    textLeft = spotLeft + indent + INSET;
    textTop = spotTop + INSET;
    textWidth = spotWidth - 2 * indent - 2 * INSET;
    textHeight = spotHeight - 2 * INSET;

    if (savedBackground.isNil() && getBool("Save Background", 0))
        savedBackground = qelGrabWindowImage(spotLeft, spotTop, spotWidth, spotHeight);
    if (!savedBackground.isNil())
        qelShowImageAt(savedBackground, spotLeft, spotTop, 0, 0, 0, 0);
    else
        qelRectangle(spotLeft, spotTop, spotWidth, spotHeight - 1, background);

    scrollable = getBool("Scrollable", 1);
    bool bordered = getBool("Border", 0);
    if (bordered) {
        qelSetLineWidth(1);
        qelFrameRegion(spot, foreground);
    }

    // No "StringValue" is the empty text.
    if (!holdText() && hasProperty("StringValue")) {
        // A stored nil (or anything but a string) shows nothing and has no positions.
        caretIndex = selectionEnd = selectionAnchor = textLength = 0;
        caretPositions.assign(1, 0);
        measuredVersion = ~uint64_t(0);
        qelSetBackColor(previousBack);
        return;
    }
    bool hasFont = hasProperty("Font");
    qelValue font = selectFont();
    std::string_view value = held ? std::string_view(edited) : std::string_view();
    if (!measuredFor(font)) {
        caretPositions = measureCaretPositions(value, alignRight, textWidth);
        measuredVersion = textVersion;
        measuredFont = font;
        measuredAlignRight = alignRight;
        measuredWidth = textWidth;
    }
    textLength = int32_t(value.size());
    selectionEnd = std::clamp(selectionEnd, 0, textLength);
    selectionAnchor = std::clamp(selectionAnchor, 0, textLength);
    if (selectionEnd == selectionAnchor)
        caretIndex = selectionEnd;
    caretIndex = std::clamp(caretIndex, 0, int32_t(caretPositions.size()) - 1);

    int32_t x = caretPositions[size_t(caretIndex)] + scrollOffset;
    if (x >= textWidth)
        scrollOffset = scrollable ? scrollOffset - SCROLL_STEP * floorDiv(x - textWidth + SCROLL_STEP, SCROLL_STEP) : 0;
    else if (x < 0 && scrollable)
        scrollOffset += SCROLL_STEP * floorDiv(SCROLL_STEP - 1 - x, SCROLL_STEP);

    if (focused && selectionEnd != selectionAnchor) {
        int32_t lo = std::min(selectionEnd, selectionAnchor);
        int32_t hi = std::max(selectionEnd, selectionAnchor);
        int32_t x0 = textLeft + scrollOffset + caretPositions[size_t(lo)];
        int32_t w = caretPositions[size_t(hi)] - caretPositions[size_t(lo)];
        if (x0 < textLeft) {
            w -= textLeft - x0;
            x0 = textLeft;
        }
        if (x0 + w > textLeft + textWidth)
            w = textLeft + textWidth - x0;
        if (w > 0)
            qelRectangle(x0, textTop, w, textHeight, selectionColor);
    }

    // The rows the field paints again at every draw (its background, one row less than the hot
    // spot), inside its border: a font as high as the text area, or higher, is drawn into the
    // inset above and below it, which is the field's too, and nothing is left behind outside.
    int32_t insideTop = spotTop + (bordered ? 1 : 0);
    int32_t insideHeight = spotHeight - 1 - (bordered ? 1 : 0);
    int32_t offset = 0;
    if (hasFont) {
        int32_t w = 0;
        int32_t h = 0;
        qelMeasureString(qelStringValue("|"), font, &w, &h);
        offset = std::max(-2, (textHeight - h) / 2 - 1);
        // The accent over a capital letter may stand a row above the font's ascent, which is
        // rounded to the pixel: the line starts at least a row below the inside's top, so that
        // the accent is drawn within the field instead of cut off by its top.
        offset = std::max(offset, insideTop + ACCENT_ROW - textTop);
    }
    int32_t previousColor = qelSetColor(isEnabled() ? foreground : DISABLED_TEXT);
    qelClipRect(textLeft, insideTop, textWidth, insideHeight);
    // Only the characters that can show are drawn: the rest of a long text lies outside the area.
    auto [first, last] = shownRange();
    qelValue shown = qelStringValueN(value.data() + first, last - first);
    if (first == 0 && last == textLength) {
        qelDrawTextInRect(shown, textLeft + scrollOffset, textTop + offset, textWidth, textHeight, alignRight ? 2 : 0, 0);
    } else if (first < last) {
        int32_t left = caretPositions[size_t(first)];
        qelDrawTextInRect(shown, textLeft + scrollOffset + left, textTop + offset,
            std::max(caretPositions[size_t(last)] - left, 1), textHeight, 0, 0);
    }
    qelResetClip();
    qelSetColor(previousColor);
    qelSetBackColor(previousBack);
}

void TextField::showCaretNow()
{
    size_t index = size_t(std::clamp(caretIndex, 0, int32_t(caretPositions.size()) - 1));
    int32_t x = caretPositions.empty() ? 0 : caretPositions[index];
    qelShowCaret(textLeft + scrollOffset + x, textTop, CARET_WIDTH, textHeight);
}

void TextField::redrawWithCaret()
{
    if (focused)
        qelHideCaret();
    draw();
    if (focused)
        showCaretNow();
}

// --- Selection and editing -------------------------------------------------------------------

void TextField::setSelection(int32_t index, int32_t anchor)
{
    syncWithText();
    index = std::clamp(index, 0, textLength);
    if (anchor < 0)
        anchor = index;
    caretIndex = selectionEnd = index;
    selectionAnchor = std::min(anchor, textLength);
    redrawWithCaret();
}

void TextField::extendSelection(int32_t index)
{
    syncWithText();
    index = std::clamp(index, 0, textLength);
    caretIndex = selectionEnd = index;
    qelHideCaret();
    draw();
    if (focused)
        showCaretNow();
}

void TextField::replaceSel(const qelValue& replacement)
{
    replaceSelection(replacement, true);
}

void TextField::replaceSelection(const qelValue& replacement, bool limited)
{
    std::string_view inserted
        = replacement.isString() ? std::string_view(qelCString(replacement), size_t(qelCount(replacement))) : "";
    holdAnyText();
    syncWithText();
    if (selectionAnchor < selectionEnd)
        std::swap(selectionAnchor, selectionEnd);
    int32_t start = selectionEnd;
    int32_t end = selectionAnchor;
    undoSelectionEnd = start;
    undoSelectionAnchor = end;

    int32_t resultLength = textLength - (end - start) + int32_t(inserted.size());
    bool refused = false;
    // Each limit counts only as an int (another value is 0, refusing everything). A text given
    // longer than "MaxLength" stays whole: only an edit that makes it longer still is refused, so
    // that it can be shortened, or a part of it typed over.
    if (limited) {
        if (hasProperty("MaxLength") && resultLength > getInt("MaxLength", 0) && resultLength > textLength) {
            refused = true;
        } else if (hasProperty("MaxValue") || hasProperty("MinValue")) {
            std::string result = edited;
            result.replace(size_t(start), size_t(end - start), inserted);
            int32_t number = qelIntValue(qelStringValueN(result.data(), int32_t(result.size())));
            refused = (hasProperty("MaxValue") && number > getInt("MaxValue", 0))
                || (hasProperty("MinValue") && number < getInt("MinValue", 0));
        }
    }
    if (refused) {
        refuse();
        // Nothing changes; the undo swaps the selection alone.
        inserted = {};
        end = start;
        resultLength = textLength;
    }
    editText(start, end - start, inserted);
    caretIndex = selectionEnd = selectionAnchor = start + int32_t(inserted.size());
    textLength = resultLength;
    if (focused)
        qelHideCaret();
    scrollOffset = 0;
    draw();
    if (focused)
        showCaretNow();
}

qelValue TextField::selectedText()
{
    syncWithText();
    int32_t lo = std::min(selectionEnd, selectionAnchor);
    int32_t hi = std::max(selectionEnd, selectionAnchor);
    return holdText() ? qelStringValueN(edited.data() + lo, hi - lo) : qelEmptyString();
}

void TextField::copy()
{
    syncWithText();
    if (selectionEnd != selectionAnchor)
        qelCopyTextToClipboard(selectedText());
}

bool TextField::mayInsert(int32_t character)
{
    if (filter.isString() && qelFindChar(filter, character, 0) < 0)
        return false;
    return character >= 32 && character < 256;
}

int32_t TextField::figureCharacter(int32_t code)
{
    // The minus sign, which cp1252 lacks, and the en dash (cp1252 0x96): what a desktop's minus
    // key, a keypad or an input method may give where "-" is meant.
    constexpr int32_t MINUS_SIGN = 0x2212;
    constexpr int32_t EN_DASH = 0x96;
    bool takesHyphen = filter.isString() && qelFindChar(filter, '-', 0) >= 0;
    if (takesHyphen && (code == MINUS_SIGN || (code == EN_DASH && qelFindChar(filter, EN_DASH, 0) < 0)))
        return '-';
    return code;
}

void TextField::paste()
{
    qelValue pasted = qelPasteTextFromClipboard();
    if (pasted.isNil())
        return;
    // Pasted text passes the same rules as typed text: a line break, a tab or a character
    // outside "Filter" refuses the whole paste rather than slipping into the field.
    const char* bytes = qelCString(pasted);
    for (int32_t i = 0, n = qelCount(pasted); i < n; ++i) {
        if (!mayInsert(uint8_t(bytes[i]))) {
            refuse();
            return;
        }
    }
    replaceSel(pasted);
}

void TextField::undo()
{
    if (!undoHeld)
        return;
    holdAnyText();
    std::string removed = undoRemoved;
    int32_t start = std::clamp(undoStart, 0, int32_t(edited.size()));
    editText(start, std::clamp(undoCount, 0, int32_t(edited.size()) - start), removed);
    std::swap(selectionEnd, undoSelectionEnd);
    std::swap(selectionAnchor, undoSelectionAnchor);
    syncWithText();
    caretIndex = selectionEnd;
    qelHideCaret();
    draw();
    showCaretNow();
}

void TextField::restoreActivationText()
{
    if (activationText.isNil())
        return;
    qelValue restored = activationText;
    setSelection(textLength, 0);
    replaceSelection(restored, false);
}

int32_t TextField::wordBoundary(int32_t index, bool forward)
{
    if (!holdText())
        return 0;
    const char* bytes = edited.data();
    int32_t n = int32_t(edited.size());
    if (forward) {
        for (int32_t i = std::max(index, 0); i < n; ++i) {
            if (bytes[i] == ' ')
                return i;
        }
        return n;
    }
    for (int32_t i = std::min(index, n - 1); i >= 0; --i) {
        if (bytes[i] == ' ')
            return i + 1;
    }
    return 0;
}

void TextField::clickAt(int32_t x, int32_t, bool extend)
{
    if (textLength <= 0 || caretPositions.size() < size_t(textLength) + 1)
        return;
    int32_t prev = textLeft + scrollOffset + caretPositions[0];
    int32_t i = 0;
    while (i < textLength) {
        int32_t next = textLeft + scrollOffset + caretPositions[size_t(i) + 1];
        if ((prev + next) / 2 > x)
            break;
        ++i;
        prev = next;
    }
    if (extend) {
        if (i != selectionEnd)
            extendSelection(i);
    } else {
        setSelection(i, -1);
    }
}

qelValue TextField::formatted(const qelValue& value)
{
    qelValue format = getProperty("Format");
    std::string f = format.isString() ? std::string(qelCString(format), size_t(qelCount(format))) : std::string();
    std::optional<std::string> printed = qelFormatFieldNumber(f, value.isString() ? qelCString(value) : "");
    if (!printed) {
        qelError(qelValue("Format type not allowed: ") + (format.isString() ? format : qelEmptyString()));
        return value;
    }
    return qelStringValueN(printed->data(), int32_t(printed->size()));
}

// --- Verbs, keys, mouse and focus ------------------------------------------------------------

qelValue TextField::perform(const qelValue& action, const qelValue& data)
{
    if (action == "selectAll") {
        setSelection(textLength, 0);
        return qelNil;
    }
    if (action == "replaceSel") {
        replaceSel(data);
        return qelNil;
    }
    if (action == "stringValue" || action == "getText" || action == "GetText")
        return text();
    if (action == "deactivate") {
        deactivate();
        return qelNil;
    }
    if (action == "setText" || action == "SetText") {
        setSelection(textLength, 0);
        qelValue newText = hasProperty("Format") ? formatted(data) : data;
        // The text given is held whole, whatever the limits: they stop what is typed, and a
        // field that refused its text would show, and give back, another.
        replaceSelection(newText, false);
        setSelection(textLength, 0);
        return qelNil;
    }
    return qelMediaControlObject::perform(action, data);
}

int32_t TextField::key(int32_t code, int32_t modifiers)
{
    syncWithText();
    bool shift = modifiers & SHIFT;
    bool control = modifiers & CONTROL;
    switch (code) {
    case COPY_CODE:
        copy();
        return 0;
    case BACKSPACE_CODE:
        if (selectionEnd == selectionAnchor && selectionEnd >= 1)
            --selectionEnd;
        replaceSel(qelEmptyString());
        return notifyResult();
    case FIELD_ENTER_CODE:
        return 1;
    case PASTE_CODE:
        paste();
        return notifyResult();
    case CUT_CODE:
        copy();
        replaceSel(qelEmptyString());
        return notifyResult();
    case UNDO_CODE:
        undo();
        return notifyResult();
    case QEL_KEY_INSERT:
    case QEL_KEY_PAGE_UP:
    case QEL_KEY_PAGE_DOWN:
    case QEL_KEY_UP:
    case QEL_KEY_DOWN:
        return 0;
    case QEL_KEY_DELETE:
        if (control) {
            // Everything from the caret to the end goes.
            selectionAnchor = textLength;
            replaceSel(qelEmptyString());
        } else if (selectionEnd != selectionAnchor) {
            replaceSel(qelEmptyString());
        } else if (selectionEnd < textLength) {
            ++selectionAnchor;
            replaceSel(qelEmptyString());
        }
        return notifyResult();
    case QEL_KEY_HOME:
        if (shift)
            extendSelection(0);
        else
            setSelection(0, -1);
        return 0;
    case QEL_KEY_END:
        if (shift)
            extendSelection(textLength);
        else
            setSelection(textLength, -1);
        return 0;
    case QEL_KEY_LEFT:
    case QEL_KEY_RIGHT: {
        int32_t target;
        if (code == QEL_KEY_LEFT)
            target = control ? wordBoundary(selectionEnd - 1, false) - 1 : selectionEnd - 1;
        else
            target = control ? wordBoundary(selectionEnd, true) + 1 : selectionEnd + 1;
        if (shift)
            extendSelection(target);
        else
            setSelection(target, -1);
        return 0;
    }
    default:
        break;
    }
    if (modifiers & (CONTROL | ALT))
        return 0;
    code = figureCharacter(code);
    if (!mayInsert(code)) {
        refuse();
        return 0;
    }
    if (selectionEnd == selectionAnchor && hasProperty("MaxLength") && getInt("MaxLength", 0) == textLength) {
        refuse();
        return 0;
    }
    char character = char(code);
    replaceSel(qelStringValueN(&character, 1));
    return notifyResult();
}

int32_t TextField::track(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    syncWithText();
    if (clicks == 3) {
        setSelection(textLength, 0);
        return 0;
    }
    if (clicks == 2) {
        setSelection(wordBoundary(selectionEnd, true), wordBoundary(selectionEnd, false));
        return 0;
    }
    clickAt(x, y, modifiers & SHIFT);
    while (true) {
        qelEvent event;
        qelGetEvent(event, QEL_DRAG_EVENT | QEL_MOUSE_UP_EVENT, -1);
        // An empty event comes only when nothing can be posted any more: the drag ends there.
        if (event.type != QEL_DRAG_EVENT)
            break;
        qelLocalizeEvent(event);
        clickAt(event.x, event.y, true);
    }
    return 0;
}

qelValue TextField::getCursor()
{
    if (cursor.isNil())
        cursor = qelIBeamCursor();
    return cursor;
}

void TextField::activate()
{
    if (text().isNil())
        setProperty("StringValue", qelEmptyString());
    filter = hasProperty("Filter") ? getProperty("Filter") : qelNil;
    activationText = text();
    focused = 1;
    syncWithText();
    setSelection(textLength, 0);
}

void TextField::deactivate()
{
    // Leaving the field, "StringValue" takes the text for every reader, a reader of the whole
    // table among them (the encoder).
    publishText();
    if (hasProperty("Format"))
        setProperty("StringValue", formatted(text()));
    qelValue notify = getProperty("NotifyKillFocus");
    if (notify.type() == QEL_BOOLEAN_TYPE && notify.payload() != 0)
        qelHandleActiveControl();
    setSelection(1, -1);
    focused = 0;
    qelHideCaret();
}

QEL_REGISTER_CLASS(TextField, qelFrameworkControlClasses(), 15);
