/*
 * Builds the report preview window and the entry point that prints an evaluation. PrintEvaluation
 * prepares a ReportDocument through PrepareReport and hands it either to the previewer function,
 * when one is set, or to a modal TfrmRelatorio. That dialog paints by calling the document's print
 * on whatever printer Qt's preview supplies, and its added action writes a PDF through savePdf.
 * The previewer is one function-local static shared by every call, so SetReportPreviewer changes
 * what every later PrintEvaluation does.
 */
#include "output/frmrelatorio.h"

#include "output/exportdialogs.h"
#include "output/reportdocument.h"
#include "output/reportprint.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace {

ReportPreviewer& Previewer()
{
    // Built on first use and empty until SetReportPreviewer gives it a function.
    static ReportPreviewer previewer;
    return previewer;
}

} // namespace

TfrmRelatorio::TfrmRelatorio(const ReportDocument& document, QWidget* parent)
    : QPrintPreviewDialog(parent), m_document(document), m_save(nullptr)
{
    setWindowTitle(document.title());
    // Zero margins and full page match the layout ReportDocument::print sets, so the preview's
    // page agrees with the painted coordinates.
    printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    printer()->setFullPage(true);
    printer()->setDocName(document.title());
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { m_document.print(*target); });

    m_save =
        new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salvar PDF"), this);
    m_save->setObjectName(QStringLiteral("btSalvarPDF"));
    m_save->setToolTip(QStringLiteral("Salvar o relatório em PDF"));
    connect(m_save, &QAction::triggered, this, &TfrmRelatorio::savePdf);
    // Only the first toolbar found gets the action; without one, the action still exists and stays
    // reachable through btSalvarPDF.
    if (QToolBar* toolbar = findChild<QToolBar*>()) {
        toolbar->addSeparator();
        toolbar->addAction(m_save);
        toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    resize(900, 1000);
}

bool TfrmRelatorio::savePdf()
{
    SaveRequest request;
    request.folder = ReportFolder();
    // For evaluation 42 the proposed name is "Avaliação 42.pdf".
    request.fileName = QStringLiteral("Avaliação %1.pdf").arg(m_document.avaliacao());
    request.filters = {QStringLiteral("Documento PDF (*.pdf)")};
    const QString path = ChooseSaveFile(this, request);
    if (path.isEmpty())
        return false;
    if (!m_document.writePdf(path)) {
        ui::ShowNotWritten(path, this);
        return false;
    }
    return true;
}

QString ReportFolder()
{
    const QString folder = Paths().documentsFolder + QStringLiteral("Relatorios/");
    QDir().mkpath(folder);
    return folder;
}

void SetReportPreviewer(ReportPreviewer previewer)
{
    Previewer() = std::move(previewer);
}

void PrintEvaluation(TfrmDM& dm, int avaliacao, QWidget* parent, QWidget* closeButton)
{
    // A QPointer turns null if the button is destroyed while the modal preview runs, so the
    // re-enable step below skips it instead of touching a deleted widget.
    const QPointer<QWidget> button(closeButton);
    if (button)
        button->setEnabled(false);
    QString error;
    // The document lives only inside this block, and the preview holds it by reference, so the
    // preview must finish before the block ends; exec() is modal, which keeps that order.
    if (const std::unique_ptr<ReportDocument> document = PrepareReport(dm, avaliacao, dm.progress(), error)) {
        if (Previewer()) {
            Previewer()(*document, parent);
        } else {
            TfrmRelatorio preview(*document, parent);
            preview.exec();
        }
    } else {
        ui::ShowError(error, parent);
    }
    if (button)
        button->setEnabled(true);
}
