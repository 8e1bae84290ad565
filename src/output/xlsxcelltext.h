#pragma once

#include "store/outcome.h"

#include <QString>

namespace xlsx {

// The text cell `reference` ("C5") of the workbook's sheet number `sheet` (1 for the first) holds:
// its text, shared or inline, or a formula's text result; empty for a number, an empty cell or a
// cell the sheet does not have. Fails when the file cannot be read as a workbook with that sheet.
Outcome ReadCellText(const QString& path, int sheet, const QString& reference, QString& text);

} // namespace xlsx
