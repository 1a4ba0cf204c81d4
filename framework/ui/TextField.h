#pragma once

// TextField: the one-line text entry. The text is the property "StringValue" (cp1252); the field
// draws it inside its "Hot Spot" and edits it with a caret, a selection, word-wise movement, cut,
// copy and paste through the clipboard, a one-step undo that swaps, and limits:
//
//   "BackgroundColor" (0xFFFFFF), "SelectionColor" (0x808080), "ForegroundColor" (1)
//   "Align"             "Right" aligns the text to the right edge
//   "IndentX"           extra inset of the text on each side (the fixed inset is 2)
//   "Save Background"   keep the screen under the field and draw it instead of filling
//   "Scrollable"        (true) scroll sideways in steps of 50 pixels to keep the caret visible
//   "Border"            frame the hot spot in the foreground colour
//   "Font"              the text's font (left selected on the port)
//   "MaxLength", "MaxValue", "MinValue"   limits checked at every edit typed or pasted (a text
//                       the application sets is held whole)
//   "Filter"            the characters that typing and pasting may insert; where it takes "-"
//                       (a field a figure is typed in) the minus sign (U+2212) and the en dash
//                       typed are read as "-"
//   "NotifyOnEachKey"   the form handles the field after every edit from the keyboard
//   "NotifyKillFocus"   the boolean true: the form handles the field when it loses the focus
//   "Format"            one "%...lf" or "%...ld" conversion the text is reprinted with when set
//                       by "setText" and when the field loses the focus
//
// Keys edit the field's own copy of the text, which "StringValue" takes whenever it is read (the
// property, the verbs) and when the field loses the focus; only the characters that can show are
// drawn: an edit costs what it changes, however long the text.
//
// A character typed that the field cannot hold (outside "Filter", a control character, one that
// cp1252 lacks and that arrives as its Unicode number) is refused with a beep, as one past
// "MaxLength" is: nothing typed is dropped without a sign.
//
// Verbs: "selectAll", "replaceSel" (string), "stringValue"/"getText"/"GetText", "deactivate",
// "setText"/"SetText" (string); the rest go to the media control layer ("Draw" among them).

#include "framework/ui/MediaControlObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TextField : public qelMediaControlObject {
public:
    explicit TextField(const qelValue& data);
    ~TextField() override;

    const char* className() const override { return "TextField"; }
    qelNamedObject* newInstance(const qelValue& data) override { return new TextField(data); }
    qelValue perform(const qelValue& action, const qelValue& data) override;
    // "StringValue" read is the text as edited; written or removed, it is the field's text from
    // then on.
    qelValue getProperty(const qelValue& key) override;
    qelValue propertyAt(int32_t slot) override;
    void setProperty(const qelValue& key, const qelValue& value) override;
    void removeProperty(const qelValue& key) override;
    void draw() override;
    void drawPressed() override { }
    int32_t canActivate() override { return 1; }
    // Focus gained: the whole text selected. The control root's "Active" is not written.
    void activate() override;
    // Focus lost: reformatted, reported when asked to, the selection collapsed to position 1.
    void deactivate() override;
    // 1 when the form is to handle the field: Enter, and edits under "NotifyOnEachKey".
    int32_t key(int32_t code, int32_t modifiers) override;
    qelValue getCursor() override;
    qelValue cursorAt(int32_t, int32_t) override { return getCursor(); }
    // Places the caret, selects a word (two clicks) or everything (three), or drags a selection.
    // Always 0: a click never makes the form handle the field.
    int32_t track(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
    // The text area as of the last draw.
    int32_t hotSpotLeft() override { return textLeft; }
    int32_t hotSpotTop() override { return textTop; }
    int32_t hotSpotWidth() override { return textWidth; }
    int32_t hotSpotHeight() override { return textHeight; }

    // "StringValue"; the empty string when the control has no such property (a stored nil stays
    // nil).
    qelValue text();
    // The caret to index (clamped to the text), the anchor to anchor (negative: the index).
    void setSelection(int32_t index, int32_t anchor);
    // The caret and the moving end to index; the anchor stays.
    void extendSelection(int32_t index);
    // Replaces the selection with the string (nil or another value: the empty string) unless a
    // limit refuses the result, which beeps and leaves the text as it was. A text already longer
    // than "MaxLength" (given by "setText") may be shortened or typed over, not lengthened.
    virtual void replaceSel(const qelValue& replacement);
    qelValue selectedText();
    void copy();
    // The clipboard's text, when every character of it could be typed into the field.
    void paste();
    void undo();
    // Puts back the text the field had when it was last activated, wholly selected.
    void restoreActivationText();
    // Forward: the first space at or after the index, else the length. Backward: one past the
    // first space at or before the index, else 0.
    int32_t wordBoundary(int32_t index, bool forward);
    void clickAt(int32_t x, int32_t y, bool extend);
    // The text reprinted with "Format" (a fatal error for a format that is not allowed).
    qelValue formatted(const qelValue& text);

    int32_t textLeft = 0;
    int32_t textTop = 0;
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    int32_t caretIndex = 0;
    int32_t selectionEnd = 0;
    int32_t selectionAnchor = 0;
    int32_t textLength = 0;
    int32_t undoSelectionEnd = 0;
    int32_t undoSelectionAnchor = 0;
    int32_t scrollOffset = 0;
    int32_t focused = 0;
    int32_t scrollable = 1;
    // The x of each caret position 0 ... textLength from the text's start, as of the last draw.
    // They are measured once for a text and kept: a draw of the same text in the same font reuses
    // them, and an edit measures only the characters it inserts.
    std::vector<int32_t> caretPositions;
    qelValue filter;
    qelValue cursor;
    qelValue activationText;

protected:
    // Whether typing or pasting may insert the character: inside "Filter", printable cp1252.
    bool mayInsert(int32_t character);
    // The beep of a refused edit.
    static void refuse();
    // The character typed as a field that takes figures reads it: "-" for a minus sign or an en
    // dash where "Filter" takes "-" and not the character itself; any other as it is.
    int32_t figureCharacter(int32_t code);

private:
    // The length of the text now, and both selection ends kept inside it: the application may
    // have stored a shorter "StringValue" since the last draw.
    void syncWithText();
    // replaceSel; with `limited` false no limit is checked ("setText", the activation's text put
    // back): what the application gives the field is held whole.
    void replaceSelection(const qelValue& replacement, bool limited);
    void redrawWithCaret();
    void showCaretNow();
    // The x of each caret position of the text in the port's current font.
    std::vector<int32_t> measureCaretPositions(std::string_view text, bool alignRight, int32_t width);
    // Selects the field's "Font", when it has one, and answers the font the port now draws in.
    qelValue selectFont();
    // Whether caretPositions hold the positions of the text as it is now in that font, as the
    // field is laid out.
    bool measuredFor(const qelValue& font);
    // Makes caretPositions those of the text that replacing [start, end) of the measured text
    // with `inserted` gives: the inserted characters measured, the ones after them moved.
    void spliceCaretPositions(int32_t start, int32_t end, std::string_view inserted);
    // Whether `edited` holds the text: loaded from "StringValue" when that is a string (false when
    // it is not).
    bool holdText();
    // Holds the text: one that is no string becomes the empty string.
    void holdAnyText();
    // Writes the text as edited into "StringValue" when it is newer.
    void publishText();
    // Replaces [start, start + count) of the text as edited with `inserted`; the undo swaps back.
    void editText(int32_t start, int32_t count, std::string_view inserted);
    // The characters [first, last) of the text whose cells meet the text area, as of the last
    // draw's positions and scroll.
    std::pair<int32_t, int32_t> shownRange() const;
    int32_t notifyResult();

    // The text as keys edit it. "StringValue" takes it when it is read (getProperty), not at every
    // key, so that a key costs what it changes, not a copy of the whole text: `edited` holds the
    // text while `held`, and "StringValue" is older while `unpublished`. A write of "StringValue"
    // from outside drops it.
    std::string edited;
    bool held = false;
    bool unpublished = false;
    // Counts the changes of the text, so that the positions measured know theirs.
    uint64_t textVersion = 0;
    // The undo: the characters [undoStart, undoStart + undoCount) of the text replaced the text
    // `undoRemoved`; `undoHeld` once there was an edit.
    bool undoHeld = false;
    int32_t undoStart = 0;
    int32_t undoCount = 0;
    std::string undoRemoved;
    // What caretPositions were measured for: the text's version, the font, the alignment and
    // the width of the text area.
    uint64_t measuredVersion = ~uint64_t(0);
    qelValue measuredFont;
    bool measuredAlignRight = false;
    int32_t measuredWidth = 0;
};
