/*
 * Names an export and writes one stored evaluation into a workbook. ExportarPlanilha opens the
 * data module's progress window and reads the evaluation. It then passes an EvaluationSheet to the
 * xlsx writer, either for a new one-sheet workbook or for the chosen template sheet.
 */
#include "output/spreadsheetexport.h"

#include "output/evaluationsheet.h"
#include "output/exportsource.h"
#include "output/xlsxworkbook.h"
#include "store/datamodule.h"

QString ExportBaseName(int avaliacao)
{
    return QStringLiteral("Aerion70-Avaliação") + QString::number(avaliacao);
}

QString BlankSheetName(int avaliacao)
{
    return QStringLiteral("Avaliação ") + QString::number(avaliacao);
}

Outcome ExportarPlanilha(TfrmDM& dm, int avaliacao, const WorkbookSource& source, const QString& path,
                         const QString& caption)
{
    ProgressReporter& progress = dm.progress();
    progress.setCaption(caption);
    progress.setRange(0, 25);
    progress.setPosition(0);
    progress.showProgress();
    ExportSource evaluation;
    Outcome written = ReadExportSource(dm, avaliacao, evaluation);
    if (written) {
        // The range is widened once the sample count is known: 300 samples give 0 to 325.
        progress.setRange(0, evaluation.sampleCount() + 25);
        EvaluationSheet sheet(evaluation, progress);
        written = source.blank() ? xlsx::WriteWorkbook(path, BlankSheetName(avaliacao), sheet)
                                 : xlsx::WriteFromTemplate(source.templatePath, source.sheet, path, sheet);
    }
    // Reached after a read failure too, so the window closes either way. The result is the read
    // failure or the write outcome.
    progress.closeProgress();
    return written;
}
