/*
 * Lists spreadsheet templates and checks them. ListarModelos finds the template files of a folder,
 * and VerificarModelo finds the number of the data sheet. ErgometerOfTemplate then reads cell C5
 * of that sheet to tell which ergometer's layout the template holds. SpreadsheetVersion and
 * SpreadsheetWarning keep the version check, with the built-in writer reporting a fixed version.
 */
#include "output/templates.h"

#include "output/exportfields.h"
#include "output/xlsxcelltext.h"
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
    // Only the first two characters count. "16.0" reads 16 and passes. "9.0" gives "9.", which
    // fails to convert and is reported as too old.
    const int version = versionText->left(2).toInt(&number);
    return !number || version < 12 ? SpreadsheetVersionTooOld : QString();
}

QStringList ListarModelos(const QString& folder)
{
    QStringList templates;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString extension = entry.suffix().toLower();
        if (!entry.isHidden() && (extension == u"xltx" || extension == u"xltm"))
            templates.append(entry.fileName());
    }
    // Case-insensitive, so "b.xltx" follows "A.xltx".
    std::sort(templates.begin(), templates.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return templates;
}

Outcome VerificarModelo(const QString& templatePath, int& sheet)
{
    // Reset first, so a read failure or a template without the data sheet leaves 0.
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

TemplateErgometer ErgometerOfTemplate(const QString& templatePath, int sheet)
{
    // The title each layout has in column C: the third sample column of that ergometer.
    auto thirdTitle = [](bool cycle) {
        int column = 0;
        for (const SampleQuantity& quantity : SampleQuantities())
            if (OnErgometer(quantity, cycle) && ++column == 3)
                return QString::fromUtf8(quantity.title);
        return QString();
    };
    QString title;
    if (!xlsx::ReadCellText(templatePath, sheet, QStringLiteral("C5"), title))
        return TemplateErgometer::Unknown;
    // Surrounding blanks are dropped, and the comparison ignores case.
    title = title.trimmed();
    if (title.compare(thirdTitle(false), Qt::CaseInsensitive) == 0)
        return TemplateErgometer::Treadmill;
    if (title.compare(thirdTitle(true), Qt::CaseInsensitive) == 0)
        return TemplateErgometer::Cycle;
    return TemplateErgometer::Unknown;
}
