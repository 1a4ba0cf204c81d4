/*
 * Installs the form layer into the runtime's maker and service tables. It sets the control and
 * form makers, the field extractors that encode a control or form through its property table, and
 * the environment's form navigation and form making.
 */
#include "framework/ui/FormLayer.h"

#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Factories.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/Navigation.h"

namespace {

// Both extractors put the object's property table in the first field, and answer false without
// touching the fields when the value is not of their kind.
bool controlFields(const qelValue& value, qelEncodedFields& fields)
{
    qelControlObject* control = qelControlOf(value);
    if (!control)
        return false;
    fields.values[0] = control->properties;
    return true;
}

bool formFields(const qelValue& value, qelEncodedFields& fields)
{
    qelFormObject* form = qelFormOf(value);
    if (!form)
        return false;
    fields.values[0] = form->properties;
    return true;
}

// Navigation asked for by the environment always passes 1 as the third argument of qelGoToFormEx.
void goToForm(const qelValue& name, const qelValue& data)
{
    qelGoToFormEx(name, data, 1);
}

} // namespace

void qelInstallFormLayer()
{
    qelMakerHooks& makers = qelMakers();
    makers.makeControl = qelMakeControl;
    makers.makeFormFromData = qelMakeFormFromData;
    makers.controlFields = controlFields;
    makers.formFields = formFields;

    qelEnvironmentServices& services = qelServices();
    services.goToForm = goToForm;
    services.makeForm = qelMakeForm;
}
