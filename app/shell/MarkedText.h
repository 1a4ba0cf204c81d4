#pragma once

// The marked-item convention of the almanac's lists: an item text that begins with "**" is shown
// without the two stars and in the list's second set of colours. Where a mark comes from (a locked
// tour, for one) is decided where the list is made.

#include "framework/runtime/Value.h"

// The display text of an item (any value) with its mark removed; `marked` tells whether it had one.
qelValue shownMarkedText(const qelValue& item, bool& marked);

// A name the user typed for a thing of his own (a tour, a saved search): without its outer blanks
// (the non-breaking space among them: trimShownBlanks, TrimBlanks.h) and without the leading "**" that marks the program's own items (locked: no reader could change
// or delete his thing again). The empty text when nothing else is left.
qelValue typedItemName(const qelValue& typed);
