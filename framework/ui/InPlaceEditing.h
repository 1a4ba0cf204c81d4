#pragma once

// qelInPlaceEditing: the one way every in-place editor of the program ends. An in-place editor is
// a control a screen lays over a cell or a row of a list to edit what it shows there (the text
// field over an agenda row or reminder, the number field over a search criterion, the list of
// values under one). While such an editor is open:
//   - Enter ends the edit keeping what was typed; the key goes no further.
//   - Escape ends it dropping what was typed; the key goes no further. Nothing else drops it.
//   - Tab keeps what was typed, as Enter does, and moves on as it would from the control the
//     screen names (the list edited): left open behind the focus, the edit would later be
//     written into whatever row was selected by then.
//   - A press outside the editor keeps what was typed, as Enter does, and then does what it
//     does there (opens the row pressed, runs the button pressed): what was typed is never lost
//     to a press elsewhere. A press inside goes to the editor.
// An editor may refuse what was typed (a text it cannot read): the edit then does not end, the
// editor stays open with the keys, and the key or press that tried to end it goes no further.
// A screen with such an editor answers the three questions below and passes every press and
// key through editorPress and editorKey before handling them as it would without an editor.

#include "framework/runtime/Value.h"

#include <cstdint>

class qelFormObject;

class qelInPlaceEditing {
public:
    virtual ~qelInPlaceEditing() = default;

    // The editor open now, nil when none is.
    virtual qelValue currentEditor() = 0;
    // Ends the open edit, keeping what was typed (as Enter does) or dropping it.
    virtual void endEdit(bool keep) = 0;
    // The control that takes the keys once the key (Enter, Escape or Tab) has ended the edit;
    // Tab moves on from it. Nil: no control takes them. Asked while the editor is still open.
    virtual qelValue keysAfterEdit(int32_t key) = 0;

    // A press at the window point x, y of the form: outside the open editor, the edit ends
    // keeping what was typed. The caller then handles the press as usual, unless the answer is
    // true: the editor refused what was typed and the press goes no further.
    bool editorPress(qelFormObject& form, int32_t x, int32_t y);
    // A key with an editor open: Enter, Escape and Tab end the edit. True when the key is used
    // up (Enter, Escape); Tab is left for the caller to move on with.
    bool editorKey(qelFormObject& form, int32_t code);
};
