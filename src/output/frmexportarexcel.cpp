/*
 * Handles the spreadsheet export from the browser: a template-list dialog, then, for the chosen
 * template, the template check, the ergometer question, the save dialog, the workbook and the
 * offer to open it. Row 0 of the list is the blank workbook and row n is m_templates[n − 1], which
 * templatePath maps back to a file. Export returns BackToList to run the same dialog again when
 * the evaluator wants another template or cancels saving. ExportarAposTeste uses the same dialog
 * only to read a choice.
 */
#include "output/frmexportarexcel.h"

#include "core/texthelpers.h"
#include "output/exportdialogs.h"
#include "output/exportsource.h"
#include "output/templates.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "ui/centeronmain.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString NothingChosen = QStringLiteral("Nenhum modelo selecionado!!");
const QString ExportCaptionText = QStringLiteral("Exportando... (1 de 1)");

// Done, or back to the template list: another template wanted, or the save dialog cancelled.
enum class Ending { Done, BackToList };

// One export after the choice: the template check, the save dialog, the workbook, the offer to
// show it.
Ending Export(TfrmDM& dm, int avaliacao, const QString& templatePath, QWidget* parent)
{
    // A template that cannot be read, or that has no data sheet, ends the export after its message
    // instead of returning to the list.
    const std::optional<WorkbookSource> source = CheckedTemplate(templatePath, parent);
    if (!source)
        return Ending::Done;
    // When the ergometer cannot be read, the question is skipped. Declining the template goes back
    // to the list.
    if (bool cycle = false;
        StoredOnCycle(dm, avaliacao, cycle) && !GoOnWithTemplate(*source, avaliacao, cycle, parent))
        return Ending::BackToList;
    const QString path = ChooseSaveFile(parent, {ExportFolder(),
                                                 ExportBaseName(avaliacao) + QStringLiteral(".xlsx"),
                                                 {QStringLiteral("Pasta de Trabalho do Excel (*.xlsx)")},
                                                 0});
    // Cancelling the save dialog returns to the list, so another template can be chosen.
    if (path.isEmpty())
        return Ending::BackToList;
    // A failed write shows its error and ends the export without going back to the list.
    if (Outcome written = ExportarPlanilha(dm, avaliacao, *source, path, ExportCaptionText); !written) {
        ui::ShowTitledError(written.error, parent);
        return Ending::Done;
    }
    OfferToShowExport(path, parent);
    return Ending::Done;
}

} // namespace

// The template names are read once here, so the list stays fixed while the dialog lives, including
// across repeated exec() calls.
TfrmExportarExcel::TfrmExportarExcel(const QString& templatesFolder, QWidget* parent)
    : QDialog(parent), m_folder(templatesFolder), m_templates(ListarModelos(templatesFolder)),
      lbModelos(new QLabel(QStringLiteral("   Exportar com base no modelo:"))), lvModelos(new QListWidget),
      btExportar(new QPushButton(QStringLiteral("&Exportar"))),
      btCancelar(new QPushButton(QStringLiteral("C&ancelar")))
{
    setObjectName(QStringLiteral("frmExportarExcel"));
    setWindowTitle(QStringLiteral("Exportar Amostragem para o Microsoft Excel..."));
    ui::ApplyWindowLook(this);

    lbModelos->setObjectName(QStringLiteral("lbModelos"));
    lvModelos->setObjectName(QStringLiteral("lvModelos"));
    lvModelos->setViewMode(QListView::IconMode);
    lvModelos->setMovement(QListView::Static);
    lvModelos->setResizeMode(QListView::Adjust);
    lvModelos->setWordWrap(true);
    lvModelos->setIconSize(QSize(32, 32));
    lvModelos->setGridSize(QSize(150, 72));
    lvModelos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvModelos->setMinimumSize(480, 230);
    // The blank workbook comes first, so list rows run one ahead of m_templates.
    lvModelos->addItem(new QListWidgetItem(ui::Picture(QStringLiteral("imIconExcelNew")), BlankWorkbookItem));
    for (const QString& name : std::as_const(m_templates))
        lvModelos->addItem(
            new QListWidgetItem(ui::Picture(QStringLiteral("imIconExcelModel")), FileNameNoExt(name)));
    // The filter watches the viewport so that a press on empty space clears the choice (see
    // eventFilter).
    lvModelos->viewport()->installEventFilter(this);
    btExportar->setObjectName(QStringLiteral("btExportar"));
    btExportar->setIcon(ui::Picture(QStringLiteral("imBtnDocumentExcel")));
    // Starts disabled until a row becomes current.
    btExportar->setEnabled(false);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    for (QPushButton* button : {btExportar, btCancelar})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btExportar);
    buttons->addWidget(btCancelar);
    buttons->setContentsMargins(8, 0, 8, 0);
    auto* list = new QVBoxLayout;
    list->setContentsMargins(8, 0, 8, 0);
    list->addWidget(lbModelos);
    list->addWidget(lvModelos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Exportar Avaliação")));
    layout->addLayout(list);
    layout->addLayout(buttons);

    // currentRowChanged passes −1 when the current row is cleared, and choose then disables the
    // button.
    connect(lvModelos, &QListWidget::currentRowChanged, this, &TfrmExportarExcel::choose);
    connect(btExportar, &QPushButton::clicked, this, &TfrmExportarExcel::Exportar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmExportarExcel::templatePath() const
{
    // Row 0 gives an empty path, which the template check takes as the blank workbook. Row 3 gives
    // m_folder + m_templates[2]. m_folder is joined by plain concatenation, and value() yields
    // empty past the end.
    return m_chosen >= 1 ? m_folder + m_templates.value(m_chosen - 1) : QString();
}

void TfrmExportarExcel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show while m_fresh is set preselects the blank workbook. The flag is cleared here, so
    // later shows of the same dialog keep the previous choice.
    if (!m_fresh)
        return;
    m_fresh = false;
    lvModelos->setCurrentRow(0);
    // choose is called directly as well, so the button state follows even when setCurrentRow does
    // not change the row.
    choose(0);
    lvModelos->setFocus();
}

bool TfrmExportarExcel::eventFilter(QObject* watched, QEvent* event)
{
    // A click beside the items chooses nothing.
    if (watched == lvModelos->viewport() && event->type() == QEvent::MouseButtonPress &&
        !lvModelos->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        lvModelos->setCurrentRow(-1);
        choose(-1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmExportarExcel::choose(int item)
{
    m_chosen = item;
    btExportar->setEnabled(item >= 0);
}

void TfrmExportarExcel::Exportar()
{
    // With no row chosen, the button is disabled again and the error is shown, while the dialog
    // stays open.
    if (m_chosen < 0) {
        btExportar->setEnabled(false);
        ui::ShowTitledError(NothingChosen, this);
        return;
    }
    accept();
}

void ExportarExcel(TfrmDM& dm, int avaliacao, QWidget* parent)
{
    // The browser's evaluation list must have at least one row before anything is asked.
    if (dm.qAvaliacoes()->rowCount() == 0) {
        ui::ShowTitledError(QStringLiteral("Ao menos uma Amostragem precisa estar selecionada!"), parent);
        return;
    }
    if (const QString warning = SpreadsheetWarning(SpreadsheetVersion()); !warning.isEmpty()) {
        ui::ShowTitledError(warning, parent);
        return;
    }
    // Templates come from the configured folder. Unlike ExportarAposTeste, nothing is preselected
    // by name.
    TfrmExportarExcel dialog(Paths().templatesFolder, parent);
    dialog.markFresh();
    ui::CenterOnMain(&dialog);
    // The dialog stays out of sight while one export runs; it comes back when the evaluator wants
    // another template or cancels the save dialog.
    while (dialog.exec() == QDialog::Accepted)
        if (Export(dm, avaliacao, dialog.templatePath(), parent) == Ending::Done)
            break;
}
