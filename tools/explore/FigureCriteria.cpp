/*
 * Builds once, for the whole process, a reference of the figure every record's cell shows in the
 * countries' and the states' databases, and judges a run's figure criterion against it.
 * dialogFields reads the criteria dialog's source for each database's number fields. databases
 * loads each database from the disk's .dat and .idx files and keeps the name and cell text of
 * every record for each field that shows figures. figureFields, shownFigures and rowsMeeting read
 * that shared table, and figureFault sets rowsMeeting's answer against whether the run's search
 * found nothing.
 */
#include "tools/explore/FigureCriteria.h"

#include "tools/explore/ReadFigure.h"

#include "app/atlas/database/DBFormat.h"
#include "app/atlas/database/DBQuery.h"
#include "app/atlas/database/DBTableLayout.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/Cp1252.h"

#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

namespace explore {

namespace {

    // The cells of one database's figure columns: by field name, each record's name and cell.
    struct Database {
        // Each field's cells follow the records' order; a cell whose text is not a string is kept
        // as empty text.
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> cells;
        // Field names in the order of the dialog's map, sorted by their cp1252 bytes.
        std::vector<std::string> fields;
    };

    // The criteria dialog's fields of each database: "(list "  NAME" KIND FIELD HEIGHT)", kind 1
    // a number, under the list named "Países" or "Estados".
    std::map<std::string, std::map<std::string, int>> dialogFields()
    {
        std::map<std::string, std::map<std::string, int>> fields;
        // A source that cannot be opened gives no lines, so the map, and with it every database,
        // stays empty.
        std::ifstream in(QEL_CRITERIA_DIALOG_SOURCE);
        static const std::regex list("^\\s*\\(\"(Pa\xC3\xADses|Estados)\"");
        // Only kind 1 is matched; the first number (FIELD) is kept as the field's index, and the
        // height is skipped.
        static const std::regex field("\\(list \"\\s*([^\"]+)\" 1 ([0-9]+) [0-9]+\\)");
        std::string database;
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            // A list line names the database for the field lines after it, up to the next list
            // line; field lines before the first list are skipped. Names are kept in cp1252, as
            // FigureCheck's texts are.
            if (std::regex_search(line, match, list))
                database = platform::cp1252::fromUtf8(match[1].str());
            else if (!database.empty() && std::regex_search(line, match, field))
                fields[database][platform::cp1252::fromUtf8(match[1].str())] = std::stoi(match[2].str());
        }
        return fields;
    }

    // Read once, whichever run asks first: the runtime's values are not shared between threads.
    const std::map<std::string, Database>& databases(const ProgramPlace& place)
    {
        // With several jobs, the runs that ask while the first one loads wait for it; the map is
        // never changed after that.
        static std::once_flag once;
        static std::map<std::string, Database> read;
        std::call_once(once, [&] {
            auto named = dialogFields();
            for (const auto& [name, fields] : named) {
                // Any list other than the states' reads the countries' files.
                int32_t kind = name == "Estados" ? DBQuery::States : DBQuery::Countries;
                std::string file = place.disk + "/Media/" + DBQuery::fileName(kind);
                DBQuery query;
                query.loadFrom(kind, qelOpenArchive(qelValue((file + ".dat").c_str()), 0),
                    qelOpenArchive(qelValue((file + ".idx").c_str()), 0));
                qelValue records = query.records();
                // Files that cannot be read leave that database out, so figureFields answers
                // nothing for it.
                if (records.isNil())
                    continue;
                Database& database = read[name];
                for (const auto& [fieldName, field] : fields) {
                    // A field that does not show figures enters neither `fields` nor `cells`.
                    if (!dbFieldShowsFigures(kind, field))
                        continue;
                    database.fields.push_back(fieldName);
                    auto& cells = database.cells[fieldName];
                    for (int32_t row = 0; row < qelCount(records); ++row) {
                        qelValue record = qelGet(records, row);
                        DBCellText cell = DBTableLayout::recordCellText(record, kind, field, qelNil);
                        // The record's element 1 is kept as its name.
                        cells.push_back({ qelCString(qelGet(record, 1)), cell.text.isString() ? qelCString(cell.text) : "" });
                    }
                }
            }
        });
        return read;
    }

    const std::vector<std::pair<std::string, std::string>>* cellsOf(
        const ProgramPlace& place, const std::string& database, const std::string& field)
    {
        const auto& all = databases(place);
        auto found = all.find(database);
        if (found == all.end())
            return nullptr;
        auto cells = found->second.cells.find(field);
        return cells == found->second.cells.end() ? nullptr : &cells->second;
    }

    // Example: an area "SelectedListBox X" with list "SelectedListBox" gives trimmedFigure("X");
    // an area that does not begin with the list and a space gives "".
    std::string rowName(const std::string& area, const std::string& list)
    {
        return area.rfind(list + " ", 0) == 0 ? trimmedFigure(area.substr(list.size() + 1)) : std::string();
    }

} // namespace

std::vector<std::string> figureFields(const ProgramPlace& place, const std::string& database)
{
    const auto& all = databases(place);
    auto found = all.find(database);
    return found == all.end() ? std::vector<std::string>() : found->second.fields;
}

std::vector<std::string> shownFigures(const ProgramPlace& place, const std::string& database, const std::string& field)
{
    std::vector<std::string> figures;
    // Cells that readFigure cannot read are skipped, and a "-" cell is answered as "0".
    if (const auto* cells = cellsOf(place, database, field))
        for (const auto& [name, text] : *cells)
            if (std::optional<ReadFigure> figure = readFigure(text))
                figures.push_back(trimmedFigure(text) == "-" ? std::string("0") : trimmedFigure(text));
    return figures;
}

std::string neighbourFigure(const std::string& figure, int step)
{
    std::optional<ReadFigure> read = readFigure(figure);
    // A figure that cannot be read comes back unchanged.
    if (!read)
        return figure;
    return typedFigure(neighbourOf(*read, step));
}

std::optional<std::vector<std::string>> rowsMeeting(
    const ProgramPlace& place, const std::string& database, const std::string& field, const std::string& criterion)
{
    const auto* cells = cellsOf(place, database, field);
    std::string text = trimmedFigure(criterion);
    // Example: "<=13,4" gives opEnd 2, op "<=" and border "13,4". opEnd 0 means there is no
    // operator, and npos means the text holds nothing but operator signs.
    size_t opEnd = text.find_first_not_of("<>=");
    if (!cells || opEnd == 0 || opEnd == std::string::npos)
        return std::nullopt;
    std::string op = text.substr(0, opEnd);
    std::optional<ReadFigure> border = readFigure(text.substr(opEnd));
    // Mixes such as "=<" or "<>" are refused, not read as a comparison.
    if (!border || (op != "<" && op != "<=" && op != "=" && op != ">=" && op != ">"))
        return std::nullopt;
    std::vector<std::string> rows;
    for (const auto& [name, cell] : *cells) {
        std::optional<ReadFigure> shown = readFigure(cell);
        // An unreadable cell meets no criterion.
        if (!shown)
            continue;
        int c = ReadFigure::compare(*shown, *border);
        // Example: a cell "13,4" under ">=13,4" compares equal, so c is 0 and the row meets it.
        bool meets = op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == "=" ? c == 0 : op == ">=" ? c >= 0 : c > 0;
        if (meets)
            rows.push_back(name);
    }
    return rows;
}

bool saysNothingFound(const std::string& boxText)
{
    return boxText.find("pesquisa NULA") != std::string::npos;
}

Fault figureFault(const ProgramPlace& place, const RunOutcome& outcome, const FigureCheck& check)
{
    // Without the offered dialog and the search's answer, there is nothing to judge.
    if (!outcome.figureOffer || !outcome.figureFoundNothing)
        return {};
    // The dialog of a new search with the one field: its key field ("País" or "Estado") and the
    // field, the criterion's editor open over the field's cell.
    const platform::ScreenOffer& offer = *outcome.figureOffer;
    std::vector<std::string> selected;
    bool editing = false;
    for (const platform::ScreenOffer::Area& area : offer.areas) {
        // The selected rows must be exactly the key field and then the checked field, in that
        // order; any other dialog gives no judgement.
        if (area.kind == "Row" && !rowName(area.name, "SelectedListBox").empty())
            selected.push_back(rowName(area.name, "SelectedListBox"));
        editing = editing || (area.kind == "TextField" && area.name == "Valor");
    }
    std::string key = check.database == "Estados" ? "Estado" : "Pa\xEDs";
    if (offer.form != "BDMCDialog" || !editing || selected != std::vector<std::string> { key, check.field })
        return {};
    std::optional<std::vector<std::string>> expected = rowsMeeting(place, check.database, check.field, check.criterion);
    // A criterion the reference cannot read gives no judgement, and so does an answer that agrees
    // with it: rows expected and found, or none expected and nothing found.
    if (!expected || expected->empty() == *outcome.figureFoundNothing)
        return {};
    std::string search = platform::cp1252::toUtf8(check.database + " \xBB " + check.field + " \"" + check.criterion + "\"");
    if (*outcome.figureFoundNothing) {
        std::string names;
        // At most five names are listed, but the count is of every row expected.
        for (size_t i = 0; i < expected->size() && i < 5; ++i)
            names += (i ? ", " : "") + platform::cp1252::toUtf8((*expected)[i]);
        return { "database figures", search + " finds nothing, though cells show a figure that meets it",
            std::to_string(expected->size()) + " rows: " + names };
    }
    return { "database figures", search + " finds rows, though no cell shows a figure that meets it" };
}

} // namespace explore
