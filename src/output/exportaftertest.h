#pragma once

#include <QString>

class QWidget;
class TfrmDM;

// The spreadsheet export after a test, without dialogs: evaluation `avaliacao` goes into
// exportFolder + "Aerion70-Avaliação<n>.xlsx" (the folder is made when missing; a file of that
// name is replaced), from `modelo`, the template chosen at set-up: a file name of templatesFolder
// as ListarModelos gives it (or without its extension), or BlankWorkbookItem or nothing for a new
// workbook. A template without the sheet "Entrada de dados" gives its message and no export. A
// template for the other ergometer asks whether to choose another one, from the export's template
// list (cancelled: no export). Ends with the offer to show the workbook. Whether a workbook was
// written.
bool ExportarAposTeste(TfrmDM& dm, int avaliacao, const QString& modelo, const QString& templatesFolder,
                       const QString& exportFolder, QWidget* parent = nullptr);
