#pragma once

#include "output/spreadsheetexport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// What the export windows share: the save dialog, the question whether to show the exported
// workbook, the template check with its message, the export folder.

// The caption of the spreadsheet export's messages.
inline const QString ExportCaption = QStringLiteral("Aerion");

// What a save dialog of an export asks: the starting folder, the proposed name and the filters
// ("Pasta de Trabalho do Excel (*.xlsx)"), the one preselected by its position.
struct SaveRequest
{
    QString folder;
    QString fileName;
    QStringList filters;
    int filter = 0;
};
using SaveChooser = std::function<QString(QWidget* parent, const SaveRequest& request)>;
using FileOpener = std::function<bool(const QString& path)>;

// Replace the save dialog and the desktop's opening of files (tests); an empty function puts the
// real one back.
void SetSaveChooser(SaveChooser chooser);
void SetFileOpener(FileOpener opener);

// The save dialog (it asks before overwriting; a name typed without an extension gets the chosen
// filter's); the chosen path, empty when cancelled.
QString ChooseSaveFile(QWidget* parent, const SaveRequest& request);

// "Deseja exibir a Planilha exportada?" (caption "Aerion"): Yes opens the file with the desktop's
// program for it, and says so when none can be started; No does nothing more.
void OfferToShowExport(const QString& path, QWidget* parent);

// The template with its data sheet (an empty path: the blank workbook); when the template cannot
// be read or has no sheet "Entrada de dados", the message is shown and there is nothing to export
// from.
std::optional<WorkbookSource> CheckedTemplate(const QString& templatePath, QWidget* parent);

// Whether the export goes on with the template for evaluation `avaliacao` (on the cycle ergometer
// or not): when the template's layout is the other ergometer's, whose columns differ, the
// evaluator is asked (caption "Atenção") whether to choose another template; true to go on with
// this one, also when its ergometer is not known.
bool GoOnWithTemplate(const WorkbookSource& source, int avaliacao, bool cycle, QWidget* parent);

// The documents folder's "Exportados/", created when missing.
QString ExportFolder();
