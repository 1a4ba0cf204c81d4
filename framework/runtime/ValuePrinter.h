#pragma once

#include <cstdint>

class qelValue;

// The writer of the text notation. Immediates and strings print here; every other object prints
// itself through its printString operation, given its type code and the quoting flag.
//
//   nil      QEL_NIL                 boolean  true / false
//   unique   #<unique N>             int      decimal
//   float    as printf's %g (locale-free)
//   string   its characters, or with `quoted` set its quoted form ("\xe9" for é)
//
// With `quoted` at qelPrintNotation the text is the one the notation's reader reads back as the
// same value, for a tool that writes a stored value out to be compiled again: strings quoted, nil
// as the constant nil, and a float with its point and as many digits as give back its very bits
// (3 as "3.", which would read back as an int, a tenth as "0.1", not "0.100000"). Values the
// notation cannot write print as above.
qelValue qelPrintValue(const qelValue& value, int32_t quoted);
constexpr int32_t qelPrintNotation = 2;

// The display text of any value: the writer with quoting off. A string is its own display text.
qelValue qelValueToString(const qelValue& value);
