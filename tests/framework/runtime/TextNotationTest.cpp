/*
 * Tests the text-notation reader (qelDecodeText, qelDecodeString and qelDecodeTextWhole) by
 * reading texts and then checking one of three things: the printed display form, the reported
 * error messages, or the decoded fields. Each case opens its own ErrorRecorder, which collects the
 * messages raised while that case is read so their count and wording can be checked. The read
 * helper wraps text in a string value. The printed helper gives the display text with print flag
 * 0. The last test prints a value with flag 1 and reads it back, so the reader and the quoted
 * writer must agree.
 */
#include "ErrorRecorder.h"
#include "ValueTreeEqual.h"

#include "framework/runtime/Buffer.h"
#include "framework/runtime/Date.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/TextNotation.h"
#include "framework/runtime/ValuePrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps the C++ text in a string value, the same kind of input a caller passes to the reader.
qelValue read(const std::string& text)
{
    return qelDecodeText(qelStringValue(text.c_str()));
}

// Print flag 0 gives the display form, where strings appear without quotes, as in (form (Class
// Button)).
std::string printed(const qelValue& value)
{
    return qelCString(qelPrintValue(value, 0));
}

// Each text reads as the value that the second text prints as (display form).
TEST(TextNotation, ReadsEachForm)
{
    // Each text must read with no error message and print exactly as the display text. Overlong
    // ints clamp to 2147483647, later duplicate table keys win, and text after the first value is
    // ignored.
    struct Case {
        const char* text;
        const char* display;
    } cases[] = {
        { "(list 1 2.5 true)", "(list 1 2.5 true)" },
        { "(1 2.5 true)", "(list 1 2.5 true)" },
        { "  ; comment\n(LIST -7 +8 .5 1. 1.e3)", "(list -7 8 0.5 1 1000)" },
        { "(intlist 1 2.7 \"3\")", "(intlist 1 2 3)" },
        { "(rgb 255 0 0)", "255" },
        { "red", "255" },
        { "Bold", "2" },
        { "BOLD", "2" },
        { "black", "1" },
        { "nil", "QEL_NIL" },
        { "(rect 10 20 100 50)", "(rect 10 20 100 50)" },
        { "(point 5 6)", "(rect 5 6)" },
        { "(region (0 0) (10 0) (10 10))", "(region (0 0) (10 0) (10 10))" },
        { "(font \"Arial\" 12 bold)", "(font \"Arial\" 12 2)" },
        { "(font \"Arial\" 12 \"Italic\")", "(font \"Arial\" 12 1)" },
        { "(font \"Arial\" 12)", "(font \"Arial\" 12 0)" },
        { "(form (\"Class\" \"Button\"))", "(form (Class Button))" },
        { "(control (\"Class\" \"Button\"))", "(control (Class Button))" },
        { "(table (\"a\" 1) (\"a\" 2 3 4))", "(table (a 2))" },
        { "(\"a\" \"b\")", "a" },
        { "(list \"a\\tb\\x4A\\x4a\\\"\\\\\")", "(list a\tbJJ\"\\)" },
        { "\"\"", "" },
        { "(list 111111111111111111111111111111111111111111111111111111111111111"
          "1111111)",
            "(list 2147483647 1111111)" },
        { "(list (list) (table))", "(list (list) (table ))" },
        { "5 junk after the value (", "5" },
        { "((list 1))", "(list 1)" },
    };
    for (const Case& c : cases) {
        // A fresh recorder per case keeps one case's messages from counting against the next case.
        ErrorRecorder errors;
        qelValue value = read(c.text);
        EXPECT_TRUE(errors.messages.empty()) << c.text << ": " << (errors.messages.empty() ? "" : errors.messages[0]);
        EXPECT_EQ(printed(value), c.display) << c.text;
    }
    // "1.e3" and "3.0" stay floats although they print as whole numbers; a point reads as a
    // region-typed value although it prints as rect.
    EXPECT_EQ(read("1.e3").type(), QEL_FLOAT_TYPE);
    EXPECT_EQ(read("3.0").type(), QEL_FLOAT_TYPE);
    EXPECT_EQ(read("(point 5 6)").type(), QEL_REGION_TYPE);

    qelValue date = read("(date (\"Year\" 1998) (\"Month\" 3) (\"Day\" 4))");
    ASSERT_EQ(date.type(), QEL_DATE_TYPE);
    // The expected date word is built from shifted fields, with the year 1998 placed from bit 14
    // up.
    EXPECT_EQ(qelDateOf(date)->dateWord, (1998u << 14) | (31u << 9) | (4u << 4) | 3u);

    qelValue rectValue = read("(rect 10 20 100 50)");
    const qelEncodedFields& rect = qelHolderOf(rectValue)->fields();
    // The rect is written as left, top, width, height and kept as two corners: 10+100 = 110 and
    // 20+50 = 70.
    EXPECT_EQ(std::vector<int32_t>(rect.ints, rect.ints + 4), (std::vector<int32_t> { 10, 20, 110, 70 }));
    qelValue regionValue = read("(region (0 0) (10 0) (10 10))");
    const qelEncodedFields& region = qelHolderOf(regionValue)->fields();
    // The region keeps its points with the first point repeated at the end, and its box in ints
    // spans 0..10 on both axes.
    EXPECT_EQ(region.points, (std::vector<int32_t> { 0, 0, 10, 0, 10, 10, 0, 0 }));
    EXPECT_EQ(std::vector<int32_t>(region.ints, region.ints + 4), (std::vector<int32_t> { 0, 0, 10, 10 }));
    // The box comes from the points, wherever they lie.
    qelValue farValue = read("(region (5000 4000) (6000 4000) (6000 7000))");
    const qelEncodedFields& far = qelHolderOf(farValue)->fields();
    // The box here is x 5000..6000 and y 4000..7000, taken from the points alone.
    EXPECT_EQ(std::vector<int32_t>(far.ints, far.ints + 4), (std::vector<int32_t> { 5000, 4000, 6000, 7000 }));
}

// Every syntax error reports its message and the whole reading gives nil.
TEST(TextNotation, Errors)
{
    // Each text must give nil and exactly one message with this wording.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        { "", "Malformed object representation: " },
        { "  ; only a comment", "Malformed object representation:   ; only a comment" },
        { "( list 1 2)", "Undefined constant: 'list' while parsing ( list 1 2)" },
        { "(list QEL_NIL)", "Undefined constant: 'Qel_nil' while parsing QEL_NIL)" },
        { "1e3", "Undefined constant: '1e3' while parsing 1e3" },
        { "()", "Undefined constant: ')' while parsing ()" },
        { "\"ab\\xg1\"", "Bad character code in string: \\xg1" },
        { "\"ab\\q\"", "Invalid string escape code: '\\q'" },
        { "\"abc", "Unterminated string constant: abc" },
        { "\"abc\\", "Unterminated string constant: abc\\" },
        { "\"abc\\x4", "Unterminated string constant: abc\\x4" },
        { "(list 1 2", "Unterminated list:  1 2" },
        { "(table (\"a\" 1)", "Unterminated table (\"a\" 1)" },
        { "(table (\"a\" 1 2", "Unterminated table (\"a\" 1 2" },
        { "(table x)", "Bad table syntax:  x)" },
        { "(point 1 2 3)", "Cannot read point (two INTS expected) (intlist 1 2 3)" },
        { "(rect 1 2 3)", "Cannot read rectangle (four INTS expected) (intlist 1 2 3)" },
        { "(rgb 1 2)", "Cannot read colour description (expecting list of 3 INTs): (intlist 1 2)" },
        { "(intlist (list))", "Bad type for argument 1 of qelIntValue(numberOrString)." },
        { "(font \"Arial\")", "Cannot read font name (string expected): (list Arial)" },
        { "(font \"Arial\" 1 (list))", "Bad font description: (list Arial 1 (list))" },
        { "(reference \"a\" \"b\")", "Malformed object representation: (reference \"a\" \"b\")" },
        { "(reference 1)", "Reference argument must be a string: (reference 1)" },
        { "(image 1)", "Image argument must be a string: (image 1)" },
        { "(textfile 1)", "File argument must be a string: (textfile 1)" },
        { "(soundfile 1)", "Sound argument must be a string: (soundfile 1)" },
        { "(date (\"Month\" 1))", "Date must specify a year: (table (Month 1))" },
        { "(region 1)", "Malformed object representation: (region 1)" },
    };
    // A space after the open paren makes list read as a constant, and "1e3" without a dot is no
    // number. The point, rect and rgb messages show the arguments as already read into an intlist.
    for (const Case& c : cases) {
        ErrorRecorder errors;
        EXPECT_TRUE(read(c.text).isNil()) << c.text;
        ASSERT_EQ(errors.messages.size(), 1u) << c.text;
        EXPECT_EQ(errors.messages[0], c.message) << c.text;
    }
    // Nesting far past any real content is refused, not followed down the stack.
    ErrorRecorder errors;
    // 100000 unclosed "(1 " openings. Only the message prefix is checked, since the rest echoes
    // the text.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "(1 ";
    EXPECT_TRUE(read(deep).isNil());
    ASSERT_EQ(errors.messages.size(), 1u);
    // rfind from position 0 matches only at the start, so this tests that the message begins with
    // the prefix.
    EXPECT_EQ(errors.messages[0].rfind("Malformed object representation: ", 0), 0u);
}

TEST(TextNotation, ArgumentsAndConstants)
{
    ErrorRecorder errors;
    // An int where a string or buffer is expected gives nil and one argument-type message.
    EXPECT_TRUE(qelDecodeString(qelMakeInt(1), qelTextConstants()).isNil());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Bad type for argument 1 of qelDecodeString(stringOrBuf).");
    // A buffer's used bytes are read even without a NUL after them.
    qelValue buffer = qelBufferFromMemory(const_cast<char*>("(list 7 8)9999"), 10, 1);
    // The length 10 covers "(list 7 8)" only, so the trailing digits are never seen.
    EXPECT_EQ(printed(qelDecodeText(buffer)), "(list 7 8)");
    // A caller's constants table.
    qelValue constants = qelTable(4, 100, 75);
    // The key is "seven", yet the text's SEVEN finds it. A constant at the head of a list gives a
    // plain list, here (list 7 8).
    qelEncodingAccess::put(constants, qelStringValue("seven"), qelMakeInt(7));
    EXPECT_EQ(printed(qelDecodeString(qelStringValue("(SEVEN 8)"), constants)), "(list 7 8)");
}

// A whole file holds one value: blanks and comments may follow it, nothing else.
TEST(TextNotation, AWholeFileHoldsOneValueAndNothingAfterIt)
{
    struct Case {
        std::string text;
        const char* message; // null: the text reads as (list 1 2)
    };
    // The third text has a NUL after the first value. It counts as following text because the
    // buffer's length includes it.
    const Case cases[] = {
        { "; the holidays\n(list 1 2)\n; the end\n", nullptr },
        { "(list 1 2) 3", "Text follows the value" },
        { std::string("(list 1 2)\0(list 3)", 19), "Text follows the value" },
        { "(list 1 2", "Unterminated list:  1 2" },
        { "", "Malformed object representation: " },
    };
    for (const Case& c : cases) {
        ErrorRecorder errors;
        // The size is passed explicitly so that an embedded NUL stays part of the buffer.
        qelValue buffer = qelBufferFromMemory(const_cast<char*>(c.text.data()), int32_t(c.text.size()), 1);
        qelValue value = qelDecodeTextWhole(buffer);
        if (!c.message) {
            EXPECT_EQ(printed(value), "(list 1 2)") << c.text;
            EXPECT_TRUE(errors.messages.empty()) << c.text;
            continue;
        }
        EXPECT_TRUE(value.isNil()) << c.text;
        ASSERT_EQ(errors.messages.size(), 1u) << c.text;
        EXPECT_EQ(errors.messages[0], c.message) << c.text;
    }
}

// What the writer prints with quoting reads back as the same value.
TEST(TextNotation, QuotedPrintReadsBack)
{
    // The text mixes the forms the writer emits: escaped strings, nested tables with an int key,
    // fonts, rects, regions, forms, controls and an empty list.
    const char* text = "(table (\"Class\" \"Main\") (\"Items\" (list 1 -300 70000 2.5 true false \"\\x01\\xe9\\\"\\\\\""
                       " (intlist 1 2 3) (list))) (\"Font\" (font \"Arial\" 12 bold))"
                       " (\"Rect\" (rect 1 2 3 4)) (\"Poly\" (region (1 1) (5 1) (3 7)))"
                       " (\"Sub\" (form (\"Class\" \"Button\") (\"Name\" \"B\"))) (7 (table (\"x\" (control)))))";
    qelValue value = read(text);
    ASSERT_FALSE(value.isNil());
    // Flag 1 prints strings quoted and escaped, the form the reader accepts, and valueTreeEqual
    // compares the two trees.
    qelValue again = qelDecodeText(qelPrintValue(value, 1));
    EXPECT_TRUE(valueTreeEqual(value, again)) << qelCString(qelPrintValue(value, 1));
}

} // namespace
