#pragma once

// The database's figure criteria judged against the cells the result table draws. The README and
// the table's own header promise that a figure typed as the table shows it finds the rows that
// show it. A share of runs opens a new search of the countries or the states (Banco de Dados ›
// Países or Estados › Nova Pesquisa), adds one figure field, and types in its criterion cell an
// operator and, as the border, a figure one of the field's cells shows, or its neighbour one unit
// up or down in the last digit shown. The criteria dialog runs the search at once and says
// "pesquisa NULA" when it finds nothing. The reference is the table's cells read back: each
// record's cell as the result table writes it (DBTableLayout::recordCellText over the disk's
// database files), read as a Brazilian reader reads a figure and compared exactly, in decimals.
// A search that finds nothing while a cell shows a figure that meets the criterion, or that finds
// rows while none does, is a fault. (What the fed run offers of the rows found is the box alone:
// the table is drawn, not listed.)

#include "tools/explore/Oracle.h"
#include "tools/explore/ProgramRun.h"

#include <optional>
#include <string>
#include <vector>

namespace explore {

// A criterion typed in a script: its lines from the field's addition (`from`) to the Enter that
// commits it (`line`), the database ("Países" or "Estados"), the field as the dialog names it and
// the criterion typed (cp1252).
struct FigureCheck {
    size_t from = 0;
    size_t line = 0;
    std::string database;
    std::string field;
    std::string criterion;
};

// The figure fields of the database as the criteria dialog lists them (cp1252, without the
// list's indent); empty when the disk's files or the dialog's list cannot be read.
std::vector<std::string> figureFields(const ProgramPlace& place, const std::string& database);
// The figures the field's cells show, as the cells write them ("13,4", "1.034"; "0" for "-").
std::vector<std::string> shownFigures(const ProgramPlace& place, const std::string& database, const std::string& field);
// The figure written one unit up (+1) or down (-1) in its last digit, without thousands points.
std::string neighbourFigure(const std::string& figure, int step);
// The records (their names) whose cells in the field show a figure that meets the criterion
// ("< -4,0"); nothing when the criterion or the field is not one the reference reads.
std::optional<std::vector<std::string>> rowsMeeting(
    const ProgramPlace& place, const std::string& database, const std::string& field, const std::string& criterion);

// The judgement of a run that typed the criterion: the dialog as it was offered before the Enter
// (the database's key field and the one field in it, the criterion's editor open) and whether the
// search found nothing (a "pesquisa NULA" box after the Enter). No fault when the run did not
// reach that state.
Fault figureFault(const ProgramPlace& place, const RunOutcome& outcome, const FigureCheck& check);

// Whether the box text is the criteria dialog's "nothing found".
bool saysNothingFound(const std::string& boxText);

} // namespace explore
