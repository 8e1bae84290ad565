#pragma once

#include "store/outcome.h"

#include <QString>

class TfrmDM;

// Where an exported workbook starts from: a new workbook (no template) or a template whose data
// sheet is number `sheet` (VerificarModelo).
struct WorkbookSource
{
    QString templatePath;
    int sheet = 0;

    bool blank() const { return templatePath.isEmpty(); }
};

// "Aerion70-Avaliação" followed by the evaluation number: the name an export proposes.
QString ExportBaseName(int avaliacao);

// The sheet a new workbook gets: "Avaliação " followed by the evaluation number.
QString BlankSheetName(int avaliacao);

// Writes the stored evaluation into the workbook at path, with the data module's progress window
// under the caption: a new workbook with one sheet, or the template with the evaluation in its
// data sheet. The file is complete or, on failure, an existing file of that name is unchanged.
Outcome ExportarPlanilha(TfrmDM& dm, int avaliacao, const WorkbookSource& source, const QString& path,
                         const QString& caption);
