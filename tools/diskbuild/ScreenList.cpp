/*
 * Reads the screen list into rows. The whole file is read first, then split into lines, and each
 * line into words at runs of spaces and tabs. Each line that is not blank or a comment must have
 * four words, or a fifth "named", before it becomes a row.
 */
#include "tools/diskbuild/ScreenList.h"

#include "tools/common/ToolInput.h"

#include <optional>
#include <sstream>

bool readScreenList(const std::string& path, std::vector<ScreenListRow>& rows, std::string& error)
{
    std::optional<std::string> text = qelToolTryReadInput(path, error);
    if (!text)
        return false;
    if (text->empty()) {
        error = path + ": empty";
        return false;
    }
    std::istringstream in(*text);
    // The rows are cleared only after a successful, non-empty read. A malformed line returns with
    // the rows before it already added.
    rows.clear();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops a trailing carriage return so that CRLF files give the same last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        for (size_t at = line.find_first_not_of(" \t"); at != std::string::npos;) {
            size_t end = line.find_first_of(" \t", at);
            fields.push_back(line.substr(at, end - at));
            at = line.find_first_not_of(" \t", end);
        }
        if (fields.empty() || fields[0][0] == '#')
            continue;
        bool named = fields.size() == 5 && fields[4] == "named";
        // Why: the build keeps the rows in lists, where a ";" separates entries.
        if ((fields.size() != 4 && !named) || line.find(';') != std::string::npos) {
            error = path + ":" + std::to_string(number)
                + ": expected name, class, file, look and \"named\" or nothing in \"" + line + "\"";
            return false;
        }
        rows.push_back({ fields[0], fields[1], fields[2], fields[3], named });
    }
    return true;
}
