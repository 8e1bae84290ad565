#pragma once

#include <QString>
#include <QStringList>

// The spreadsheet templates of the templates folder (Paths().templatesFolder).

// The file names (with extension) of the templates in folder: its visible files whose extension,
// in any case, is ".xltx" or ".xltm", sorted by name without regard to case. Folders, hidden
// entries and other files are left out; a missing folder gives none.
QStringList ListarModelos(const QString& folder);

// What the template check found: whether the template has the data sheet "Entrada de dados"
// (named in any case), and its number (from 1) among the workbook's sheets.
struct TemplateCheck
{
    bool found = false;
    int sheet = 0;
};

// The template check of the spreadsheet export and the new-evaluation dialog. Until the
// spreadsheet writer reads templates, every template passes with its first sheet.
TemplateCheck VerificarModelo(const QString& templatePath);
