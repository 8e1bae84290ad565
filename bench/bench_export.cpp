// Exporting an evaluation of 17280 samples to a workbook: a new workbook and the shipped treadmill
// template, each from the stored evaluation to the saved file; measured in the same run against
// Debian's openpyxl writing the same cells with the same looks (bench_export_openpyxl.py).
// Run by hand: build/bench/bench_export [folder for the scratch files]

#include "core/records.h"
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
#include <QTemporaryDir>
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
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    return QDir::cleanPath(build.filePath(QFileInfo(QStringLiteral(__FILE__)).path() + QStringLiteral("/..")));
}

std::unique_ptr<TDados> FullEvaluation()
{
    auto dados = std::make_unique<TDados>();
    dados->Avaliacao = 1;
    dados->Avaliado = 1;
    dados->Data = QDateTime::currentDateTime();
    dados->Avaliador = QStringLiteral("1");
    dados->Sexo = u'F';
    dados->Peso = 61.5;
    dados->FCLimiar = 160;
    dados->VO2Maximo = 48.2;
    dados->NumAmostras = MaxAmostras;
    for (int k = 1; k <= MaxAmostras; ++k) {
        TAmostra& a = dados->Amostras[k];
        a.SeqAmostra = k;
        a.Estagio = 1 + k / 60;
        a.TempoTotal = 5 * k;
        a.Carga = 8 + 0.5 * a.Estagio;
        a.Inclinacao = 1 + 0.25 * a.Estagio;
        a.DistanciaPerAmostra = 11.8 + (k % 13) * 0.1;
        a.DistanciaPerEsteira = a.DistanciaPerAmostra * k;
        a.Velocidade = a.Carga / 3.6;
        a.TempoKm = 1000 / a.Velocidade / 60;
        a.VE = 25 + (k % 700) * 0.1;
        a.DifVE = (k % 5) * 0.3 - 0.6;
        a.VEMed = k % 12 ? 0 : a.VE;
        a.VE4 = a.VE * a.VE * a.VE * a.VE / 1e7;
        a.FC = static_cast<quint16>(80 + k % 120);
        a.DifFC = static_cast<qint16>(k % 3 - 1);
        a.VO2RelCarga = 20 + (k % 500) * 0.05;
        for (double* value : {&a.PFCMaxima, &a.PVO2FC, &a.VO2RelFC, &a.VO2Absoluto, &a.GastoEnergetico,
                              &a.VO2MassaMagra, &a.VEVO2, &a.VE4VO2, &a.R, &a.MET, &a.PGlicogenio, &a.PGordura,
                              &a.PFCReservaTeste, &a.PFCMaxIdade, &a.PFCReservaIdade, &a.PFCLimiar})
            *value = a.FC / 1.7 + (value - &a.PFCMaxima) * 0.37;
    }
    return dados;
}

EvaluationRowExtras Extras()
{
    EvaluationRowExtras extras;
    extras.Protocolo = 1;
    extras.TipoTeste = QStringLiteral("MÁXIMO");
    extras.TipoErgometro = QStringLiteral("ESTEIRA");
    extras.AquisicaoFC = QStringLiteral("AUTOMÁTICA");
    extras.Observacao = QStringLiteral("TESTE LONGO|0,027000");
    extras.UnidCarga = QStringLiteral("km/h");
    return extras;
}

struct Runs
{
    QList<double> seconds;
    double first() const { return seconds.first(); }
    double best() const { return *std::min_element(seconds.cbegin(), seconds.cend()); }
};

// The cells our sheet holds, for openpyxl to write the same.
QByteArray CellsJson(TfrmDM& dm)
{
    ExportSource source;
    ReadExportSource(dm, 1, source);
    NoProgress progress;
    EvaluationSheet sheet(source, progress);
    QJsonArray rows;
    QList<xlsx::Cell> cells;
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        cells.clear();
        sheet.row(r, cells);
        if (cells.isEmpty())
            continue;
        QJsonArray values;
        for (const xlsx::Cell& cell : cells) {
            const bool text = cell.kind == xlsx::Cell::Kind::Text;
            values.append(QJsonArray{cell.column, text ? "s" : "n",
                                     text ? QJsonValue(cell.text) : QJsonValue(cell.number),
                                     static_cast<int>(cell.look)});
        }
        rows.append(QJsonArray{r, values});
    }
    return QJsonDocument(QJsonObject{{"sheet", BlankSheetName(1)}, {"rows", rows}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX") : QString());
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    TfrmDM dm(dir.filePath(QStringLiteral("aerion.db")));
    if (!dm.opened() || !dm.StoreEvaluationRows(*FullEvaluation(), Extras(), EvaluationWrite::Append)) {
        std::fprintf(stderr, "cannot store the evaluation\n");
        return 1;
    }
    const QString templatePath = SourceFolder() + QStringLiteral("/resources/templates/Aerion Esteira.xltx");
    int dataSheet = 0;
    if (!VerificarModelo(templatePath, dataSheet) || dataSheet == 0) {
        std::fprintf(stderr, "cannot read the template %s\n", qPrintable(templatePath));
        return 1;
    }

    auto measure = [&](const WorkbookSource& source, const QString& name) {
        Runs runs;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            const Outcome written = ExportarPlanilha(dm, 1, source, dir.filePath(name), QStringLiteral("bench"));
            runs.seconds.append(timer.nsecsElapsed() / 1e9);
            if (!written) {
                std::fprintf(stderr, "export failed: %s\n", qPrintable(written.error));
                std::exit(1);
            }
        }
        return runs;
    };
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
    std::printf("new workbook:      first %.3f s, best of 5 %.3f s (%lld bytes)\n", blank.first(), blank.best(),
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("nova.xlsx"))).size()));
    std::printf("from the template: first %.3f s, best of 5 %.3f s\n", fromTemplate.first(), fromTemplate.best());
    std::printf("openpyxl, same cells (writing only): first %.3f s, best of 2 %.3f s\n", openpyxl.first(),
                openpyxl.best());
    std::printf("openpyxl / new workbook (best): %.1f times\n", openpyxl.best() / blank.best());
    return 0;
}
