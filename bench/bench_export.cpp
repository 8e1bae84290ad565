// Exporting an evaluation of 17280 samples to a workbook: a new workbook and the shipped treadmill
// template, each from the stored evaluation to the saved file; measured in the same run against
// Debian's openpyxl writing the same cells with the same looks (bench_export_openpyxl.py).
// Run by hand: build/bench/bench_export [folder for the scratch files]

#include "benchdatabase.h"
#include "fullevaluation.h"
#include "output/evaluationsheet.h"
#include "output/exportsource.h"
#include "output/spreadsheetexport.h"
#include "output/templates.h"
#include "store/datamodule.h"
#include "store/progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The source tree, from this file's name as the compiler was given it: absolute, or relative to
// the build folder, which holds this program's folder.
QString SourceFolder()
{
    // The build folder is the parent of this program's folder; a relative __FILE__ is resolved
    // against it, and QDir::filePath keeps an absolute one unchanged, and the trailing "/.."
    // climbs from bench to the tree's root.
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    return QDir::cleanPath(
        build.filePath(QFileInfo(QStringLiteral(__FILE__)).path() + QStringLiteral("/..")));
}

struct Runs
{
    QList<double> seconds;
    // Both first and best expect at least one recorded run.
    double first() const { return seconds.first(); }
    double best() const { return *std::min_element(seconds.cbegin(), seconds.cend()); }
};

// The cells our sheet holds, for openpyxl to write the same.
QByteArray CellsJson(TfrmDM& dm)
{
    ExportSource source;
    // Evaluation 1 is the one main stores before calling this.
    ReadExportSource(dm, 1, source);
    NoProgress progress;
    EvaluationSheet sheet(source, progress);
    QJsonArray rows;
    QList<xlsx::Cell> cells;
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        cells.clear();
        // Rows without cells are left out of the JSON.
        sheet.row(r, cells);
        if (cells.isEmpty())
            continue;
        QJsonArray values;
        for (const xlsx::Cell& cell : cells) {
            const bool text = cell.kind == xlsx::Cell::Kind::Text;
            // Each cell becomes [column, "s" or "n", text or number, look as an integer], and each
            // row becomes [row number, cells].
            values.append(QJsonArray{cell.column, text ? "s" : "n",
                                     text ? QJsonValue(cell.text) : QJsonValue(cell.number),
                                     static_cast<int>(cell.look)});
        }
        rows.append(QJsonArray{r, values});
    }
    return QJsonDocument(QJsonObject{{"sheet", BlankSheetName(1)}, {"rows", rows}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchDatabase database(argc, argv);
    TfrmDM& dm = database.dm();
    // Every scratch file goes into the database's folder.
    const QDir dir = QFileInfo(dm.databaseFile()).dir();
    if (!dm.StoreEvaluationRows(*FullEvaluation(1), FullEvaluationExtras(), EvaluationWrite::Append)) {
        std::fprintf(stderr, "cannot store the evaluation\n");
        return 1;
    }
    const QString templatePath = SourceFolder() + QStringLiteral("/resources/templates/Aerion Esteira.xltx");
    // Filled by VerificarModelo; a result of 0 counts as an unreadable template.
    int dataSheet = 0;
    if (!VerificarModelo(templatePath, dataSheet) || dataSheet == 0) {
        std::fprintf(stderr, "cannot read the template %s\n", qPrintable(templatePath));
        return 1;
    }

    // Each of the five runs overwrites the same file; the time is recorded before the result is
    // checked, and a failure exits the program from inside the lambda.
    auto measure = [&](const WorkbookSource& source, const QString& name) {
        Runs runs;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            const Outcome written =
                ExportarPlanilha(dm, 1, source, dir.filePath(name), QStringLiteral("bench"));
            runs.seconds.append(timer.nsecsElapsed() / 1e9);
            if (!written) {
                std::fprintf(stderr, "export failed: %s\n", qPrintable(written.error));
                std::exit(1);
            }
        }
        return runs;
    };
    // An empty source gives a new workbook; the second source names the template and its data
    // sheet.
    const Runs blank = measure({}, QStringLiteral("nova.xlsx"));
    const Runs fromTemplate = measure({templatePath, dataSheet}, QStringLiteral("modelo.xlsx"));

    const QString cells = dir.filePath(QStringLiteral("cells.json"));
    QFile json(cells);
    if (!json.open(QIODevice::WriteOnly) || json.write(CellsJson(dm)) < 0) {
        std::fprintf(stderr, "cannot write the cells for openpyxl\n");
        return 1;
    }
    json.close();
    Runs openpyxl;
    // The script prints its own elapsed seconds on standard output, which are parsed here, so the
    // time to start the interpreter is not counted; each run is given ten minutes.
    for (int run = 0; run < 2; ++run) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {SourceFolder() + QStringLiteral("/bench/bench_export_openpyxl.py"), cells,
                      dir.filePath(QStringLiteral("openpyxl.xlsx"))});
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            std::fprintf(stderr, "openpyxl failed: %s\n", python.readAllStandardError().constData());
            return 1;
        }
        openpyxl.seconds.append(python.readAllStandardOutput().trimmed().toDouble());
    }

    std::printf("samples: %d (rows 1 to %d, columns A to AE)\n", MaxAmostras, MaxAmostras + 7);
    std::printf("new workbook:      first %.3f s, best of 5 %.3f s (%lld bytes)\n", blank.first(),
                blank.best(),
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("nova.xlsx"))).size()));
    std::printf("from the template: first %.3f s, best of 5 %.3f s\n", fromTemplate.first(),
                fromTemplate.best());
    std::printf("openpyxl, same cells (writing only): first %.3f s, best of 2 %.3f s\n", openpyxl.first(),
                openpyxl.best());
    // A value above 1 means openpyxl took longer than the new workbook.
    std::printf("openpyxl / new workbook (best): %.1f times\n", openpyxl.best() / blank.best());
    return 0;
}
