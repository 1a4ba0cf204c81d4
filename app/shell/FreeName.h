#pragma once

// A thing the user named and saved in a user file (a tour, a saved search) whose name another
// copy of the program took first, in the file as it stands at the save: this copy's is saved
// under the first free name of its series, never over the other's, and the user is told.

#include "framework/runtime/Value.h"

#include <functional>

// The first name of the series `base`, "base 1", "base 2", ... that `taken` does not hold.
qelValue freeNameOfSeries(const qelValue& base, const std::function<bool(const qelValue&)>& taken);

// Tells in a notice box that the user's thing named `name` was saved as `savedAs`, another copy
// having saved one of that name: `noun` is the thing's word ("roteiro", "pesquisa"), and
// `feminine` its gender, which the sentence's words agree with.
void tellSavedUnderFreeName(const char* noun, bool feminine, const qelValue& name, const qelValue& savedAs);
