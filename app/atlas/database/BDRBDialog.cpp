#include "app/atlas/database/BDRBDialog.h"

#include "app/shell/ShellClass.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/Resource.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

void BDRBDialog::open(const qelValue& data)
{
    loadResourceTable();
    m_choice = hasProperty("Asean") ? qelValue("Asean") : qelValue("Centro-Oeste");
    showChoice();
    qelMediaDialogObject::open(data);
}

void BDRBDialog::showChoice()
{
    // The options are radio buttons: the one chosen shows pressed, so the default that "Ok"
    // answers is in sight, and a choice left from an earlier run of this object is dropped.
    qelValue list = controlList();
    for (int32_t i = 0; list.type() == QEL_LIST_TYPE && i < qelCount(list); ++i) {
        qelValue control = qelResolve(qelGet(list, i));
        qelControlObject* object = qelControlOf(control);
        if (object && object->hasProperty("Option"))
            qelPerform(control, "Select", qelMakeBoolean(object->getProperty("Name") == m_choice));
    }
}

void BDRBDialog::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    if (!object)
        return;
    qelValue name = object->getProperty("Name");
    if (name == "Cancelar" || name == "Fechar") {
        m_choice = qelNil;
        endDialog();
    } else if (name == "Ok") {
        endDialog();
    } else if (object->hasProperty("Option")) {
        m_choice = name;
    } else {
        qelMediaDialogObject::handleControl(control);
    }
}

QEL_REGISTER_CLASS(BDRBDialog, velarimClasses(), 21);
