/*
 * Closes the dialog on "OKButton" or "Fechar". Any other control is ignored.
 */
#include "app/shell/SobreDlg.h"

#include "app/shell/ShellClass.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/ListScrolling.h"

void SobreDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    // Values that are not controls are ignored.
    if (!object)
        return;
    qelValue name = object->getProperty("Name");
    if (name == "OKButton" || name == "Fechar")
        endDialog();
}

QEL_REGISTER_CLASS(SobreDlg, velarimClasses(), 31);
