#pragma once

#include "store/outcome.h"
#include "store/templates.h" // ListarModelos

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

// The number (1 for the first) of the template's sheet "Entrada de dados", its name compared
// without regard to case; 0 when the template has no such worksheet. Fails when the file cannot
// be read as a workbook.
Outcome VerificarModelo(const QString& templatePath, int& sheet);
