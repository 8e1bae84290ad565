/*
 * Holds the text export's field-choice dialog and the flow around it. The constructor builds one
 * checkable item per export item and leaves the other ergometer's items disabled. showEvent
 * restores the saved checks and option once. optionChosen keeps the list and the Confirm button in
 * step with the radio buttons and checks. Confirmar stores the choice in m_choice and the station
 * settings. ExportarTexto reads the evaluation, runs the dialog, asks for a file and writes it.
 */
#include "output/frmexportarcampos.h"

#include "output/exportdialogs.h"
#include "output/exportsource.h"
#include "store/datamodule.h"
#include "store/settings.h"
#include "ui/centeronmain.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each row has a fixed height, and the list's minimum height shows 16 rows: 16 × 21 = 336 pixels.
constexpr int ItemHeight = 21;
constexpr int AllFields = 1;
constexpr int ChosenFields = 2;

} // namespace

TfrmExportarCampos::TfrmExportarCampos(bool cycle, QWidget* parent)
    : QDialog(parent), rbTodos(new QRadioButton(QStringLiteral("Todos os Campos"))),
      rbSelecionados(new QRadioButton(QStringLiteral("Somente Campos selecionados:"))),
      clCampos(new QListWidget), btConfirmar(new QPushButton(QStringLiteral("&Confirmar"))),
      btCancelar(new QPushButton(QStringLiteral("C&ancelar")))
{
    setObjectName(QStringLiteral("frmExportarCampos"));
    setWindowTitle(QStringLiteral("Exportar..."));
    ui::ApplyWindowLook(this);

    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    rbSelecionados->setObjectName(QStringLiteral("rbSelecionados"));
    clCampos->setObjectName(QStringLiteral("clCampos"));
    clCampos->setUniformItemSizes(true);
    clCampos->setMinimumSize(340, 16 * ItemHeight);
    const QStringList items = ExportItems();
    for (int item = 0; item < ExportItemCount; ++item) {
        // The load item's text follows the ergometer. The others are taken from ExportItems by
        // position, so it must hold at least ExportItemCount entries.
        auto* entry = new QListWidgetItem(item == LoadItem ? LoadItemText(cycle) : items[item], clCampos);
        entry->setSizeHint(QSize(0, ItemHeight));
        // Items start without Qt::ItemIsEnabled, and only those ExportItemEnabled allows get it.
        // The other ergometer's items are still listed, but they cannot be checked.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (ExportItemEnabled(item, cycle))
            flags |= Qt::ItemIsEnabled;
        entry->setFlags(flags);
        // Every item gets an explicit state here. The saved checks are applied later, in
        // showEvent.
        entry->setCheckState(Qt::Unchecked);
    }
    btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
    btConfirmar->setIcon(ui::Picture(QStringLiteral("imDialogOkApply")));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    // With no auto-default button, Enter presses neither Confirm nor Cancel.
    for (QPushButton* button : {btConfirmar, btCancelar})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btConfirmar);
    buttons->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(rbTodos);
    layout->addWidget(rbSelecionados);
    layout->addWidget(clCampos);
    layout->addLayout(buttons);

    connect(rbTodos, &QRadioButton::clicked, this, &TfrmExportarCampos::optionChosen);
    connect(rbSelecionados, &QRadioButton::clicked, this, &TfrmExportarCampos::optionChosen);
    // Each check change re-evaluates whether Confirm may be enabled.
    connect(clCampos, &QListWidget::itemChanged, this, &TfrmExportarCampos::optionChosen);
    connect(btConfirmar, &QPushButton::clicked, this, &TfrmExportarCampos::Confirmar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmExportarCampos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Settings are applied only on the first show, so showing the dialog again keeps the user's
    // current checks.
    if (m_shown)
        return;
    m_shown = true;
    const StationSettings settings = StationSettings::current();
    // Blocks itemChanged while restoring, so optionChosen runs once at the end instead of once per
    // item.
    const QSignalBlocker quiet(clCampos);
    for (int item = 0; item < ExportItemCount; ++item) {
        QListWidgetItem* entry = clCampos->item(item);
        // A saved check on a disabled item is dropped. For example, a treadmill-only field saved
        // as checked stays unchecked for a cycle evaluation.
        const bool checked = entry->flags().testFlag(Qt::ItemIsEnabled) && settings.exportField(item);
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    (settings.ecOp() == ChosenFields ? rbSelecionados : rbTodos)->setChecked(true);
    optionChosen();
}

bool TfrmExportarCampos::anyChecked() const
{
    for (int item = 0; item < ExportItemCount; ++item)
        if (clCampos->item(item)->checkState() == Qt::Checked)
            return true;
    return false;
}

void TfrmExportarCampos::optionChosen()
{
    const bool all = rbTodos->isChecked();
    clCampos->setEnabled(!all);
    // "Selected fields" needs at least one check before Confirm is enabled. "All fields" always
    // allows it.
    btConfirmar->setEnabled(all || anyChecked());
}

void TfrmExportarCampos::Confirmar()
{
    StationSettings settings = StationSettings::current();
    if (rbTodos->isChecked()) {
        // With every field, the choice is true even for items the ergometer lacks. The saved
        // per-item checks are left as they were, so they come back when "selected fields" is
        // picked next time.
        m_choice.fill(true);
        settings.setEcOp(AllFields);
    } else {
        // Only this branch saves the per-item checks. Disabled items cannot be checked, so they
        // are stored as false.
        for (int item = 0; item < ExportItemCount; ++item) {
            m_choice[item] = clCampos->item(item)->checkState() == Qt::Checked;
            settings.setExportField(item, m_choice[item]);
        }
        settings.setEcOp(ChosenFields);
    }
    accept();
}

void ExportarTexto(TfrmDM& dm, int avaliacao, QWidget* parent)
{
    ExportSource source;
    if (Outcome read = ReadExportSource(dm, avaliacao, source); !read) {
        ui::ShowTitledError(read.error, parent);
        return;
    }
    TfrmExportarCampos dialog(source.cycle(), parent);
    ui::CenterOnMain(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Position 1, the ";"-separated .csv filter, is preselected. The proposed name has no
    // extension, so the chosen filter's suffix is added.
    const QString path =
        ChooseSaveFile(parent, {ExportFolder(),
                                ExportBaseName(avaliacao),
                                {QStringLiteral("Arquivo de Texto (tabulado) (*.txt)"),
                                 QStringLiteral("Arquivo de Texto (separado por vígula) (*.csv)")},
                                1});
    if (path.isEmpty())
        return;
    // Only a failed write shows an error. A successful text export ends without the offer to open
    // the file.
    if (Outcome written = WriteTextExport(source, dialog.choice(), path, dm.progress()); !written)
        ui::ShowTitledError(written.error, parent);
}
