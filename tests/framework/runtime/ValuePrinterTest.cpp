/*
 * Tests how values become text: the display form through qelValueToString, and the quoted form
 * through qelPrintValue with flag 1 or qelPrintNotation. Immediates print the same in both forms.
 * Strings are their own display text but get quotes and escapes when quoted, and objects print
 * through their own printString. The last test prints values in notation form, reads them back
 * with qelDecodeText and compares the binary encodings byte for byte.
 */
#include "ErrorRecorder.h"

#include "framework/runtime/ValuePrinter.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextNotation.h"
#include "framework/runtime/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string display(const qelValue& value)
{
    return qelCString(qelValueToString(value));
}

std::string quoted(const qelValue& value)
{
    return qelCString(qelPrintValue(value, 1));
}

// Plain overrides nothing, so it shows the default text for its type code.
struct Plain : qelObject { };

// An object that prints itself, as lists and tables do.
struct Printing : qelObject {
    // Returns a fixed text for each flag, so the test can see which flag reached the object.
    qelValue printString(int32_t typeCode, int32_t quotedFlag) const override
    {
        return quotedFlag ? "(quoted)" : "(display)";
    }
};

} // namespace

TEST(ValuePrinter, Immediates)
{
    const struct {
        qelValue value;
        const char* text;
    } cases[] = {
        { qelNil, "QEL_NIL" },
        { qelTrue, "true" },
        { qelFalse, "false" },
        { 0, "0" },
        { -42, "-42" },
        { INT_MIN, "-2147483648" },
        { qelMakeFloat(3.0f), "3" },
        { qelMakeFloat(2.5f), "2.5" },
        { qelMakeFloat(0.1f), "0.1" },
        { qelMakeFloat(1234567.0f), "1.23457e+06" },
        { qelMakeFloat(0.0001f), "0.0001" },
        { qelMakeFloat(0.00001f), "1e-05" },
        { qelMakeFloat(-0.5f), "-0.5" },
        { qelMakeValue(QEL_UNIQUE_TYPE, 7), "#<unique 7>" },
    };
    // Floats keep six significant digits and switch to exponent form: 1234567 prints as
    // 1.23457e+06 and 0.00001 as 1e-05, while 0.0001 stays plain.
    for (const auto& c : cases) {
        EXPECT_EQ(display(c.value), c.text);
        EXPECT_EQ(quoted(c.value), c.text);
    }
}

TEST(ValuePrinter, StringsAreThemselvesOrQuoted)
{
    qelValue text = qelStringValue("caf\xe9 \"x\"");
    qelValue shown = qelValueToString(text);
    EXPECT_EQ(shown.object(), text.object()); // a string is its own display text
    EXPECT_EQ(quoted(text), "\"caf\\xe9 \\\"x\\\"\"");
    // A string-typed value with no object displays as empty text.
    EXPECT_EQ(display(qelMakeObjectValue(QEL_STRING_TYPE, nullptr)), "");
}

TEST(ValuePrinter, ObjectsPrintThemselves)
{
    qelValue plainImage = qelMakeObjectValue(QEL_IMAGE_TYPE, new Plain);
    qelValue plainForm = qelMakeObjectValue(QEL_FORM_TYPE, new Plain);
    EXPECT_EQ(display(plainImage), "<image object>");
    EXPECT_EQ(quoted(plainImage), "<image>");
    // A form-typed object that does not print itself falls under the application-defined text.
    EXPECT_EQ(display(plainForm), "<application-defined object>");
    EXPECT_EQ(display(qelMakeObjectValue(QEL_SOUND_TYPE, nullptr)), "<sound object>");

    qelValue list = qelMakeObjectValue(QEL_LIST_TYPE, new Printing);
    EXPECT_EQ(display(list), "(display)");
    EXPECT_EQ(quoted(list), "(quoted)");
}

namespace {

// The value's binary encoding, what a file keeps of it.
std::string encoded(const qelValue& value)
{
    // The stream starts empty, so the bytes up to tell() are exactly the value's encoding.
    qelValue stream = qelNewMemoryStream(nullptr, 0);
    EXPECT_TRUE(qelEncode(stream, value));
    auto* memory = static_cast<qelMemoryStream*>(qelStreamOf(stream));
    return std::string(reinterpret_cast<const char*>(memory->data()), size_t(memory->tell()));
}

} // namespace

// What the notation's writer prints reads back through the notation's reader as the same value,
// byte for byte once encoded: nil within a table or a list, floats of every kind (whole ones,
// tenths, the largest, the smallest, below the normal range, a signed zero), texts with escapes.
TEST(ValuePrinter, TheNotationReadsBackAsTheSameValue)
{
    auto table = [](const char* key, const qelValue& value) {
        qelValue t = qelTable(4, 100, 75);
        qelPut(t, key, value);
        return t;
    };
    // Comparing encodings rather than using == tells -0.0 from 0.0, which == treats as equal.
    const std::vector<qelValue> values = {
        table("BR Cond", qelNil),
        qelListOf({ qelNil, qelMakeInt(-5), qelTrue }),
        qelMakeFloat(3.0f),
        qelMakeFloat(0.1f),
        qelMakeFloat(-0.0f),
        qelMakeFloat(16777216.0f),
        qelMakeFloat(1e30f),
        qelMakeFloat(std::numeric_limits<float>::max()),
        qelMakeFloat(-std::numeric_limits<float>::max()),
        qelMakeFloat(std::numeric_limits<float>::min()),
        qelMakeFloat(std::numeric_limits<float>::denorm_min()),
        qelMakeFloat(123456.789f),
        qelValue("Pa\xEDs \"entre aspas\"\n\\"),
    };
    for (const qelValue& value : values) {
        std::string text = qelCString(qelPrintValue(value, qelPrintNotation));
        SCOPED_TRACE(text);
        ErrorRecorder errors;
        // The explicit length makes the reader take the printed bytes exactly as they are.
        qelValue read = qelDecodeText(qelStringValueN(text.data(), int32_t(text.size())));
        EXPECT_TRUE(errors.messages.empty()) << errors.messages[0];
        EXPECT_EQ(encoded(read), encoded(value));
    }
}
