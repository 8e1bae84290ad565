#pragma once

#include <QPrintPreviewDialog>
#include <functional>

class ReportDocument;
class TfrmDM;
class QAction;

// The printed report's preview: Qt's print preview (its own buttons print, set up the page and
// zoom) titled with the report's title, with one more button, "Salvar PDF", that saves the
// report as a PDF file, proposing the documents folder's "Relatorios" and a name of its own.
class TfrmRelatorio : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    TfrmRelatorio(const ReportDocument& document, QWidget* parent = nullptr);

    QAction* btSalvarPDF() const { return m_save; }
    // Asks where to save and writes the PDF there; false when cancelled or not written (said so).
    bool savePdf();

private:
    const ReportDocument& m_document;
    QAction* m_save;
};

// The documents folder's "Relatorios/", created when missing.
QString ReportFolder();

// Shows a prepared report; tests replace it (an empty function puts the preview window back).
using ReportPreviewer = std::function<void(const ReportDocument& document, QWidget* parent)>;
void SetReportPreviewer(ReportPreviewer previewer);

// The browser's "Imprimir": puts the report of evaluation `avaliacao` together with the shared
// progress window and shows its preview; a failure ("Erro ao gerar Relatório. Protocolo não
// encontrado!") is shown instead. `closeButton` (the browser's "Fechar") stays disabled all the
// while.
void PrintEvaluation(TfrmDM& dm, int avaliacao, QWidget* parent, QWidget* closeButton = nullptr);
