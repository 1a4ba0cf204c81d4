#include "app/atlas/database/DBFormat.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <string>
#include <string_view>

namespace {

// The formatters by field, one letter each: "-" none, L plain left, R plain right, T text right,
// I integer, 1 2 3 decimals, K thousands.
constexpr const char* stateFormats = "-L21KLLLIIII22TTILIILLLLR3L1L2III2L1T2LII2LILLILTL";
constexpr const char* countryFormats
    = "-L1IIILLLLLLLL1LIL22ILI11I2I111L3LLIL11ILLIILLRIIILILLLLLI11111LIII1I1IIII11LILLLLIIILI";

static_assert(std::char_traits<char>::length(stateFormats) == 50, "fields 0-49 of the states");
static_assert(std::char_traits<char>::length(countryFormats) == 87, "fields 0-86 of the countries");

DBFormatter formatterOf(char letter)
{
    switch (letter) {
    case 'L':
        return DBFormatter::PlainLeft;
    case 'R':
        return DBFormatter::PlainRight;
    case 'T':
        return DBFormatter::TextRight;
    case 'I':
        return DBFormatter::Integer;
    case '1':
        return DBFormatter::Decimals1;
    case '2':
        return DBFormatter::Decimals2;
    case '3':
        return DBFormatter::Decimals3;
    case 'K':
        return DBFormatter::Thousands;
    default:
        return DBFormatter::None;
    }
}

// The digits of a whole number with "." between groups of three.
std::string grouped(std::string_view digits)
{
    std::string out;
    size_t lead = digits.size() % 3;
    if (lead == 0)
        lead = 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += '.';
        out.append(digits, i, 3);
    }
    return out;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the run of digits at `at`.
size_t digitRun(std::string_view text, size_t at)
{
    size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// x with the decimals (rounded), "." before them; locale-free.
std::string printed(int precision, double x)
{
    // Why 48: a figure is an int or a float32, below 3.5e38: its sign and whole digits fit in
    // that, and the decimals asked for come on top.
    std::string buffer(size_t(48 + std::max(precision, 0)), '\0');
    auto [end, failed]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, precision);
    return failed == std::errc() ? std::string(buffer.data(), end) : std::string("n.d.");
}

// A figure as decimal digits: its sign, its whole part's digits (at least one) and its decimals.
struct DecimalDigits {
    bool negative { false };
    std::string whole;
    std::string fraction;

    bool isZero() const
    {
        return whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// The digits of a text as to_chars writes a number in fixed notation ("-4.03", "122682818").
DecimalDigits digitsOf(std::string_view text)
{
    DecimalDigits digits;
    if (!text.empty() && text[0] == '-') {
        digits.negative = true;
        text.remove_prefix(1);
    }
    size_t point = text.find('.');
    digits.whole = std::string(text.substr(0, point));
    if (point != std::string_view::npos)
        digits.fraction = std::string(text.substr(point + 1));
    if (digits.whole.empty())
        digits.whole = "0";
    return digits;
}

// The shortest decimal that reads back as x (as a float when singlePrecision), as its digits:
// 3e12f is 3.000.000.000.000, not the float's 3.000.000.053.248.
std::optional<DecimalDigits> shortestDigits(double x, bool singlePrecision)
{
    // Why 64: the shortest scientific form of a double has at most 17 digits, a sign, a point
    // and an exponent of three digits.
    char buffer[64];
    if (!std::isfinite(x))
        return std::nullopt;
    auto [end, failed] = singlePrecision
        ? std::to_chars(buffer, buffer + sizeof buffer, float(x), std::chars_format::scientific)
        : std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    if (failed != std::errc())
        return std::nullopt;
    std::string_view text(buffer, size_t(end - buffer));
    size_t e = text.find('e');
    int exponent = 0;
    if (e == std::string_view::npos)
        return std::nullopt;
    const char* exponentStart = text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0);
    std::from_chars(exponentStart, text.data() + text.size(), exponent);
    DecimalDigits digits;
    std::string mantissa;
    for (char c : text.substr(0, e)) {
        if (c == '-')
            digits.negative = true;
        else if (isDigit(c))
            mantissa += c;
    }
    // The mantissa's first digit stands before the point: the point lies exponent + 1 digits in.
    int point = exponent + 1;
    if (point <= 0) {
        digits.whole = "0";
        digits.fraction = std::string(size_t(-point), '0') + mantissa;
    } else if (point >= int(mantissa.size())) {
        digits.whole = mantissa + std::string(size_t(point) - mantissa.size(), '0');
    } else {
        digits.whole = mantissa.substr(0, size_t(point));
        digits.fraction = mantissa.substr(size_t(point));
    }
    return digits;
}

// The decimal a stored figure was written as, as its digits: an int's own; for a float the
// shortest decimal that reads back as that float. Why: a 32-bit float holds 567295.3 as
// 567295.3125 and 10.35 as 10.3499999..., which would show as 567.295,31 and 10,3, figures nobody
// wrote. Nothing for a value that is not finite.
std::optional<DecimalDigits> writtenDigits(const qelValue& value)
{
    if (value.type() == QEL_INT_TYPE)
        return digitsOf(std::to_string(qelIntValue(value)));
    return shortestDigits(qelFloatValue(value), value.type() == QEL_FLOAT_TYPE);
}

// The figure divided by 10^places: its point moved to the left.
DecimalDigits shiftedLeft(DecimalDigits digits, int32_t places)
{
    if (int32_t(digits.whole.size()) <= places)
        digits.whole.insert(0, size_t(places + 1) - digits.whole.size(), '0');
    size_t split = digits.whole.size() - size_t(places);
    digits.fraction = digits.whole.substr(split) + digits.fraction;
    digits.whole.erase(split);
    return digits;
}

// The figure rounded to that many decimals, half away from zero: a decimal digit of 5 or more
// after the last one kept carries into it (10.35 gives 10.4, -4.05 gives -4.1, 1999.996 with
// two gives 2000.00).
DecimalDigits rounded(DecimalDigits digits, int32_t decimals)
{
    bool carry = int32_t(digits.fraction.size()) > decimals && digits.fraction[size_t(decimals)] >= '5';
    digits.fraction.resize(size_t(decimals), '0');
    std::string all = digits.whole + digits.fraction;
    for (size_t i = all.size(); carry && i-- > 0;) {
        carry = all[i] == '9';
        all[i] = carry ? '0' : char(all[i] + 1);
    }
    if (carry)
        all.insert(0, 1, '1');
    digits.whole = all.substr(0, all.size() - size_t(decimals));
    digits.fraction = all.substr(all.size() - size_t(decimals));
    size_t first = digits.whole.find_first_not_of('0');
    digits.whole.erase(0, first == std::string::npos ? digits.whole.size() - 1 : first);
    return digits;
}

// The digits written as the database writes figures: the sign, the whole part grouped by "."
// (unless not inGroups), the decimals after ",".
std::string writtenText(const DecimalDigits& digits, bool inGroups = true)
{
    std::string out = digits.negative ? "-" : "";
    out += inGroups ? grouped(digits.whole) : digits.whole;
    if (!digits.fraction.empty())
        out += ',' + digits.fraction;
    return out;
}

} // namespace

std::string dbNumberText(double x, int32_t decimals, bool grouped)
{
    std::string text = printed(decimals, x);
    if (text == "n.d.")
        return text;
    return writtenText(digitsOf(text), grouped);
}

std::optional<DBTypedFigure> readDBFigure(std::string_view text)
{
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t lead = digitRun(text, at);
    if (lead == 0)
        return std::nullopt;
    std::string digits(text.substr(at, lead));
    size_t i = at + lead;
    if (i < text.size() && (text[i] == '.' || text[i] == ' ')) {
        // Points group thousands, or blanks a code's digits ("1 268", a telephone code): a first
        // group of one to three digits, then groups of three, all after the same separator.
        char separator = text[i];
        if (lead > 3 || text[at] == '0')
            return std::nullopt;
        while (i < text.size() && text[i] == separator) {
            if (digitRun(text, i + 1) != 3)
                return std::nullopt;
            digits += text.substr(i + 1, 3);
            i += 4;
        }
    }
    DBTypedFigure figure;
    if (i < text.size() && text[i] == ',') {
        size_t decimals = digitRun(text, i + 1);
        if (decimals == 0)
            return std::nullopt;
        digits += '.';
        digits += text.substr(i + 1, decimals);
        figure.decimals = int32_t(decimals);
        i += 1 + decimals;
    }
    if (i != text.size())
        return std::nullopt;
    auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), figure.value);
    // Why a float's range: the figures a criterion is compared with are floats.
    if (failed != std::errc() || end != digits.data() + digits.size() || !std::isfinite(float(figure.value)))
        return std::nullopt;
    if (at == 1)
        figure.value = -figure.value;
    return figure;
}

qelValue formatDBNumber(const qelValue& value, int32_t decimals, float divisor)
{
    if (value.isString())
        return value;
    if (qelFloatValue(value) == double(dbMissingSentinel))
        return qelValue("n.d.");
    // Why digits: a stored whole number (a population of 209.469.333) has more digits than a
    // single-precision float keeps, and a float's binary value is not the decimal written.
    std::optional<DecimalDigits> written = writtenDigits(value);
    if (!written)
        return qelValue("n.d.");
    DecimalDigits digits = *written;
    // The divisors of this table are powers of ten (the thousands column's 1000): the point is
    // moved. Any other is divided, its quotient taken as its shortest decimal.
    int32_t places = divisor == 1000.0f ? 3 : divisor == 1.0f ? 0 : -1;
    if (places >= 0) {
        digits = shiftedLeft(digits, places);
    } else {
        std::optional<DecimalDigits> quotient = shortestDigits(qelFloatValue(value) / double(divisor), false);
        if (!quotient)
            return qelValue("n.d.");
        digits = *quotient;
    }
    if (digits.isZero())
        return qelValue("-");
    // Why: more than 9 decimals is not a format of this table; it is taken as none.
    if (decimals > 9 || decimals < 1)
        decimals = 0;
    if (decimals == 0) {
        // Without decimals the whole part, truncated (483.593 thousand shows 483); but a figure
        // below one that is not zero shows its decimals, two or up to its first digit that is not
        // 0, as the atlas writes the Vatican's 0,44 km²: "0" would read as nothing at all.
        size_t first = digits.fraction.find_first_not_of('0');
        if (digits.whole.find_first_not_of('0') != std::string::npos || first == std::string::npos) {
            digits.fraction.clear();
            return qelValue(writtenText(rounded(digits, 0)).c_str());
        }
        return qelValue(writtenText(rounded(digits, std::max<int32_t>(2, int32_t(first) + 1))).c_str());
    }
    // Rounded once from the decimal written, then grouped, so that the rounding carries into the
    // groups.
    std::string text = writtenText(rounded(digits, decimals));
    if (text.size() < size_t(decimals + 4))
        text.insert(0, size_t(decimals + 4) - text.size(), ' ');
    return qelValue(text.c_str());
}

std::optional<double> dbShownFigure(const qelValue& cellText)
{
    if (!cellText.isString())
        return std::nullopt;
    std::string_view text = qelCString(cellText);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Why: the table writes a figure equal to 0 as "-".
    if (text == "-")
        return 0.0;
    std::optional<DBTypedFigure> figure = readDBFigure(text);
    if (!figure)
        return std::nullopt;
    return figure->value;
}

DBFormatter dbFieldFormatter(int32_t stateDatabase, int32_t field)
{
    const char* table = stateDatabase ? stateFormats : countryFormats;
    int32_t count = stateDatabase ? 50 : 87;
    if (field < 0 || field >= count)
        return DBFormatter::None;
    return formatterOf(table[field]);
}

bool dbFieldShowsFigures(int32_t stateDatabase, int32_t field)
{
    switch (dbFieldFormatter(stateDatabase, field)) {
    case DBFormatter::Integer:
    case DBFormatter::Decimals1:
    case DBFormatter::Decimals2:
    case DBFormatter::Decimals3:
    case DBFormatter::Thousands:
        return true;
    default:
        return false;
    }
}

DBCellText dbCellText(const qelValue& record, int32_t stateDatabase, int32_t field)
{
    DBFormatter formatter = dbFieldFormatter(stateDatabase, field);
    if (formatter == DBFormatter::None)
        return {};
    qelValue value = field < qelCount(record) ? qelGet(record, field) : qelNil;
    switch (formatter) {
    case DBFormatter::PlainLeft:
        return { value, dbAlignLeft };
    case DBFormatter::PlainRight:
        return { value, dbAlignRight };
    case DBFormatter::TextRight:
        return { value.isNil() ? qelNil : qelValueToString(value), dbAlignRight };
    case DBFormatter::Integer:
        return { formatDBNumber(value, 0, 1.0f), dbAlignRight };
    case DBFormatter::Decimals1:
        return { formatDBNumber(value, 1, 1.0f), dbAlignRight };
    case DBFormatter::Decimals2:
        return { formatDBNumber(value, 2, 1.0f), dbAlignRight };
    case DBFormatter::Decimals3:
        return { formatDBNumber(value, 3, 1.0f), dbAlignRight };
    case DBFormatter::Thousands:
        return { formatDBNumber(value, 0, 1000.0f), dbAlignRight };
    case DBFormatter::None:
        break;
    }
    return {};
}
