#pragma once

// The country database's results as a test may know them apart from the program: the countries
// of the content's data (content/almanac/data/paises.tbl, the source of the disk's database)
// whose figure meets a condition, and the rows a screenshot of the result table shows. For the
// test programs, which have QEL_TEST_DATA.

#include "platform/gfx/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace qel::test {

// The countries whose figure of the field (its name in UTF-8, as the data writes it) meets the
// condition; a country without that figure does not.
inline int countriesWhere(const std::string& field, const std::function<bool(double)>& condition)
{
    std::ifstream data(std::filesystem::path(QEL_TEST_DATA) / ".." / ".." / "content" / "almanac" / "data" / "paises.tbl");
    EXPECT_TRUE(data) << "paises.tbl";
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

// The rows of the result table in the screenshot, a table of rows of two lines (24 pixels): the
// lines of dark text in its first column ("País"), below its header and the sort mark. Ink less
// than four pixels below ink is the same row's (the accent over a capital, as in "Índia", stands
// a pixel above its letter).
inline int resultTableRows(const std::filesystem::path& picture)
{
    auto shot = platform::gfx::readPng(picture.string());
    EXPECT_TRUE(shot) << picture;
    int rows = 0;
    int blankLines = 4;
    for (int y = 114; shot && y < 470; ++y) {
        bool ink = false;
        for (int x = 4; x < 168 && !ink; ++x)
            ink = (shot->pixel(x, y) & 0xFFFFFF) < 0x606060;
        rows += ink && blankLines >= 4 ? 1 : 0;
        blankLines = ink ? 0 : blankLines + 1;
    }
    return rows;
}

} // namespace qel::test
