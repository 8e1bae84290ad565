// Printing the report of an evaluation of 17280 samples (482 pages) to a PDF file: from the stored
// evaluation (row, samples, graphs) to the written file.
// Run by hand: build/bench/bench_report [folder for the scratch files] [copy of the PDF]

#include "benchdatabase.h"
#include "fullevaluation.h"
#include "output/reportdocument.h"
#include "output/reportprint.h"
#include "store/datamodule.h"
#include "store/progress.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BenchDatabase database(argc, argv);
    TfrmDM& dm = database.dm();
    // The PDF is written beside the database file.
    const QString folder = QFileInfo(dm.databaseFile()).absolutePath();
    // The && chain stops at the first step that fails; the refresh comes last so the evaluation
    // list holds the stored row before the report reads it.
    const bool stored =
        dm.InsertRow(Table::Avaliados,
                     {{"Avaliado", 1}, {"Nome", "ANA PAULA"}, {"Sexo", "F"}, {"Altura", 1.68}}) &&
        dm.InsertRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "MARTA REIS"}}) &&
        dm.InsertRow(Table::Protocolos, {{"Protocolo", 1}, {"Nome", "RAMPA"}, {"TipoErgometro", "E"}}) &&
        dm.SaveLaboratorio(
            {{"Nome", "LABORATORIO"}, {"RelMargemInf", 12}, {"RelRodape", "Rodapé do laboratório"}}) &&
        dm.StoreEvaluationRows(*FullEvaluation(1), FullEvaluationExtras(), EvaluationWrite::Append) &&
        dm.refresh(Table::Avaliacoes);
    if (!stored) {
        std::fprintf(stderr, "cannot store the evaluation\n");
        return 1;
    }

    const QString pdf = folder + QStringLiteral("/relatorio.pdf");
    QList<double> seconds;
    int pages = 0;
    // Each run times both preparing the report and writing the PDF, and overwrites the same file.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        NoProgress progress;
        QString error;
        const std::unique_ptr<ReportDocument> document = PrepareReport(dm, 1, progress, error);
        if (!document || !document->writePdf(pdf)) {
            std::fprintf(stderr, "report failed: %s\n", qPrintable(error));
            return 1;
        }
        seconds.append(timer.nsecsElapsed() / 1e9);
        // The page count comes from the last run.
        pages = document->pageCount();
    }
    std::printf("samples: %d, pages: %d, PDF: %lld bytes\n", MaxAmostras, pages,
                static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("report to PDF: first %.3f s, best of 3 %.3f s\n", seconds.first(),
                *std::min_element(seconds.cbegin(), seconds.cend()));
    if (argc > 2) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(QString::fromLocal8Bit(argv[2]));
        QFile::copy(pdf, QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
