/*
 * Asks whether the saved test was maximal, with "Máximo" checked first. Confirm accepts. Cancel
 * and Escape go through the overridden reject, which closes only after a Yes to "Cancelar
 * Avaliação?". AskMaximalTest runs the dialog modally and turns its result into an optional. It
 * gives the radio choice when accepted and nullopt otherwise, so a confirmed cancel means nothing
 * is written.
 */
#include "setup/frmtipoteste.h"

#include "setup/dialogframe.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmTipoTeste::TfrmTipoTeste(QWidget* parent)
    : QDialog(parent), rbMaximo(new QRadioButton(QStringLiteral("Máximo"))),
      rbSubmaximo(new QRadioButton(QStringLiteral("Submáximo"))),
      btConfirmar(MakeButton(QStringLiteral("&Confirmar"), "btConfirmar")),
      btCancelar(MakeButton(QStringLiteral("C&ancelar"), "btCancelar"))
{
    setObjectName(QStringLiteral("frmTipoTeste"));
    rbMaximo->setObjectName(QStringLiteral("rbMaximo"));
    rbSubmaximo->setObjectName(QStringLiteral("rbSubmaximo"));
    // With Máximo checked first, maximal() is true unless the evaluator picks Submáximo.
    rbMaximo->setChecked(true);
    btConfirmar->setIcon(ui::Picture(QStringLiteral("imDialogOkApply")));
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));

    auto* body = new QVBoxLayout;
    body->addWidget(rbMaximo);
    body->addWidget(rbSubmaximo);
    FrameDialog(this, QStringLiteral("Selecionar Tipo do Teste..."), QStringLiteral("Tipo do Teste"), body,
                {btConfirmar, btCancelar});

    connect(btConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmTipoTeste::reject);
}

bool TfrmTipoTeste::maximal() const
{
    return rbMaximo->isChecked();
}

void TfrmTipoTeste::reject()
{
    if (ui::AskYesNo(QStringLiteral("Cancelar Avaliação?"), ui::MessageIcon::Question, this,
                     ui::MessageButton::No))
        QDialog::reject();
}

std::optional<bool> AskMaximalTest(QWidget* parent)
{
    TfrmTipoTeste dialog(parent);
    // Any result but Accepted, which here means a cancel confirmed with Yes, gives nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The radio state is read while the dialog still exists, before it leaves scope.
    return dialog.maximal();
}
