/*
 * A yes/no dialog. Its result is true only after "OKButton". "CancelButton" and "Fechar" end it
 * and keep false. Other controls go to the base dialog.
 */
#include "app/shell/QuitDlg.h"

#include "app/shell/ShellClass.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/ListScrolling.h"

void QuitDlg::open(const qelValue& data)
{
    qelMediaDialogObject::open(data);
    // Reset at each open, so an earlier OK does not carry over.
    m_result = qelFalse;
}

void QuitDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? object->getProperty("Name") : qelNil;
    if (name == "OKButton") {
        m_result = qelTrue;
        endDialog();
    } else if (name == "CancelButton" || name == "Fechar") {
        endDialog();
    } else {
        qelDialogObject::handleControl(control);
    }
}

QEL_REGISTER_CLASS(QuitDlg, velarimClasses(), 27);
