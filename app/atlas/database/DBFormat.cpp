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

// The decimal number a stored float was written as: the shortest one that reads back as that
// float. Why: a 32-bit float holds 567295.3 as 567295.3125, which two decimals would show as
// 567.295,31, a figure nobody wrote.
double writtenDecimal(float stored)
{
    // Why: the shortest form of a float has at most 9 significant digits and an exponent of two.
    char buffer[32];
    auto [end, failed] = std::to_chars(buffer, buffer + sizeof buffer, stored);
    double x = stored;
    if (failed == std::errc())
        std::from_chars(buffer, end, x);
    return x;
}

} // namespace

std::string dbNumberText(double x, int32_t decimals)
{
    std::string text = printed(decimals, x);
    if (text == "n.d.")
        return text;
    bool negative = text[0] == '-';
    size_t start = negative ? 1 : 0;
    size_t point = text.find('.');
    std::string out = negative ? "-" : "";
    out += grouped(std::string_view(text).substr(start, point == std::string::npos ? std::string::npos : point - start));
    if (point != std::string::npos)
        out += ',' + text.substr(point + 1);
    return out;
}

std::optional<DBTypedFigure> readDBFigure(std::string_view text)
{
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t lead = digitRun(text, at);
    if (lead == 0)
        return std::nullopt;
    std::string digits(text.substr(at, lead));
    size_t i = at + lead;
    if (i < text.size() && text[i] == '.') {
        // Points group thousands: a first group of one to three digits, then groups of three.
        if (lead > 3 || text[at] == '0')
            return std::nullopt;
        while (i < text.size() && text[i] == '.') {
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
    // Why double: a stored whole number (a population of 209.469.333) has more digits than a
    // single-precision float keeps, and would be written as 209.469.328.
    double x = value.type() == QEL_FLOAT_TYPE ? writtenDecimal(float(qelFloatValue(value))) : qelFloatValue(value);
    if (x == double(dbMissingSentinel))
        return qelValue("n.d.");
    x = x / double(divisor);
    if (x == 0.0)
        return qelValue("-");
    // Why: more than 9 decimals is not a format of this table; it is taken as none.
    if (decimals > 9 || decimals < 1)
        decimals = 0;
    if (!std::isfinite(x))
        return qelValue("n.d.");
    // Without decimals the whole part, truncated; with them rounded once, then grouped, so that
    // the rounding carries into the groups.
    if (decimals == 0)
        return qelValue(dbNumberText(std::trunc(x) + 0.0, 0).c_str());
    std::string text = dbNumberText(x, decimals);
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
