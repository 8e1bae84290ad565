#pragma once

#include "evaluationform/headerentries.h"

#include <QString>

// What the new-evaluation dialog hands to the evaluation run once it is confirmed: the header's
// person part and where the results go after the test.
struct NewEvaluation : HeaderEntries
{
    bool exportarAutoExcel = false;
    QString planilhaModelo; // the chosen template's text (the blank workbook's at position 0)
};
