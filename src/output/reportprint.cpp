/*
 * Gathers what one printed report needs and hands it to ReportDocument. PrepareReport reads the
 * evaluation into a shared ExportSource, then takes the laboratory row, the program version, the
 * print time, the two logos and the six graphs, moving the progress window on between steps. Both
 * failure paths close the window, put the message in `error` and return nullptr. On success the
 * window is closed and the document takes the source and the input by move. A logo is the first
 * readable file of its list, or else the image built into the program's resources.
 */
#include "output/reportprint.h"

#include "core/version.h"
#include "graphs/drawgraph.h"
#include "graphs/graphsetups.h"
#include "output/exportsource.h"
#include "store/datamodule.h"
#include "store/paths.h"

#include <QFile>

// The logo built into the program, shown when no logo file can be read. (Outside the anonymous
// namespace: the resource's initialiser is declared where it is asked for.)
static QImage BuiltInLogo()
{
    // The "report" resource must be registered before the QImage is built from its ":/report/..."
    // path, or the image would come out null.
    Q_INIT_RESOURCE(report);
    return QImage(QStringLiteral(":/report/default-logo.jpg"));
}

namespace {

// The first of the files that exists and can be read; the built-in logo otherwise.
QImage LogoFrom(std::initializer_list<QString> files)
{
    for (const QString& file : files) {
        // A missing file is skipped without a load attempt. A file that exists but does not decode
        // gives a null image and is passed over as well, so the next candidate gets its turn.
        if (!QFile::exists(file))
            continue;
        QImage image(file);
        if (!image.isNull())
            return image;
    }
    // Reached when no candidate loads, and also with an empty list.
    return BuiltInLogo();
}

ReportLaboratory ReadLaboratory(TfrmDM& dm)
{
    ReportLaboratory laboratorio;
    TableModel* rows = dm.qLaboratorio();
    // With no laboratory row the defaults stand: empty name, empty footer (so the footer is
    // hidden) and a 10 mm margin.
    if (rows->rowCount() == 0)
        return laboratorio;
    // Only the first row of the laboratory query is read.
    laboratorio.nome = rows->value(0, QStringLiteral("Nome")).toString();
    laboratorio.rodape = rows->value(0, QStringLiteral("RelRodape")).toString();
    // A margin outside what the laboratory window accepts (a row never saved there) would put
    // the footer off the paper.
    laboratorio.margemInf = std::clamp(rows->value(0, QStringLiteral("RelMargemInf")).toDouble(), 10.0, 21.0);
    return laboratorio;
}

} // namespace

std::array<QImage, 6> DrawReportGraphs(const TDados& dados, int scale,
                                       const std::function<void(int)>& onImage)
{
    std::array<QImage, 6> images;
    auto graph = std::make_unique<TGrafico>();
    // One TGrafico is set up again for each graph. Graphs are numbered from 1 for SetupReportGraph
    // and onImage, and stored at index image - 1.
    for (int image = 1; image <= ReportGraphCount; ++image) {
        SetupReportGraph(*graph, image);
        // The bitmap has scale times the graph size in device pixels. The device pixel ratio makes
        // painters see it at ReportGraphSize, so with scale 4 each report pixel gets four device
        // pixels per side.
        QImage bitmap = WhiteBitmap(ReportGraphSize * scale);
        bitmap.setDevicePixelRatio(scale);
        DrawGraph(bitmap, GraphMode::Report, dados, *graph, GraphOutput::Print);
        images[static_cast<std::size_t>(image - 1)] = std::move(bitmap);
        if (onImage)
            onImage(image);
    }
    return images;
}

std::unique_ptr<ReportDocument> PrepareReport(TfrmDM& dm, int avaliacao, ProgressReporter& progress,
                                              QString& error)
{
    progress.setCaption(QStringLiteral("Gerando Relatório..."));
    progress.setRange(0, 100);
    progress.setPosition(0);
    progress.showProgress();
    // Every error return goes through this, so the progress window is never left open and `error`
    // is set only on failure.
    auto fail = [&](const QString& message) -> std::unique_ptr<ReportDocument> {
        progress.closeProgress();
        error = message;
        return nullptr;
    };

    auto source = std::make_shared<ExportSource>();
    if (const Outcome read = ReadExportSource(dm, avaliacao, *source); !read)
        return fail(read.error);
    progress.setPosition(10);

    ReportInput input;
    input.laboratorio = ReadLaboratory(dm);
    input.version = FileVersionText();
    input.printedAt = QDateTime::currentDateTime();
    input.summaryLogo = LogoFrom({Paths().logoFile, Paths().makerLogoFile});
    progress.setPosition(35);
    input.pageLogo = LogoFrom({Paths().logoFile});
    progress.setPosition(45);
    progress.setPosition(60);

    // A negative row means no protocol row has the evaluation's "Protocolo" value, and the report
    // is refused. This check runs after the logos are loaded.
    if (dm.qProtocolos()->findRow(QStringLiteral("Protocolo"), source->value(QStringLiteral("Protocolo"))) <
        0)
        return fail(QStringLiteral("Erro ao gerar Relatório. Protocolo não encontrado!"));
    progress.setPosition(65);
    progress.setPosition(70);

    // Graph 1 moves the bar to 75 and graph 6 to 95, before the final 100.
    input.graphs = DrawReportGraphs(source->dados(), ReportGraphScale,
                                    [&](int image) { progress.setPosition(75 + 4 * (image - 1)); });
    progress.setPosition(100);
    progress.closeProgress();
    return std::make_unique<ReportDocument>(std::move(source), std::move(input));
}
