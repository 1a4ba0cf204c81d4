/*
 * Ends the rules dialog on its "Fechar" or "Ok" button; any other control goes to the base
 * dialog's own handling.
 */
#include "app/personal/JogoRegrasDlg.h"

#include "app/personal/QuizGame.h"
#include "app/shell/ShellClass.h"
#include "framework/ui/ControlObject.h"

void JogoRegrasDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? object->getProperty("Name") : qelNil;
    if (name == "Fechar" || name == "Ok")
        endDialog();
    else
        qelDialogObject::handleControl(control);
}

QEL_REGISTER_CLASS(JogoRegrasDlg, velarimClasses(), 37);
