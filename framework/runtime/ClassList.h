#pragma once

// qelClassList: a list of classes whose prototypes an environment registers together, each
// class added by the file that defines it. A class adds itself with one line in its .cpp:
//
//     QEL_REGISTER_CLASS(Button, qelFrameworkControlClasses(), 2);
//
// The line makes a registration object whose construction (before main) adds the class's name,
// its place in the list and a maker of its prototype (the class constructed with nil data). The
// environment registers the prototypes by place, not by the order the linker happened to run the
// files' initialisers in, so the registry is filled in the same order in every program.
//
// A registration object is only constructed when its object file is linked, and a program links
// an object file of a static library only when something refers to it; a class reached through
// the registry alone is referred to by nobody. So a library of such classes is made with
// qel_add_class_library (cmake/Qel.cmake), which every program that links it takes whole: a class
// that registers itself is in every program that links its library, however its line is laid
// out, and no list names it a second time. Each registration is also a symbol named after its
// class (qelClassRegistration_<Class>), by which a test finds it in the program.

#include "framework/runtime/Value.h"

#include <cstdint>
#include <vector>

class qelEnvironment;
class qelNamedObject;

using qelPrototypeMaker = qelNamedObject* (*)();

class qelClassList {
public:
    struct Entry {
        // Where the class comes in the list: prototypes are registered from the lowest place up.
        int32_t place;
        const char* name;
        qelPrototypeMaker make;
    };

    // Adds a class at its place; a class of the same place already there stays before it.
    void add(const Entry& entry);
    // The classes by place.
    const std::vector<Entry>& entries() const { return m_entries; }
    // A new prototype of the named class, or null when the list has no class of that name.
    qelNamedObject* makePrototype(const char* name) const;
    // Registers one prototype of every class, by place, in the environment's class registry.
    void registerPrototypes(qelEnvironment& environment) const;

private:
    std::vector<Entry> m_entries;
};

// The framework's control classes, which every application environment registers when it is
// made (qelAppEnvironment). A program without the control layers has none.
qelClassList& qelFrameworkControlClasses();

// Made by QEL_REGISTER_CLASS: adds its class to a list when the program starts.
class qelClassRegistration {
public:
    qelClassRegistration(qelClassList& list, int32_t place, const char* name, qelPrototypeMaker make)
    {
        list.add({ place, name, make });
    }
};

#define QEL_REGISTER_CLASS(Class, list, place)                                                       \
    extern "C" const qelClassRegistration qelClassRegistration_##Class;                              \
    const qelClassRegistration qelClassRegistration_##Class(                                         \
        (list), (place), #Class, []() -> qelNamedObject* { return new Class(qelNil); })
