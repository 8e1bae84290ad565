/*
 * Runs the spreadsheet export right after a test, using the template chosen at set-up instead of
 * asking for one. ExportarAposTeste checks spreadsheet support, turns `modelo` into a template
 * path with TemplateFile and checks it with CheckedTemplate. While GoOnWithTemplate declines the
 * template for the stored ergometer, it reopens the template list. It then writes the workbook
 * with ExportarPlanilha and offers to open it.
 */
#include "output/exportaftertest.h"

#include "core/texthelpers.h"
#include "output/exportdialogs.h"
#include "output/exportsource.h"
#include "output/frmexportarexcel.h"
#include "output/templates.h"
#include "ui/centeronmain.h"
#include "ui/messages.h"

#include <QDir>

namespace {

// The template's file: the name as listed, or the listed file whose name without extension it is.
QString TemplateFile(const QString& folder, const QString& modelo)
{
    // An exact name wins over an extension-less match. For example, `modelo` "Padrão" with
    // "Padrão.xlsx" listed fails the first loop and matches in the second. With no match, folder +
    // modelo is used unchanged. The folder is joined by plain concatenation, so it has to end with
    // a separator.
    const QStringList templates = ListarModelos(folder);
    for (const QString& name : templates)
        if (name == modelo)
            return folder + name;
    for (const QString& name : templates)
        if (FileNameNoExt(name) == modelo)
            return folder + name;
    return folder + modelo;
}

} // namespace

bool ExportarAposTeste(TfrmDM& dm, int avaliacao, const QString& modelo, const QString& templatesFolder,
                       const QString& exportFolder, QWidget* parent)
{
    if (const QString warning = SpreadsheetWarning(SpreadsheetVersion()); !warning.isEmpty()) {
        ui::ShowMessage({ExportCaption, ui::MessageIcon::Error, ui::MessageButton::Ok, warning}, parent);
        return false;
    }
    const bool blank = modelo.isEmpty() || modelo == BlankWorkbookItem;
    std::optional<WorkbookSource> source =
        CheckedTemplate(blank ? QString() : TemplateFile(templatesFolder, modelo), parent);
    // A template for the other ergometer: the evaluator may choose another from the list.
    bool cycle = false;
    // When the evaluation's ergometer cannot be read, known is false and the ergometer question is
    // skipped entirely.
    const bool known = bool(StoredOnCycle(dm, avaliacao, cycle));
    // Each declined template reopens the list. A new choice is checked again, and a failed check
    // (nullopt) leaves the loop and ends the export below.
    while (source && known && !GoOnWithTemplate(*source, avaliacao, cycle, parent)) {
        TfrmExportarExcel dialog(templatesFolder, parent);
        dialog.markFresh();
        ui::CenterOnMain(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The blank-workbook item gives an empty path, which CheckedTemplate turns into a blank
        // source that GoOnWithTemplate always accepts.
        source = CheckedTemplate(dialog.templatePath(), parent);
    }
    if (!source)
        return false;
    // The folder is made when missing. A file with the evaluation's base name is written there
    // without asking.
    QDir().mkpath(exportFolder);
    const QString path = QDir(exportFolder).filePath(ExportBaseName(avaliacao) + QStringLiteral(".xlsx"));
    if (Outcome written =
            ExportarPlanilha(dm, avaliacao, *source, path, QStringLiteral("Exportando para Excel..."));
        !written) {
        ui::ShowTitledError(written.error, parent);
        return false;
    }
    OfferToShowExport(path, parent);
    return true;
}
