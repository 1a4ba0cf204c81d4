#pragma once

// The boilerplate every almanac class shares: its registered class name, the constructor from a
// data value (which becomes the instance's property table; nothing is loaded before open) and
// the new instance the class registry asks the prototype for.
//
//     class QuitDlg : public qelMediaDialogObject {
//         VELARIM_CLASS(QuitDlg, qelMediaDialogObject)
//     public:
//         ...
//     };
//
// Each class adds itself to the almanac's class list in its .cpp, with its place in the list:
//
//     QEL_REGISTER_CLASS(QuitDlg, velarimClasses(), 27);
//
// and the application object registers a prototype of every class of the list, by place.

#include "framework/runtime/ClassList.h"

// The almanac's classes: its screens, dialogs, menus and list controls.
qelClassList& velarimClasses();

// Registers one prototype of each of the almanac's classes, by place, in the current
// environment's class registry; nothing without a current environment.
void velarimRegisterClassPrototypes();

#define VELARIM_CLASS(Name, Base)                                                                     \
public:                                                                                              \
    explicit Name(const qelValue& data = qelNil)                                                     \
        : Base(data)                                                                                 \
    {                                                                                                \
    }                                                                                                \
    const char* className() const override { return #Name; }                                        \
    qelNamedObject* newInstance(const qelValue& data) override { return new Name(data); }           \
                                                                                                     \
private:
