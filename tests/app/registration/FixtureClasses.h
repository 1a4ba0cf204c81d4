#pragma once

// A class list of the tests' own, whose one class (WrappedRegistration.cpp) registers itself in
// a class library that nothing refers to, its registration written over two lines.

#include "framework/runtime/ClassList.h"

qelClassList& fixtureClasses();
