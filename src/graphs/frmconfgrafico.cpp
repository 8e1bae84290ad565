/*
 * Five check boxes, one per curve, start from the station settings and are laid out under a
 * heading strip. Confirmar is enabled only while at least one box is ticked. Confirmar writes the
 * five choices back and closes the dialog only when every write succeeded. Cancelar closes it
 * without writing anything.
 */
#include "graphs/frmconfgrafico.h"

#include "store/settings.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds one named check box with its caption and starting state and appends it to the given
// layout, which places it in that layout's widget.
QCheckBox* addCheckBox(QLayout* layout, const char* name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

} // namespace

TfrmConfGrafico::TfrmConfGrafico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfGrafico"));
    setWindowTitle(QStringLiteral("Configuração do Gráfico..."));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::ApplyWindowLook(this);

    auto* layout = new QVBoxLayout(this);
    // A fixed size constraint pins the window to its layout's size hint, so the user cannot resize
    // it and it shrinks or grows with its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);

    auto* heading = new ui::HeadingStrip(QStringLiteral("Gráfico"));
    heading->setObjectName(QStringLiteral("lbGrafico"));
    layout->addWidget(heading);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(8);
    layout->addLayout(body);
    body->addWidget(new QLabel(QStringLiteral("Selecione as variáveis que deseja ver no Gráfico:")));

    // The framed panel of the five curves; the body's margins already keep it off the window's edges.
    auto* panel = new ui::PicturePanel(QStringLiteral("imConfGraficoMoldura"));
    panel->setObjectName(QStringLiteral("pnVariaveis"));
    auto* boxes = new QVBoxLayout(panel);
    boxes->setContentsMargins(12, 8, 12, 8);

    // The settings are read once, and each box starts at the value stored for its curve.
    const StationSettings settings = StationSettings::current();
    cpVE_ = addCheckBox(boxes, "cpVE", QStringLiteral("VE (l/min)"), settings.graficoVE());
    cpVEMed_ = addCheckBox(boxes, "cpVEMed", QStringLiteral("VE Média Min."), settings.graficoVEMed());
    cpVE4_ = addCheckBox(boxes, "cpVE4", QStringLiteral("VE4 "), settings.graficoVE4());
    cpFC_ = addCheckBox(boxes, "cpFC", QStringLiteral("FC (bpm)"), settings.graficoFC());
    cpVO2_ = addCheckBox(boxes, "cpVO2", QStringLiteral("VO2"), settings.graficoVO2());
    body->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btConfirmar_ = new QPushButton(QStringLiteral("&Confirmar"));
    btConfirmar_->setObjectName(QStringLiteral("btConfirmar"));
    btConfirmar_->setDefault(true);
    auto* btCancelar = new QPushButton(QStringLiteral("C&ancelar"));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    buttons->addWidget(btConfirmar_);
    buttons->addWidget(btCancelar);
    body->addLayout(buttons);

    // Any toggle re-checks whether Confirmar may be used; the direct call below sets the button's
    // starting state, since the boxes were set before these connections existed.
    for (QCheckBox* box : {cpVE_, cpVEMed_, cpVE4_, cpFC_, cpVO2_})
        connect(box, &QCheckBox::toggled, this, &TfrmConfGrafico::updateConfirmar);
    connect(btConfirmar_, &QPushButton::clicked, this, &TfrmConfGrafico::confirmar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    updateConfirmar();

    ui::InstallEnterMovesOn(this);
    adjustSize();
}

void TfrmConfGrafico::updateConfirmar()
{
    btConfirmar_->setEnabled(cpVE_->isChecked() || cpVEMed_->isChecked() || cpVE4_->isChecked() ||
                             cpFC_->isChecked() || cpVO2_->isChecked());
}

void TfrmConfGrafico::confirmar()
{
    StationSettings settings = StationSettings::current();
    // The writes are chained with &&, so the first one that fails stops the rest; the keys after
    // it are not written in this attempt.
    const bool written =
        settings.setGraficoVE(cpVE_->isChecked()) && settings.setGraficoVEMed(cpVEMed_->isChecked()) &&
        settings.setGraficoVE4(cpVE4_->isChecked()) && settings.setGraficoFC(cpFC_->isChecked()) &&
        settings.setGraficoVO2(cpVO2_->isChecked());
    if (!written) {
        // The dialog stays open, so nothing is taken as saved that was not.
        ui::ShowNotWritten(settings.path(), this);
        return;
    }
    // The dialog is accepted only after all five keys were written.
    accept();
}
