#include "app/shell/MainForm.h"

#include "app/shell/ShellClass.h"
#include "framework/display/Cursor.h"
#include "framework/display/MovieObject.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/Resource.h"
#include "framework/ui/ControlObject.h"

void MainForm::open(const qelValue& data)
{
    qelCloseAllMovies();
    BarraMenuForm::open(data);
}

void MainForm::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? qelResolve(object->getProperty("Name")) : qelNil;
    if (const char* form = velarimSectionButtonForm(name)) {
        qelSetCursor(qelWaitCursor());
        goToForm(form, qelNil);
    } else if (name == "Sair")
        qelPostQuit();
    else if (name == "AudioHelpButton")
        narrate(1);
    else
        BarraMenuForm::handleControl(control);
}

qelValue MainForm::historyText()
{
    return qelValue("Tela inicial do Velarim");
}

QEL_REGISTER_CLASS(MainForm, velarimClasses(), 7);
