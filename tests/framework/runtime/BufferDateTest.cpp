/*
 * Tests the runtime's buffer and date values. Buffers are made empty, from values, from caller
 * memory and as windows into a parent, then measured, clamped and copied. Dates are built from
 * components or from tables and checked through their two packed words. Errors go to an
 * ErrorRecorder, so each test can check which messages the runtime reported.
 */
#include "framework/runtime/Buffer.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Date.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "tests/framework/runtime/ErrorRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Empty files and empty encoded buffers give buffers of size 0; they must be ordinary values.
TEST(Buffer, ZeroSizeBuffersAreValid)
{
    // Collects the runtime's error messages; every call before the negative size must leave it
    // empty.
    ErrorRecorder errors;
    qelValue empty = qelBuffer(0);
    ASSERT_NE(qelBufferOf(empty), nullptr);
    EXPECT_EQ(qelCount(empty), 0);
    EXPECT_EQ(qelCapacity(empty), 0);
    // A size-0 buffer still gives a non-null data pointer, so callers need no special case for
    // empty.
    EXPECT_NE(qelBufferData(empty), nullptr);

    qelValue copy = qelCopy(empty);
    ASSERT_NE(qelBufferOf(copy), nullptr);
    EXPECT_NE(copy.object(), empty.object());
    EXPECT_EQ(qelCount(copy), 0);
    char byte = 'x';
    // A length of 0 yields an empty buffer even when the source pointer is valid.
    EXPECT_EQ(qelCount(qelBufferFromMemory(&byte, 0, 1)), 0);
    // Tokenizing an empty buffer gives one token, not zero.
    EXPECT_EQ(qelCount(qelTokenize(empty, ",")), 1);
    EXPECT_TRUE(errors.messages.empty());

    EXPECT_TRUE(qelBuffer(-1).isNil());
    EXPECT_EQ(
        errors.messages, std::vector<std::string> { "qelBuffer(QELINT): Cannot allocate buffer object of size -1" });
}

TEST(Buffer, LengthsStayWithinTheSize)
{
    qelValue buffer = qelBuffer(8);
    EXPECT_EQ(qelCount(buffer), 0);
    // Lengths are clamped to the range 0 to the size: 20 gives 8 and -4 gives 0.
    EXPECT_EQ(qelSetBufferLength(buffer, 20), 8);
    EXPECT_EQ(qelSetBufferLength(buffer, -4), 0);
    EXPECT_EQ(qelSetBufferLength(buffer, 5), 5);
    EXPECT_EQ(qelCount(buffer), 5);

    qelValue text = qelBufferFromValue("abc");
    // The capacity counts the terminating NUL that the count leaves out: 4 against 3.
    EXPECT_EQ(qelCapacity(text), 4);
    EXPECT_EQ(qelCount(text), 3);
    EXPECT_EQ(std::memcmp(qelBufferData(text), "abc", 4), 0);

    char two[2] = { 'z', 'z' };
    // With room for 2 bytes only 1 character is copied, leaving the second byte for the
    // terminator; the return is the number of characters copied.
    EXPECT_EQ(qelGetChars(text, two, 2), 1);
    EXPECT_EQ(two[0], 'a');
    EXPECT_EQ(two[1], 0);

    qelValue copy = qelCopy(text);
    EXPECT_EQ(qelCapacity(copy), 3) << "a copy is as large as the used bytes";
    EXPECT_EQ(std::memcmp(qelBufferData(copy), "abc", 3), 0);
}

// Small buffers keep their bytes beside their fields, larger ones in a block of their own: on
// either side of that line a new buffer is all zeros, even in memory a freed one had filled, and
// a copy holds its own bytes.
TEST(Buffer, EverySizeStartsZeroedAndHoldsItsOwnBytes)
{
    // The largest size whose bytes fit beside the fields in the object's own 256-byte block.
    const int32_t inBlock = 256 - int32_t(sizeof(qelBufferObject));
    for (int32_t size : { 1, 100, inBlock - 1, inBlock, inBlock + 1, 255, 256, 257, 4096, 5000 }) {
        SCOPED_TRACE(size);
        // The second round allocates after the first round's buffer and copy are released, so it
        // meets memory the first round filled with 0xA5.
        for (int round = 0; round < 2; ++round) {
            qelValue buffer = qelBuffer(size);
            ASSERT_NE(qelBufferOf(buffer), nullptr);
            uint8_t* bytes = qelBufferData(buffer);
            EXPECT_EQ(std::count(bytes, bytes + size, 0), size);
            std::memset(bytes, 0xA5, size_t(size));
            // A copy takes only the used bytes, so the length must cover the whole size for the
            // checks at both ends.
            qelSetBufferLength(buffer, size);
            qelValue copy = qelCopy(buffer);
            EXPECT_NE(qelBufferData(copy), bytes);
            // Writing to the source after copying must leave the copy's first byte as it was.
            bytes[0] = 1;
            EXPECT_EQ(qelBufferData(copy)[0], 0xA5);
            EXPECT_EQ(qelBufferData(copy)[size - 1], 0xA5);
        }
    }
}

TEST(Buffer, WindowKeepsItsParentAliveAndStaysInsideIt)
{
    qelValue window;
    {
        qelValue parent = qelBufferFromMemory(const_cast<char*>("0123456789"), 10, 1);
        window = qelDIBBitsBuffer(parent, 4, 3);
        // The window holds one reference to the parent beyond the local's own.
        EXPECT_EQ(parent.object()->refCount, 2);
    }
    // The local parent is gone here; the window's reference alone keeps these bytes readable.
    ASSERT_NE(qelBufferOf(window), nullptr);
    EXPECT_EQ(qelCount(window), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(qelBufferData(window)), 3), "456");

    qelValue parent = qelBufferOf(window)->owner;
    // A window longer than the rest of the parent is cut to the bytes left: offset 8 of 10 leaves
    // 2.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(qelBufferData(qelDIBBitsBuffer(parent, 8, 100))), 2), "89");
    EXPECT_EQ(qelCount(qelDIBBitsBuffer(parent, 8, 100)), 2);
    // An offset past the end gives an empty window.
    EXPECT_EQ(qelCount(qelDIBBitsBuffer(parent, 50, 4)), 0);
    EXPECT_EQ(qelCount(qelDIBBitsBuffer(parent, -5, 2)), 2);
}

TEST(Buffer, WrapsCallerMemoryWithoutOwningIt)
{
    char bytes[4] = { 'w', 'x', 'y', 'z' };
    {
        // A last argument of 0 wraps the array itself: the data pointer is the caller's, and
        // writes land in it.
        qelValue wrap = qelBufferFromMemory(bytes, 4, 0);
        EXPECT_EQ(qelBufferData(wrap), reinterpret_cast<uint8_t*>(bytes));
        EXPECT_EQ(qelCount(wrap), 4);
        qelBufferData(wrap)[0] = 'W';
    }
    // Releasing the wrapper returned nothing to the allocator (the sanitizer would object).
    EXPECT_EQ(bytes[0], 'W');
}

TEST(Date, PacksComponentsAndMarksAbsentOnes)
{
    qelValue full = qelMakeDate(1998, 11, 30, 23, 59, 58, 999, 1000);
    qelDateObject* date = qelDateOf(full);
    ASSERT_NE(date, nullptr);
    // Month takes bits 0-3, day 4-8, hour 9-13 and year from 14 up: here 11 + 480 + 11776 +
    // 32735232 = 32747499.
    EXPECT_EQ(date->dateWord, 11u | 30u << 4 | 23u << 9 | 1998u << 14);
    // Minute takes bits 0-5, second 6-11, millisecond 12-21 and microsecond from 22 up.
    EXPECT_EQ(date->timeWord, 59u | 58u << 6 | 999u << 12 | 1000u << 22);

    struct Case {
        std::vector<std::pair<const char*, int32_t>> entries;
        uint32_t dateWord, timeWord;
    };
    // An absent hour is stored as 31, its field all ones, and an absent month or day as 0. Absent
    // time fields set all their bits, so with only a minute the bits from 6 up are ones.
    const Case cases[] = {
        { { { "Year", 2000 } }, 2000u << 14 | 31u << 9, 0xFFFFFFFFu },
        { { { "Year", 2000 }, { "Month", 1 }, { "Day", 15 } }, 2000u << 14 | 31u << 9 | 15u << 4 | 1u, 0xFFFFFFFFu },
        // Reading stops at the first missing key: the day counts as absent without a month.
        { { { "Year", 2000 }, { "Day", 15 } }, 2000u << 14 | 31u << 9, 0xFFFFFFFFu },
        { { { "Year", 2000 }, { "Month", 2 }, { "Day", 3 }, { "Hour", 4 }, { "Minute", 5 } },
            2000u << 14 | 4u << 9 | 3u << 4 | 2u, 5u | 0xFFFFFFC0u },
        { { { "Year", 1 }, { "Month", 2 }, { "Day", 3 }, { "Hour", 4 }, { "Minute", 5 }, { "Second", 6 },
              { "Millisecond", 7 }, { "Microsecond", 8 } },
            1u << 14 | 4u << 9 | 3u << 4 | 2u, 5u | 6u << 6 | 7u << 12 | 8u << 22 },
    };
    for (const Case& c : cases) {
        qelValue table = qelTable(9, 100, 75);
        for (const auto& [key, n] : c.entries)
            qelPut(table, key, qelMakeInt(n));
        qelValue value = qelDateFromTable(table);
        qelDateObject* made = qelDateOf(value);
        ASSERT_NE(made, nullptr);
        // The entry count names the failing case, since every case has a different count.
        EXPECT_EQ(made->dateWord, c.dateWord) << c.entries.size() << " entries";
        EXPECT_EQ(made->timeWord, c.timeWord) << c.entries.size() << " entries";
    }
}
