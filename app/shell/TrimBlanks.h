#pragma once

// A copy of the text without leading and trailing blanks (the character 32 only; tabs and inner
// blanks stay). A value that is not a string gives the empty text. Link targets, database
// values and criteria are trimmed with it.

#include "framework/runtime/Value.h"

qelValue trimBlanks(const qelValue& text);

// A copy of the text without the leading and trailing characters that show as blank space: the
// blank and the non-breaking space (cp1252 0xA0). For names the user types, where a name of
// either alone would show as an empty row.
qelValue trimShownBlanks(const qelValue& text);
