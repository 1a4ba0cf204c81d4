#pragma once

// The country and state database as the disk holds it, shared by the disk builder that writes it
// and the database's query that reads it. Each database is two archives, named after it
// ("DBPaises" for the countries, "DBEstado" for the Brazilian states):
//
//   <name>.dat   item r is record r, a list of the record's field values (text, int or float):
//                field 0, the record's key, and fields 1 to the database's field count; a
//                figure a record lacks holds missingValue
//   <name>.idx   item 0 is a table: dbFieldKey(field) -> (value text -> int list of the numbers
//                of the records holding it), for the fields the database indexes; a text holding
//                valueSeparator is a multi-valued text, indexed under each of its parts taken
//                without their outer blanks

#include "framework/runtime/Value.h"

#include <cstdint>

namespace dbfile {
// The fields of each database after field 0.
constexpr int32_t countryFieldCount = 86;
constexpr int32_t stateFieldCount = 49;

// The value of a figure a record lacks.
constexpr const char* missingValue = "n.d.";
// What separates the parts of a multi-valued text.
constexpr const char* valueSeparator = ";";
} // namespace dbfile

// A field's key in the value index (and the query's criteria): its number as decimal text.
qelValue dbFieldKey(int32_t field);
