#pragma once

// Reads the top-level elements of an encoded list (Encoding.h) in place, without decoding it:
// for readers that want a text or a number or two of a large record. Only lists made of plain values
// (nil, numbers, booleans, strings, buffers, and lists of these) are read, and only when every
// byte of them lies inside the given bytes; anything else answers false, and the caller decodes
// the record the usual way. A list that reads here decodes to the same elements.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct qelEncodedElement {
    bool isString { false };
    std::string_view text; // the string's bytes, inside the encoded bytes; empty for others
    bool isInt { false };
    int32_t number { 0 }; // the integer's value; 0 for others
};

// The elements of the list the bytes begin with (bytes past its end are ignored).
bool qelReadEncodedList(const uint8_t* data, size_t size, std::vector<qelEncodedElement>& elements);
