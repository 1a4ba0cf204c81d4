#pragma once

// Random value trees for the tests that hold the encoding's readers against each other: nil,
// booleans, integers of every width the encoder writes (the edges of each among them), floats,
// short and long strings of any bytes, general lists and lists of integers (some with more room
// than the short form holds), tables keyed by numbers and by names, nested a few deep. Besides
// those plain values, fonts and buffers, which only the framework's decoder makes.

#include "framework/runtime/EncodingAccess.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/StringObject.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

enum class RandomValueKinds {
    Any,
    Plain, // what a user's file holds: no font, no buffer
};

inline qelValue randomValue(std::mt19937& random, int depth, RandomValueKinds kinds = RandomValueKinds::Any)
{
    // The choices below 6 make no nested value: from depth 4 on, a tree only ends.
    int choices = kinds == RandomValueKinds::Plain ? 10 : 12;
    int choice = int(random() % (depth > 3 ? 6 : choices));
    switch (choice) {
    case 0:
        return qelNil;
    case 1:
        return random() % 2 ? qelTrue : qelFalse;
    case 2: {
        static const int32_t edges[] = { 0, 127, -127, -128, 128, 32767, -32767, -32768, 32768, INT32_MIN, INT32_MAX };
        return qelMakeInt(random() % 2 ? edges[random() % std::size(edges)] : int32_t(random()));
    }
    case 3:
        return qelMakeFloat(float(int32_t(random())) / 1024.0f);
    case 4:
    case 5: {
        size_t length = random() % 4 == 0 ? random() % 600 : random() % 12;
        std::string text(length, '\0');
        for (auto& c : text)
            c = char(random());
        return qelStringValueN(text.data(), int32_t(length));
    }
    case 6:
    case 7: {
        int32_t count = int32_t(random() % 6);
        qelValue l = qelMakeList(random() % 3 == 0 ? 300 : count, 100, random() % 4 == 0 ? 3 : 5);
        for (int32_t i = 0; i < count; ++i)
            qelEncodingAccess::append(l,
                qelListObjectOf(l)->kind() == 3 ? qelMakeInt(int32_t(random()))
                                                : randomValue(random, depth + 1, kinds));
        return l;
    }
    case 8:
    case 9: {
        qelValue t = qelTable(int32_t(1 + random() % 8), 100, 75);
        int32_t count = int32_t(random() % 7);
        for (int32_t i = 0; i < count; ++i)
            qelEncodingAccess::put(t,
                random() % 2 ? qelMakeInt(int32_t(random() % 50))
                             : qelStringValue(std::to_string(random() % 50).c_str()),
                randomValue(random, depth + 1, kinds));
        return t;
    }
    case 10:
        return qelMakers().fontValue(randomValue(random, depth + 1, kinds), int32_t(random()), int32_t(random()));
    default: {
        qelValue buffer = qelBuffer(int32_t(random() % 20));
        qelSetBufferLength(buffer, int32_t(random() % 20));
        return buffer;
    }
    }
}
