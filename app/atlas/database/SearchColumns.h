#pragma once

// The columns of a search's result table and the criterion row behind each. The columns are the
// rows of the criteria list that are shown (their flag, element 3, is not 0), in the rows' order;
// the hidden rows only filter. The criteria dialog makes the result's fields ("FieldsUsed") from
// these rows, and the result table takes from the same rows each column's heading criterion and
// its sort mark, on the screen and on paper: a column and its criterion cannot come apart.
// Every row the dialog hands on names a field of its field list (a saved search's row naming a
// field the list lacks is left out when the search is opened), so each of these rows gives one
// field.

#include "framework/runtime/Value.h"

#include <cstdint>
#include <vector>

// Whether a criterion row is a column of the result: a list whose shown flag is not 0 (a row of
// fewer than four elements has no flag and is shown).
bool criterionRowShown(const qelValue& row);

// The positions in the criteria list of the rows that are the result's columns, in order: the
// first is the key column's.
std::vector<int32_t> searchColumnRows(const qelValue& criteriaList);
