#pragma once

// A figure as a Brazilian reader reads it off the database's table, apart from the program's own
// reader: its digits (a point, or a blank, between groups of three), a comma before the decimals;
// "-" is nothing, zero. Kept as a whole number and its count of decimals, so that two figures
// compare exactly, without a binary fraction. The explorer judges the program's criteria with it,
// and the database's tests read the drawn cells with it.

#include <optional>
#include <string>

namespace explore {

struct ReadFigure {
    bool negative = false;
    long long scaled = 0; // the figure times 10^decimals
    int decimals = 0;

    // a < b: -1, a == b: 0, a > b: 1; both brought to the larger number of decimals.
    static int compare(const ReadFigure& a, const ReadFigure& b)
    {
        long long x = a.scaled, y = b.scaled;
        for (int i = a.decimals; i < b.decimals; ++i)
            x *= 10;
        for (int i = b.decimals; i < a.decimals; ++i)
            y *= 10;
        if (a.negative)
            x = -x;
        if (b.negative)
            y = -y;
        return x < y ? -1 : x > y ? 1 : 0;
    }
};

inline std::string trimmedFigure(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Nothing for a cell that shows no figure (a word, an empty cell).
inline std::optional<ReadFigure> readFigure(const std::string& cellText)
{
    std::string text = trimmedFigure(cellText);
    if (text == "-")
        return ReadFigure {};
    ReadFigure figure;
    size_t at = 0;
    if (!text.empty() && text[0] == '-') {
        figure.negative = true;
        at = 1;
    }
    std::string digits;
    bool comma = false;
    for (size_t i = at; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            figure.decimals += comma ? 1 : 0;
        } else if (c == ',' && !comma) {
            comma = true;
        } else if ((c != '.' && c != ' ') || comma) {
            // A point or a blank separates thousands only before the comma.
            return std::nullopt;
        }
    }
    // Why 17: more digits than a long long holds exactly; no cell shows so many.
    if (digits.empty() || digits.size() > 17)
        return std::nullopt;
    figure.scaled = std::stoll(digits);
    return figure;
}

// The figure as a reader types it: no thousands points, the decimals after a comma.
inline std::string typedFigure(const ReadFigure& figure)
{
    std::string digits = std::to_string(figure.scaled);
    if (figure.decimals > 0) {
        if (int(digits.size()) <= figure.decimals)
            digits.insert(0, size_t(figure.decimals + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(figure.decimals), ",");
    }
    return (figure.negative && figure.scaled != 0 ? "-" : "") + digits;
}

// The figure one unit up (+1) or down (-1) in its last digit.
inline ReadFigure neighbourOf(ReadFigure figure, int step)
{
    long long value = (figure.negative ? -figure.scaled : figure.scaled) + step;
    figure.negative = value < 0;
    figure.scaled = value < 0 ? -value : value;
    return figure;
}

} // namespace explore
