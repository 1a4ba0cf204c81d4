#pragma once

// How the database writes its figures, and reads them back. The cells, the criteria's strip over
// them and the printed table write every figure as the atlas and a Brazilian reader do: the whole
// part's digits in groups of three separated by "." (1.034; 122.682.818), the decimals after ","
// (27,2; -4,0). A criterion is read in the same way and compared with each row's figure as its
// cell shows it (dbShownFigure: in the column's unit, at the column's decimals), so a figure
// typed as the table shows it finds the rows that show it.
//
// formatDBNumber(value, n, divisor): a string passes through unchanged ("n.d." stays "n.d.");
// otherwise x = the decimal the value was written as, so a stored int keeps every digit and a
// stored float is the shortest decimal that reads back as it (records hold ints and 32-bit
// floats: 567295.3 is shown as 567.295,30, not from the float's 567295.3125); the missing-value
// sentinel -9999999 gives "n.d." (tested before dividing, so a thousands column shows it too);
// x / divisor equal to 0 gives "-". n above 9 counts as 0. Without decimals the whole part is
// written (truncated, not rounded: 483.593 thousand shows 483), but a figure below one that is
// not 0 shows two decimals, or as many as reach its first digit that is not 0 (0.44 shows 0,44,
// as the atlas writes it: a "0" would read as nothing). With n decimals the decimal written is
// rounded to n decimals once, half away from zero (10.35 gives 10,4; -4.05 gives -4,1), and then
// split into groups, so 1999.996 with two decimals gives 2.000,00 (not 1.1000,00). A number with
// decimals shorter than n + 4 characters (below 1.000) is blank-padded to that width.

#include "framework/runtime/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// x with `decimals` decimals (rounded; 0 for none), written as the database writes figures: a
// minus sign before a negative one, "." between the whole part's groups of three digits (none
// when not `grouped`: a criterion is stored so), "," before the decimals. Locale-free.
std::string dbNumberText(double x, int32_t decimals, bool grouped = true);

// A figure as a reader types it, and the decimals it was typed with.
struct DBTypedFigure {
    double value { 0 };
    int32_t decimals { 0 };
};
// The figure of a text written as the database writes figures: an optional minus sign, the whole
// part's digits, either all together ("1034") or in groups of three after "." ("1.034",
// "122.682.818") or after a blank, as a code is written ("1 268" is 1268; the first group of one
// to three digits, not beginning with 0, one separator throughout), then optionally "," and the
// decimals ("27,2"). Nothing for any other text ("27.2", whose point groups no thousands, is no
// figure: a point is never a decimal mark here; "3 4"), nor for a figure beyond a float's range,
// the figures' own.
std::optional<DBTypedFigure> readDBFigure(std::string_view text);

qelValue formatDBNumber(const qelValue& value, int32_t decimals, float divisor);

// The figure a cell's text shows, read as the table writes figures (readDBFigure), blanks around
// it left out: "13,4" is 13.4, "483" of a thousands column is 483, "-" (the table's zero) is 0.
// Nothing for "n.d." or any other text. A criterion compares a row's figure through this, so
// the rows it finds are the ones whose cells show a figure that meets it.
std::optional<double> dbShownFigure(const qelValue& cellText);

// The float that stands for a missing figure.
constexpr float dbMissingSentinel = -9999999.0f;

enum class DBFormatter : uint8_t {
    None,       // field 0: nothing drawn
    PlainLeft,  // the value as it is, left
    PlainRight, // the value as it is, right
    TextRight,  // the value's display text, right
    Integer,    // formatDBNumber(v, 0, 1), right
    Decimals1,
    Decimals2,
    Decimals3,
    Thousands, // formatDBNumber(v, 0, 1000), right
};

// Alignment codes of the text-in-rectangle drawing.
constexpr int32_t dbAlignLeft = 0;
constexpr int32_t dbAlignRight = 2;

// The formatter of a field: the state table for fields 0 to 49, the country table for 0 to 86;
// None outside.
DBFormatter dbFieldFormatter(int32_t stateDatabase, int32_t field);
// Whether the field's cells show figures (a formatter of whole numbers, decimals or thousands).
bool dbFieldShowsFigures(int32_t stateDatabase, int32_t field);

struct DBCellText {
    qelValue text; // nil when the formatter draws nothing
    int32_t alignment { dbAlignLeft };
};

// The text and alignment of a record's cell for the field.
DBCellText dbCellText(const qelValue& record, int32_t stateDatabase, int32_t field);
