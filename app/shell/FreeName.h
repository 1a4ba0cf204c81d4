#pragma once

// A thing the user named and saved in a user file (a tour, a saved search) whose name another
// copy of the program took first, in the file as it stands at the save, or whose name an older
// one has that the user was asked about and did not agree to replace: it is saved under the first
// free name of its series, never over the other, and the user is told.

#include "framework/runtime/Value.h"

#include <functional>

// The first name of the series `base`, "base 1", "base 2", ... that `taken` does not hold.
qelValue freeNameOfSeries(const qelValue& base, const std::function<bool(const qelValue&)>& taken);

// Why the user's thing went under another name than its own: another copy of the program saved
// one of that name first, or the question whether to replace the one of that name was left
// unanswered (the program ended while it was open), which keeps the old one.
enum class FreeNameCause { AnotherCopy, Unanswered };

// Tells in a notice box that the user's thing named `name` was saved as `savedAs`, and why:
// `noun` is the thing's word ("roteiro", "pesquisa"), and `feminine` its gender, which the
// sentence's words agree with.
void tellSavedUnderFreeName(const char* noun, bool feminine, const qelValue& name, const qelValue& savedAs,
    FreeNameCause cause = FreeNameCause::AnotherCopy);
