/*
 * Keeps one member selected by name: "Notify", which a RadioButton sends when it is clicked, and
 * "SetSelected" both send Select to every member, true only to the one whose Name equals the given
 * string.
 */
#include "framework/ui/RadioGroup.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/Perform.h"

RadioGroup::~RadioGroup() = default;

qelValue RadioGroup::perform(const qelValue& action, const qelValue& data)
{
    if (action == "Notify" || action == "SetSelected") {
        // Members are set up on first use, before select walks them.
        if (!initialized)
            init();
        select(data);
        return qelNil;
    }
    return Group::perform(action, data);
}

void RadioGroup::select(const qelValue& name)
{
    for (int32_t i = 0; i < qelCount(members); ++i) {
        qelValue control = member(i);
        qelValue own = qelGet(control, "Name");
        // A name that is not a string matches no member, so every member is deselected.
        bool chosen = own.isString() && name.isString() && own == name;
        qelPerform(control, "Select", qelMakeBoolean(chosen));
    }
}

QEL_REGISTER_CLASS(RadioGroup, qelFrameworkControlClasses(), 5);
