/*
 * Ends an open in-place editor on the press or key that closes it, before the form handles that
 * input as it would without an editor.
 */
#include "framework/ui/InPlaceEditing.h"

#include "framework/runtime/KeyCodes.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/FormObject.h"

bool qelInPlaceEditing::editorPress(qelFormObject& form, int32_t x, int32_t y)
{
    qelValue editor = currentEditor();
    if (editor.isNil())
        return false;
    form.globalToLocal(x, y);
    qelControlObject* object = qelControlOf(editor);
    // A press on the editor itself is not handled here, so the caller passes it on as usual.
    if (object && object->hitTest(x, y))
        return false;
    endEdit(true);
    // Asked again after endEdit: still open means the text was refused, and the press stops here.
    return !currentEditor().isNil();
}

bool qelInPlaceEditing::editorKey(qelFormObject& form, int32_t code)
{
    if (code != QEL_KEY_ENTER && code != QEL_KEY_ESCAPE && code != QEL_KEY_TAB)
        return false;
    if (currentEditor().isNil())
        return false;
    // Asked before endEdit, while the editor is still open.
    qelValue next = keysAfterEdit(code);
    endEdit(code != QEL_KEY_ESCAPE);
    // An editor that could not take what was typed stays open and keeps the keys.
    if (!currentEditor().isNil())
        return true;
    if (!next.isNil())
        form.setActiveControl(next, 1);
    // Tab comes back unused, so the caller moves the focus on from next.
    return code != QEL_KEY_TAB;
}
