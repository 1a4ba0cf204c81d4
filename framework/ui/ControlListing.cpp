/*
 * Builds a read-only snapshot of the active form: its name, class, whether it is a dialog, and its
 * rectangle. It then adds each enabled control that has a hot spot of positive size, shifted by
 * the form's origin into window coordinates, and after each control the inner areas that control
 * reports. With no active form the listing is empty. When the form's controls are not a general
 * list, the listing keeps the form's fields but has no controls.
 */
#include "framework/ui/ControlListing.h"

#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/FormObject.h"

namespace {

std::string textOf(const qelValue& value)
{
    // A non-string value, such as nil or a number, gives an empty string, so a missing "Name" or
    // "Class" reads as empty instead of failing.
    return value.isString() ? std::string(qelCString(value)) : std::string();
}

} // namespace

qelControlListing qelListActiveControls()
{
    qelControlListing listing;
    qelFormObject* form = qelFormOf(qelResolve(qelActiveForm()));
    if (!form)
        return listing;
    listing.form = textOf(form->formName());
    listing.formClass = form->className();
    listing.dialog = qelDialogOf(qelResolve(qelActiveForm())) != nullptr;
    listing.left = form->originXValue();
    listing.top = form->originYValue();
    listing.width = form->widthValue();
    listing.height = form->heightValue();
    qelListObject* list = qelListObjectOf(form->controls);
    if (!list || list->kind() != QEL_GENERAL_LIST)
        return listing;
    for (int32_t i = 0; i < list->count; ++i) {
        qelControlObject* control = qelControlOf(qelResolve(list->elementAt(i)));
        // What the user cannot see or use is no offer; nor is a control without a place to hit.
        if (!control || !control->isEnabled())
            continue;
        qelListedControl entry;
        entry.width = control->hotSpotWidth();
        entry.height = control->hotSpotHeight();
        if (entry.width <= 0 || entry.height <= 0)
            continue;
        // The hot spot is form-local, and adding the form's origin gives window coordinates: with
        // an origin of (100, 50) and a hot spot at (20, 30), the entry sits at (120, 80).
        entry.left = listing.left + control->hotSpotLeft();
        entry.top = listing.top + control->hotSpotTop();
        entry.kind = textOf(control->getProperty("Class"));
        if (entry.kind.empty())
            entry.kind = control->className();
        entry.name = textOf(control->getProperty("Name"));
        listing.controls.push_back(std::move(entry));
        std::vector<qelListedControl> inner;
        // The control reports its inner areas in form-local coordinates, so they get the same
        // shift, and they are listed right after their control.
        control->listInnerAreas(inner);
        for (qelListedControl& area : inner) {
            area.left += listing.left;
            area.top += listing.top;
            listing.controls.push_back(std::move(area));
        }
    }
    return listing;
}
