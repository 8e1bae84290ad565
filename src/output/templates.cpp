#include "output/templates.h"

#include "output/xlsxworkbook.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

std::optional<QString> SpreadsheetVersion()
{
    return QStringLiteral("16.0");
}

QString SpreadsheetWarning(const std::optional<QString>& versionText)
{
    if (!versionText)
        return SpreadsheetStartFailure;
    bool number = false;
    const int version = versionText->left(2).toInt(&number);
    return !number || version < 12 ? SpreadsheetVersionTooOld : QString();
}

Outcome VerificarModelo(const QString& templatePath, int& sheet)
{
    sheet = 0;
    QList<xlsx::SheetEntry> sheets;
    if (Outcome read = xlsx::ReadSheets(templatePath, sheets); !read)
        return read;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (sheets[i].name.toLower() == DataSheetName.toLower()) {
            // Sheet names are unique whatever their case; a chart sheet of that name holds no cells.
            sheet = sheets[i].worksheet ? static_cast<int>(i) + 1 : 0;
            break;
        }
    return Outcome::success();
}
