#pragma once

#include "store/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

// Spreadsheet templates and the spreadsheet application the station writes through: the
// workbook writer of this program, always there and current.

// The first entry of every template list: a new, blank workbook.
inline const QString BlankWorkbookItem = QStringLiteral("Pasta de trabalho em branco (Padrão)");

// The name of the sheet that receives an evaluation, compared without regard to case.
inline const QString DataSheetName = QStringLiteral("Entrada de dados");

inline const QString SpreadsheetStartFailure =
    QStringLiteral("Não foi possível iniciar o Excel! Verifique se o mesmo está instalado corretamente");
inline const QString SpreadsheetVersionTooOld =
    QStringLiteral("Versão do Excel não suportada! Utilize o Excel 2007 ou superior.");

// The version text the spreadsheet application answers with; nothing when it cannot be started.
// The built-in writer answers "16.0".
std::optional<QString> SpreadsheetVersion();

// What keeps an application of that version text from being used: the start failure without
// one, the version text when its first two characters read below 12 (a text that does not start
// with a number counts as 0); empty when it can be used.
QString SpreadsheetWarning(const std::optional<QString>& versionText);

// The template files of the folder: every file (not hidden, not a folder) whose extension, in
// lower case, is ".xltx" or ".xltm", by file name with the extension, sorted by name.
QStringList ListarModelos(const QString& folder);

// The number (1 for the first) of the template's sheet "Entrada de dados", its name compared
// without regard to case; 0 when the template has no such worksheet. Fails when the file cannot
// be read as a workbook.
Outcome VerificarModelo(const QString& templatePath, int& sheet);

// The ergometer whose sheet layout a template's data sheet (number `sheet`) is made for, read from
// the title of its column C in row 5: "Inclinação" on a treadmill's layout, "Carga" on a cycle
// ergometer's, as every export writes them. Unknown when the cell holds neither or the template
// cannot be read.
enum class TemplateErgometer { Unknown, Treadmill, Cycle };
TemplateErgometer ErgometerOfTemplate(const QString& templatePath, int sheet);
