#pragma once

// The database's results as a test may know them apart from the program: the countries and the
// states of the content's data (content/almanac/data/paises.tbl and bdados.tbl, the sources of
// the disk's databases) whose figure meets a condition, and the rows a screenshot of the result
// table shows. For the test programs, which have QEL_TEST_DATA.

#include "platform/gfx/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace qel::test {

// The records of the content's data file (content/almanac/data/FILE) whose figure of the field
// (its name in UTF-8, as the data writes it) meets the condition; a record without that figure
// does not.
inline int recordsWhere(const char* file, const std::string& field, const std::function<bool(double)>& condition)
{
    std::ifstream data(std::filesystem::path(QEL_TEST_DATA) / ".." / ".." / "content" / "almanac" / "data" / file);
    EXPECT_TRUE(data) << file;
    const std::string key = "(\"" + field + "\" ";
    int count = 0;
    for (std::string line; std::getline(data, line);) {
        size_t at = line.find(key);
        if (line.find("(table (\"Nome\"") != std::string::npos && at != std::string::npos
            && condition(std::strtod(line.c_str() + at + key.size(), nullptr)))
            ++count;
    }
    return count;
}

// The countries of paises.tbl, and the Brazilian states of bdados.tbl, whose figure meets the
// condition.
inline int countriesWhere(const std::string& field, const std::function<bool(double)>& condition)
{
    return recordsWhere("paises.tbl", field, condition);
}
inline int statesWhere(const std::string& field, const std::function<bool(double)>& condition)
{
    return recordsWhere("bdados.tbl", field, condition);
}

// The rows of the result table in the screenshot, a table of rows of two lines (24 pixels): the
// lines of dark text in its first column ("País", or "Estado" with KEY_RIGHT 146: the column's
// inside, left of the line after it), below its header and the sort mark. Ink less than four
// pixels below ink is the same row's (the accent over a capital, as in "Índia", stands a pixel
// above its letter).
inline int resultTableRows(const std::filesystem::path& picture, int keyRight = 168)
{
    auto shot = platform::gfx::readPng(picture.string());
    EXPECT_TRUE(shot) << picture;
    int rows = 0;
    int blankLines = 4;
    for (int y = 114; shot && y < 470; ++y) {
        bool ink = false;
        for (int x = 4; x < keyRight && !ink; ++x)
            ink = (shot->pixel(x, y) & 0xFFFFFF) < 0x606060;
        rows += ink && blankLines >= 4 ? 1 : 0;
        blankLines = ink ? 0 : blankLines + 1;
    }
    return rows;
}

} // namespace qel::test
