/*
 * A combo box whose closed field is another control, named or given by "EditControl". Drawing the
 * field, choosing an item and opening or closing the list are passed on to that control with
 * qelPerform. Choosing an item replaces the control's text, opening writes the typed text back
 * into the selected item, and closing gives the control focus again. Without an edit control it
 * acts as ComboBox, apart from the isDown flag kept by markDown and markUp.
 */
#include "framework/ui/ComboEdit.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/Perform.h"

ComboEdit::ComboEdit(const qelValue& data)
    : ComboBox(data)
{
}

ComboEdit::~ComboEdit() = default;

void ComboEdit::setUp()
{
    ComboBox::setUp();
    editControl = getProperty("EditControl");
    // A string is taken as a control name and looked up in the active form. Anything that does not
    // end up as a control becomes nil, so the other methods fall back to ComboBox.
    if (editControl.isString()) {
        qelFormObject* form = qelFormOf(qelActiveForm());
        editControl = form ? form->findControl("Name", editControl) : qelNil;
    }
    if (editControl.type() != QEL_CONTROL_TYPE)
        editControl = qelNil;
}

void ComboEdit::drawField()
{
    if (editControl.isNil()) {
        ComboBox::drawField();
        return;
    }
    qelPerform(editControl, "Draw", qelNil);
}

void ComboEdit::setSelection(int32_t index, int32_t refresh)
{
    ComboBox::setSelection(index, refresh);
    if (editControl.isNil())
        return;
    // The text stays empty when there is no valid selection.
    qelValue text = qelEmptyString();
    if (selection >= 0 && selection < itemCount())
        text = qelValueToString(qelGet(list, selection));
    // Select all, replace, then select all again, so the new text ends up highlighted.
    qelPerform(editControl, "selectAll", qelNil);
    qelPerform(editControl, "replaceSel", text);
    qelPerform(editControl, "selectAll", qelNil);
}

void ComboEdit::markDown()
{
    isDown = 1;
    if (editControl.isNil() || selection < 0 || selection >= itemCount())
        return;
    // The typed text replaces the selected item before the list opens, so the list shows the edit.
    qelValue typed = qelPerform(editControl, "stringValue", qelNil);
    if (!typed.isNil())
        qelPut(list, selection, typed);
}

void ComboEdit::markUp()
{
    isDown = 0;
    if (editControl.isNil())
        return;
    // Closing hands focus back to the edit control in the active form.
    if (qelFormObject* form = qelFormOf(qelActiveForm()))
        form->setActiveControl(editControl, 1);
}

QEL_REGISTER_CLASS(ComboEdit, qelFrameworkControlClasses(), 7);
