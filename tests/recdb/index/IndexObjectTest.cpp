/*
 * Tests the index object, a key-value store whose items are encoded values kept as records of
 * index 1 in a recdb file. Keys are stored as their display text, with a count item under countKey
 * that is written back when a writable index closes. Tests drive it through qelPut, qelGet,
 * qelContainsKey and qelCount and through the object's prefix scans. Some build files directly
 * with rdbAdd to check how the object reads raw or damaged contents; failures are observed through
 * ErrorRecorder messages.
 */
#include "recdb/index/IndexObject.h"

#include "../../framework/runtime/ErrorRecorder.h"
#include "../RecDbTestSupport.h"
#include "framework/runtime/Buffer.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextNotation.h"
#include "framework/runtime/ValuePrinter.h"

#include <limits>

using namespace recdbtest;

namespace {

qelValue filledBuffer(int32_t size)
{
    qelValue buffer = qelBuffer(size);
    // Setting the length makes the buffer's whole size count as content, so its encoded form is
    // about size bytes.
    qelSetBufferLength(buffer, size);
    return buffer;
}

std::string printed(const qelValue& value)
{
    // Values are compared through their printed text, so structures compare by content.
    return qelCString(qelPrintValue(value, 1));
}

qelValue text(const std::string& s)
{
    return qelStringValueN(s.data(), int32_t(s.size()));
}

qelValue notation(const char* source)
{
    return qelDecodeText(qelStringValue(source));
}

std::vector<std::string> printedList(const qelValue& list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < qelCount(list); ++i)
        out.push_back(printed(qelGet(list, i)));
    return out;
}

} // namespace

TEST(IndexObject, ItemsSurviveCloseAndReopenAndKeysAreTheirDisplayText)
{
    ScratchDir dir;
    qelValue name = qelStringValue(dir.path("items.idx").c_str());
    {
        qelValue index = qelCreateIndex(name);
        ASSERT_NE(qelIndexObjectOf(index), nullptr);
        EXPECT_EQ(qelCount(index), 1); // the count item
        // The key and value use single-byte cp1252 letters, which must survive storage as they
        // are.
        qelPut(index, qelStringValue("S\xe3o Paulo"), notation("(table (\"Capital\" \"Bras\xedlia\") (\"Pop\" 12))"));
        qelPut(index, qelMakeInt(42), notation("(list 1 2.5 \"x\")"));
        qelPut(index, qelStringValue("empty"), qelNil);
        // Rewriting an item keeps the count.
        qelPut(index, qelStringValue("42"), qelStringValue("forty-two"));
        // Integer 42 and string "42" print alike, so the last put rewrote one item: the count item
        // plus three others gives 4.
        EXPECT_EQ(qelCount(index), 4);
    }
    ErrorRecorder errors;
    qelValue index = qelOpenIndex(name, 0, 0);
    EXPECT_EQ(qelCount(index), 4);
    // The item put under integer 42 is read back with the value last written under "42".
    EXPECT_EQ(printed(qelGet(index, qelMakeInt(42))), "\"forty-two\"");
    EXPECT_EQ(printed(qelGet(index, qelStringValue("S\xe3o Paulo"))),
        printed(notation("(table (\"Capital\" \"Bras\xedlia\") (\"Pop\" 12))")));
    EXPECT_TRUE(qelContainsKey(index, qelStringValue("empty")));
    EXPECT_TRUE(qelGet(index, qelStringValue("empty")).isNil());
    EXPECT_FALSE(qelContainsKey(index, qelStringValue("absent")));
    EXPECT_TRUE(qelGet(index, qelStringValue("absent")).isNil());
    // Reopening read-only shows the count item holding the 4 written back when the writable index
    // went out of scope.
    EXPECT_EQ(printed(qelGet(index, qelStringValue("__QEL_INDEX_COUNT__"))), "4");
    EXPECT_TRUE(errors.messages.empty());
}

TEST(IndexObject, LongKeysAreCutTo239CharactersAbove240)
{
    ScratchDir dir;
    qelValue index = qelCreateIndex(qelStringValue(dir.path("long.idx").c_str()));
    std::string k240(240, 'a');
    std::string k241a = std::string(239, 'b') + "X" + "1";
    std::string k241b = std::string(239, 'b') + "Y" + "2";
    qelPut(index, text(k240), qelMakeInt(1));
    qelPut(index, text(k241a), qelMakeInt(2));
    // Both 241-character keys are cut to the same 239 'b's, so this put overwrites k241a's item
    // instead of adding one.
    qelPut(index, text(k241b), qelMakeInt(3)); // the same item as k241a
    EXPECT_EQ(qelCount(index), 3);
    EXPECT_EQ(printed(qelGet(index, text(k240))), "1");
    // A key of exactly 240 characters is kept whole, so its 239-character prefix is a different,
    // absent key.
    EXPECT_FALSE(qelContainsKey(index, text(k240.substr(0, 239))));
    EXPECT_EQ(printed(qelGet(index, text(k241a))), "3");
    EXPECT_EQ(printed(qelGet(index, text(std::string(239, 'b')))), "3");
    auto* object = qelIndexObjectOf(index);
    EXPECT_EQ(printedList(object->keysWithPrefix(qelStringValue("b"), nullptr)),
        std::vector<std::string> { printed(text(std::string(239, 'b'))) });
}

TEST(IndexObject, PrefixScansFollowKeyOrderAndIncludeTheCountItem)
{
    ScratchDir dir;
    qelValue index = qelCreateIndex(qelStringValue(dir.path("scan.idx").c_str()));
    for (const char* key : { "abd", "b", "abc", "ab", "A", "\xe9t\xe9" })
        qelPut(index, qelStringValue(key), qelAdd(qelStringValue("v-"), qelStringValue(key)));
    auto* object = qelIndexObjectOf(index);
    using V = std::vector<std::string>;
    // Found exactly, and found as a following key.
    EXPECT_EQ(printedList(object->valuesWithPrefix(qelStringValue("ab"), nullptr)),
        (V { "\"v-ab\"", "\"v-abc\"", "\"v-abd\"" }));
    EXPECT_EQ(
        printedList(object->keysWithPrefix(qelStringValue("a"), nullptr)), (V { "\"ab\"", "\"abc\"", "\"abd\"" }));
    // A prefix with no item at or after it gives nil, not an empty list.
    EXPECT_TRUE(object->valuesWithPrefix(qelStringValue("abe"), nullptr).isNil());
    EXPECT_TRUE(object->keysWithPrefix(qelStringValue("zz"), nullptr).isNil());
    // Case-sensitive byte order: "A" and "_" sort before the small letters, cp1252 letters after.
    EXPECT_EQ(printedList(object->keysWithPrefix(qelStringValue(""), nullptr)),
        (V { "\"A\"", "\"__QEL_INDEX_COUNT__\"", "\"ab\"", "\"abc\"", "\"abd\"", "\"b\"", "\"\\xe9t\\xe9\"" }));
    // The count item holds what was last written back: 0 until the index is closed.
    EXPECT_EQ(printedList(object->valuesWithPrefix(qelStringValue("_"), nullptr)), (V { "0" }));
    // With a callback returning 1, the scan yields a single value.
    qelValue one = object->valuesWithPrefix(qelStringValue(""), [] { return int32_t(1); });
    EXPECT_EQ(qelCount(one), 1);
    EXPECT_EQ(printedList(qelIndexValuesWithPrefix(index, qelStringValue("b"), nullptr)), (V { "\"v-b\"" }));
    // Passing a non-index value gives nil rather than an error.
    EXPECT_TRUE(qelIndexValuesWithPrefix(qelMakeInt(3), qelStringValue("b"), nullptr).isNil());
}

TEST(IndexObject, WritesToAReadOnlyIndexAreRefusedAndLeaveTheFile)
{
    ScratchDir dir;
    std::string path = dir.path("ro.idx");
    qelValue name = qelStringValue(path.c_str());
    {
        qelValue index = qelCreateIndex(name);
        qelPut(index, qelStringValue("k"), qelMakeInt(1));
    }
    Bytes before = readFile(path);
    {
        ErrorRecorder errors;
        qelValue index = qelOpenIndex(name, 0, 0);
        qelPut(index, qelStringValue("k"), qelMakeInt(2));
        qelPut(index, qelStringValue("new"), qelMakeInt(3));
        // Each refused put records two messages, the read-only refusal and then the general put
        // failure.
        EXPECT_EQ(errors.messages,
            (std::vector<std::string> { "Cannot put objects into a read-only index", "Cannot put item into index",
                "Cannot put objects into a read-only index", "Cannot put item into index" }));
        // The count is still 2 (the count item and "k"), and "k" still reads 1, so nothing was
        // changed.
        EXPECT_EQ(qelCount(index), 2);
        EXPECT_EQ(printed(qelGet(index, qelStringValue("k"))), "1");
    }
    EXPECT_EQ(readFile(path), before);
}

TEST(IndexObject, AValueTooLongForTheRecordBufferIsRefusedNotCut)
{
    ScratchDir dir;
    qelValue name = qelStringValue(dir.path("big.idx").c_str());
    ErrorRecorder errors;
    {
        qelValue index = qelCreateIndex(name);
        qelValue fits = filledBuffer(29000);
        // With five bytes of type and length, the 29000-byte buffer fits but 30000 does not.
        qelValue tooLong = filledBuffer(30000); // five bytes of type and length make it 30005
        qelPut(index, qelStringValue("fits"), fits);
        EXPECT_TRUE(errors.messages.empty());
        qelPut(index, qelStringValue("long"), tooLong);
        EXPECT_EQ(errors.messages, std::vector<std::string> { "Cannot put item into index" });
        // Too long for the library's 128 pieces under a long key, though it fits the buffer.
        qelPut(index, text(std::string(200, 'k')), filledBuffer(10000));
        EXPECT_EQ(errors.messages.size(), 2u);
        // A short value after the long ones is stored as itself, nothing of theirs after it.
        qelPut(index, qelStringValue("short"), text("abc"));
        EXPECT_EQ(errors.messages.size(), 2u);
        // Three items: the count item, "fits" and "short".
        EXPECT_EQ(qelCount(index), 3);
    }
    qelValue index = qelOpenIndex(name, 0, 0);
    EXPECT_EQ(qelCount(index), 3);
    EXPECT_EQ(printed(qelGet(index, qelStringValue("short"))), printed(text("abc")));
    // The handle's dataLength after reading "short" is exactly 5, so the stored record carries no
    // bytes left over from the refused values.
    EXPECT_EQ(qelIndexObjectOf(index)->handle().dataLength, 5) << "a short string's tag, length and three bytes";
    EXPECT_EQ(qelCount(qelGet(index, qelStringValue("fits"))), 29000);
    EXPECT_FALSE(qelContainsKey(index, qelStringValue("long")));
    EXPECT_FALSE(qelContainsKey(index, text(std::string(200, 'k'))));
}

TEST(IndexObject, AFileWithoutItsCountItemOpensWithCountZero)
{
    ScratchDir dir;
    std::string path = dir.path("nocount.idx");
    rdbHandle h;
    ASSERT_EQ(rdbCreate(&h, path.c_str(), 'E', 1, nullptr), 0);
    // These two bytes are taken as an encoded value, which qelGet reads back as 7.
    const uint8_t encodedSeven[] = { 0x20, 7 };
    ASSERT_EQ(rdbAdd(&h, 1, "seven", 1, encodedSeven, 2), 0);
    ASSERT_EQ(rdbAdd(&h, 1, "nothing", 2, nullptr, 0), 0);
    ASSERT_EQ(rdbClose(&h), 0);
    ErrorRecorder errors;
    {
        // Opened writable, so closing at the end of this scope writes the count item back.
        qelValue index = qelOpenIndex(qelStringValue(path.c_str()), 1, 1);
        // With no count item in the file, the count starts at 0 even though two items exist.
        EXPECT_EQ(qelCount(index), 0);
        EXPECT_EQ(printed(qelGet(index, qelStringValue("seven"))), "7");
        // An item stored with empty data is present and reads as nil.
        EXPECT_TRUE(qelContainsKey(index, qelStringValue("nothing")));
        EXPECT_TRUE(qelGet(index, qelStringValue("nothing")).isNil());
    }
    EXPECT_TRUE(errors.messages.empty());
    // Closing the writable index added the count item, which counts itself.
    qelValue index = qelOpenIndex(qelStringValue(path.c_str()), 0, 0);
    // The count written back is 1: the count item counts itself, while the two items added
    // directly through the library do not.
    EXPECT_EQ(qelCount(index), 1);
}

// A scan of the whole index sizes its list by the count item, which may be damaged: a count far
// above what the file holds, below it, or negative still gives every item, in key order.
TEST(IndexObject, AWholeScanGivesEveryItemWhateverTheCountItemSays)
{
    const std::vector<std::string> keys { "alfa", "beta", "delta", "gama", "\xf4mega" };
    for (int32_t stored : { std::numeric_limits<int32_t>::max(), 1, -5 }) {
        SCOPED_TRACE(stored);
        ScratchDir dir;
        std::string path = dir.path("counted.idx");
        rdbHandle h;
        ASSERT_EQ(rdbCreate(&h, path.c_str(), 'E', 1, nullptr), 0);
        auto add = [&h](const std::string& key, int32_t record, const qelValue& value) {
            // Each value is encoded into a memory stream and its bytes, as long as the stream
            // position, are stored as one record.
            qelValue stream = qelNewMemoryStream(nullptr, 64);
            qelEncode(stream, value);
            auto* memory = static_cast<qelMemoryStream*>(qelStreamOf(stream));
            EXPECT_EQ(rdbAdd(&h, 1, key.c_str(), record, memory->data(), qelStreamTell(stream)), 0);
        };
        // The count item is stored as record 1 with a count that does not match the five other
        // items.
        add(qelIndexObject::countKey, 1, qelMakeInt(stored));
        for (size_t i = 0; i < keys.size(); ++i)
            add(keys[i], int32_t(i + 2), text("v-" + keys[i]));
        ASSERT_EQ(rdbClose(&h), 0);

        qelValue index = qelOpenIndex(qelStringValue(path.c_str()), 0, 0);
        auto* object = qelIndexObjectOf(index);
        ASSERT_NE(object, nullptr);
        std::vector<std::string> expectedKeys { "\"__QEL_INDEX_COUNT__\"" };
        std::vector<std::string> expectedValues { printed(qelMakeInt(stored)) };
        for (const std::string& key : keys) {
            expectedKeys.push_back(printed(text(key)));
            expectedValues.push_back(printed(text("v-" + key)));
        }
        // Keys come back in byte order, so the count item's "_" precedes the small letters and the
        // cp1252 "\xf4mega" comes last.
        EXPECT_EQ(printedList(object->keysWithPrefix(qelStringValue(""), nullptr)), expectedKeys);
        EXPECT_EQ(printedList(object->valuesWithPrefix(qelStringValue(""), nullptr)), expectedValues);
    }
}

TEST(IndexObject, OpenFailuresReportAndLeaveAnEmptyIndex)
{
    ScratchDir dir;
    ErrorRecorder errors;
    qelValue missing = qelStringValue(dir.path("missing.idx").c_str());
    qelValue index = qelOpenIndex(missing, 0, 0);
    // Both a read-only and a writable open of a missing file fail, each with its own message.
    qelValue writable = qelOpenIndex(missing, 1, 0);
    EXPECT_EQ(errors.messages, (std::vector<std::string> { "Cannot open index", "Cannot open index for writing" }));
    auto* object = qelIndexObjectOf(index);
    ASSERT_NE(object, nullptr);
    // The failed open still returns an index object, which behaves as empty for every query.
    EXPECT_EQ(qelCount(index), 0);
    EXPECT_FALSE(qelContainsKey(index, qelStringValue("x")));
    EXPECT_TRUE(qelGet(index, qelStringValue("x")).isNil());
    EXPECT_TRUE(object->valuesWithPrefix(qelStringValue(""), nullptr).isNil());

    // The file is held exclusively: a second opener fails, and creating over it too.
    errors.messages.clear();
    qelValue name = qelStringValue(dir.path("held.idx").c_str());
    // The first index stays open in this scope, so the file is held while the next two calls run.
    qelValue first = qelCreateIndex(name);
    qelValue second = qelOpenIndex(name, 0, 0);
    qelValue third = qelCreateIndex(name);
    EXPECT_EQ(errors.messages, (std::vector<std::string> { "Cannot open index", "Cannot create index" }));
    // The failed open and create leave the first index working, with just its count item.
    EXPECT_EQ(qelCount(first), 1);
}

// A read-only index is content: one whose header counts more pages than its file holds is damaged
// at open, and so is one whose extent (2^31 pages or more) reads as a negative count.
TEST(IndexObject, AReadOnlyIndexWhoseExtentPassesItsFileIsDamagedAtOpen)
{
    ScratchDir dir;
    std::string path = dir.path("content.idx");
    {
        // The scope closes the created index so its header is on disk before it is read.
        qelValue created = qelCreateIndex(qelStringValue(path.c_str()));
    }
    const Bytes whole = readFile(path);
    // Header offset 52 holds the extent patched below: one page more than recorded, the lowest
    // int32 value, and -1.
    const size_t extentAt = 52;
    for (int32_t extent : { get32(whole, extentAt) + 1, std::numeric_limits<int32_t>::min(), -1 }) {
        SCOPED_TRACE(extent);
        Bytes bytes = whole;
        put32(bytes, extentAt, extent);
        writeFile(path, bytes);
        ErrorRecorder errors;
        qelValue index = qelOpenIndex(qelStringValue(path.c_str()), 0, 0);
        EXPECT_EQ(errors.messages, std::vector<std::string> { "Damaged index" });
    }
}
