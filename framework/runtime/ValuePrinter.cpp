#include "framework/runtime/ValuePrinter.h"
#include "framework/runtime/NumberText.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Value.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

qelValue text(const char* begin, const char* end)
{
    return qelStringValueN(begin, int32_t(end - begin));
}

// A finite float as the notation reads it back to the same bits: the shortest digits that do,
// with a point (the reader takes a number without one for an int), before the exponent if any.
qelValue notationFloat(float f)
{
    char buffer[64];
    auto bitsOf = [](float x) { return std::bit_cast<uint32_t>(x); };
    auto written = [&](std::to_chars_result result) {
        std::string out(buffer, result.ptr);
        if (out.find('.') == std::string::npos) {
            size_t exponent = out.find('e');
            out.insert(exponent == std::string::npos ? out.size() : exponent, ".");
        }
        return out;
    };
    // As the reader takes it: a double, then narrowed, anything past the largest float being
    // infinite.
    auto readBack = [](const std::string& digits) {
        double d = qelTextToFloat(digits.c_str());
        constexpr double largest = std::numeric_limits<float>::max();
        return d > largest ? std::numeric_limits<float>::infinity()
            : d < -largest ? -std::numeric_limits<float>::infinity()
                           : float(d);
    };
    std::string out = written(std::to_chars(buffer, buffer + sizeof buffer, f));
    // The shortest digits may not come back through the double (the largest float's round up
    // past it); the double's own seventeen always do, as the float is that double exactly.
    if (bitsOf(readBack(out)) != bitsOf(f))
        out = written(std::to_chars(buffer, buffer + sizeof buffer, double(f), std::chars_format::scientific, 16));
    return text(out.data(), out.data() + out.size());
}

} // namespace

qelValue qelPrintValue(const qelValue& value, int32_t quoted)
{
    char buffer[64];
    switch (value.type()) {
    case QEL_NIL_TYPE:
        return qelStringValue(quoted == qelPrintNotation ? "nil" : "QEL_NIL");
    case QEL_UNIQUE_TYPE: {
        std::string out = "#<unique " + std::to_string(value.payload()) + ">";
        return text(out.data(), out.data() + out.size());
    }
    case QEL_BOOLEAN_TYPE:
        return qelStringValue(value.payload() ? "true" : "false");
    case QEL_INT_TYPE: {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value.payload());
        return text(buffer, result.ptr);
    }
    case QEL_FLOAT_TYPE: {
        if (quoted == qelPrintNotation && std::isfinite(value.floatPayload()))
            return notationFloat(value.floatPayload());
        // to_chars with the general format and precision 6 is printf's %g in the C locale.
        auto result = std::to_chars(
            buffer, buffer + sizeof buffer, double(value.floatPayload()), std::chars_format::general, 6);
        return text(buffer, result.ptr);
    }
    case QEL_STRING_TYPE:
        if (quoted)
            return qelQuoteString(value);
        if (!value.object())
            return qelEmptyString();
        return value;
    default:
        if (value.object())
            return value.object()->printString(value.type(), quoted);
        // A value of an object type without its object prints as the root object would.
        std::string out = "<";
        out += qelTypeNameText(value.type());
        out += quoted ? ">" : " object>";
        return text(out.data(), out.data() + out.size());
    }
}

qelValue qelValueToString(const qelValue& value)
{
    return qelPrintValue(value, 0);
}
