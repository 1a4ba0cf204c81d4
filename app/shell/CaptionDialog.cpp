/*
 * Shows a text dialog whose "Texto" control takes the data's "Text", and ends it when a click
 * falls outside the dialog's own rectangle, which open records from its "Origin X", "Origin Y",
 * "Width" and "Height".
 */
#include "app/shell/CaptionDialog.h"

#include "app/shell/ShellClass.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"
#include "framework/ui/Perform.h"

void CaptionDialog::open(const qelValue& data)
{
    qelValue self = qelFormValue(this);
    loadResourceTable();
    VLTextDialog::open(data);
    if (data.type() == QEL_TABLE_TYPE && !qelGet(data, "Text").isNil()) {
        qelValue texto = qelResolve(getProperty("Texto"));
        qelPerform(texto, "SetText", qelGet(data, "Text"));
        qelPerformAction(texto, "Draw");
    }
    // Missing properties give a 5 by 5 rectangle at 0, 0.
    m_captionRect = qelRectValue(
        getInt("Origin X", 0), getInt("Origin Y", 0), getInt("Width", 5), getInt("Height", 5));
}

void CaptionDialog::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    qelValue self = qelFormValue(this);
    // The click still reaches the text dialog after ending it.
    if (!qelContainsPoint(m_captionRect, x, y))
        endDialog();
    VLTextDialog::mouseDown(x, y, modifiers, clicks);
}

QEL_REGISTER_CLASS(CaptionDialog, velarimClasses(), 26);
