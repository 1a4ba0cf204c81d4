#pragma once

// The table of data sets in content/SOURCES.md, as the disk builder's credits and the content
// checks read it: the rows after the header line that starts "| derived source", up to the first
// line that is not a table row. Each row's cells are trimmed of spaces and backticks.

#include <istream>
#include <sstream>
#include <string>
#include <vector>

struct SourcesRow {
    std::string line; // as written, for messages
    std::vector<std::string> cells;
};

inline std::vector<SourcesRow> readSourcesTable(std::istream& in)
{
    std::vector<SourcesRow> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| derived source", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0)
            continue;
        if (line.empty() || line[0] != '|')
            break;
        SourcesRow row { line, {} };
        std::istringstream cells(line.substr(1));
        for (std::string cell; std::getline(cells, cell, '|');) {
            std::string plain;
            for (char c : cell) {
                if (c != '`')
                    plain += c;
            }
            size_t first = plain.find_first_not_of(' ');
            row.cells.push_back(first == std::string::npos ? "" : plain.substr(first, plain.find_last_not_of(' ') - first + 1));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
