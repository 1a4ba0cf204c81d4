/*
 * Group keeps a list of controls under its "List" property and applies show, enable and draw
 * actions to each member. perform builds that list on first use, so every action runs init before
 * the list is read.
 */
#include "framework/ui/Group.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/Perform.h"

Group::~Group() = default;

// A "List" property is reused only when it holds a list. Anything else is replaced by a new list
// stored back under "List", so the property and members stay the same list.
void Group::init()
{
    qelValue list = getProperty("List");
    if (hasProperty("List") && list.type() == QEL_LIST_TYPE) {
        members = list;
    } else {
        members = qelMakeList(4, 100, 0);
        setProperty("List", members);
    }
    setBool("Disabled", 1);
    setBool("Hidden", 1);
    initialized = 1;
}

qelValue Group::member(int32_t index)
{
    // An index at or past the count answers nil; stored members are resolved before use.
    return index < qelCount(members) ? qelResolve(qelGet(members, index)) : qelNil;
}

qelValue Group::perform(const qelValue& action, const qelValue& data)
{
    if (!initialized)
        init();
    if (action == "isVisible")
        return getProperty("Visible");
    if (action == "isEnabled")
        return getProperty("Enabled");
    // Unmatched actions fall through and answer nil, as do the handled ones below.
    if (action == "Show")
        show(qelIsTrue(data));
    else if (action == "Enable")
        enable(qelIsTrue(data));
    else if (action == "AddControl")
        addControl(data);
    else if (action == "DelControl")
        delControl(data);
    else if (action == "Draw")
        drawMembers();
    return qelNil;
}

void Group::show(int32_t flag)
{
    // The count is read at every step: a member's draw may change the list.
    for (int32_t i = 0; i < qelCount(members); ++i) {
        qelValue control = member(i);
        // Hidden is stored as the inverse of the flag, and each member is redrawn at once so the
        // change shows.
        qelPut(control, "Hidden", qelMakeBoolean(!flag));
        qelPerform(control, "Draw", qelNil);
    }
}

void Group::enable(int32_t flag)
{
    for (int32_t i = 0; i < qelCount(members); ++i)
        qelPut(member(i), "Disabled", qelMakeBoolean(!flag));
}

void Group::addControl(const qelValue& control)
{
    qelAddItem(members, control, 1);
}

void Group::delControl(const qelValue& control)
{
    // Nothing is removed unless members resolves to a list object.
    if (qelListObject* list = qelListObjectOf(members))
        list->remove(control);
}

void Group::drawMembers()
{
    for (int32_t i = 0; i < qelCount(members); ++i)
        qelPerform(member(i), "Draw", qelNil);
}

// Registers Group among the framework's control classes under code 21.
QEL_REGISTER_CLASS(Group, qelFrameworkControlClasses(), 21);
