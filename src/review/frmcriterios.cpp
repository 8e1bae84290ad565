/*
 * Edits one column's selection criterion: the field's caption is shown read-only, an operator is
 * chosen from CriterionOperators and a value is typed in the line edit. Each button ends the
 * dialog through done() with a CriterionClose code, which exec() returns. Only Confirm validates
 * first: it asks CriterionValueError about the field, the operator index and the value, and the
 * dialog stays open while that returns text. The caller reads criterion() and value() after exec()
 * returns.
 */
#include "review/frmcriterios.h"

#include "ui/centeronmain.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The field is kept because confirmar checks the value against it later; the value box starts from
// the shown entry's value.
TfrmCriterios::TfrmCriterios(const FieldDef& field, const CriterionShown& shown, QWidget* parent)
    : QDialog(parent), m_field(field), cpCampo(new QLineEdit(field.caption())), cpCriterio(new QComboBox),
      cpValor(new QLineEdit(shown.value))
{
    setObjectName(QStringLiteral("frmCriterios"));
    setWindowTitle(QStringLiteral("Critério de Seleção"));
    ui::ApplyWindowLook(this);

    cpCampo->setObjectName(QStringLiteral("cpCampo"));
    cpCampo->setReadOnly(true);
    // Disabled as well as read-only, so the caption cannot take focus and only the operator and
    // the value can be reached.
    cpCampo->setEnabled(false);
    cpCriterio->setObjectName(QStringLiteral("cpCriterio"));
    cpCriterio->addItems(CriterionOperators());
    cpCriterio->setMaxVisibleItems(5);
    cpCriterio->setCurrentIndex(shown.operatorIndex);
    cpValor->setObjectName(QStringLiteral("cpValor"));
    ui::MakeUpperCase(cpValor);

    auto* fields = new QGridLayout;
    fields->addWidget(MakeLabel(QStringLiteral("Campo:"), cpCampo), 0, 0);
    fields->addWidget(cpCampo, 0, 1);
    fields->addWidget(MakeLabel(QStringLiteral("Critério:"), cpCriterio), 1, 0);
    fields->addWidget(cpCriterio, 1, 1);
    fields->addWidget(MakeLabel(QStringLiteral("Valor:"), cpValor), 2, 0);
    fields->addWidget(cpValor, 2, 1);
    // Keeps the edit column at least 260 pixels wide, however short the caption is.
    fields->setColumnMinimumWidth(1, 260);
    auto* panel = new ui::PicturePanel(QStringLiteral("imCriterios"));
    auto* body = new QVBoxLayout(panel);
    body->setContentsMargins(12, 10, 12, 10);
    body->addLayout(fields);

    btRemover = MakeButton(QStringLiteral("&Remover este Critério"), "btRemover");
    btRemover->setIcon(ui::Picture(QStringLiteral("imRemover16")));
    btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    btConfirmar = MakeButton(QStringLiteral("&Confirmar"), "btConfirmar");
    btConfirmar->setIcon(ui::Picture(QStringLiteral("imDialogOkApply")));
    btConfirmar->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    buttons->addWidget(btRemover);
    buttons->addStretch();
    buttons->addWidget(btCancelar);
    buttons->addWidget(btConfirmar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Critério de Seleção")));
    layout->addLayout(ui::Framed(panel));
    layout->addLayout(buttons);
    ui::InstallEnterMovesOn(this);

    // Remove ends the dialog at once, without checking the value typed.
    connect(btRemover, &QPushButton::clicked, this,
            [this] { done(static_cast<int>(CriterionClose::Removed)); });
    connect(btCancelar, &QPushButton::clicked, this, &TfrmCriterios::reject);
    connect(btConfirmar, &QPushButton::clicked, this, &TfrmCriterios::confirmar);
    // Sized first, then centred, so the centring uses the final size.
    adjustSize();
    ui::CenterOnMain(this);
}

void TfrmCriterios::confirmar()
{
    // A value that would not read as the column compares it is said so, never dropped silently.
    if (const QString error = CriterionValueError(m_field, criterion(), value()); !error.isEmpty()) {
        ui::ShowWarning(error, this);
        // Focus and selection go to the value so the user can retype it at once.
        cpValor->setFocus();
        cpValor->selectAll();
        return;
    }
    done(static_cast<int>(CriterionClose::Confirmed));
}

void TfrmCriterios::reject()
{
    // Returns Cancelled rather than QDialog's Rejected, so a cancel reads as its own
    // CriterionClose value.
    done(static_cast<int>(CriterionClose::Cancelled));
}

int TfrmCriterios::criterion() const
{
    // The position in the CriterionOperators list, in the order the combo was filled; -1 when no
    // item is current.
    return cpCriterio->currentIndex();
}

QString TfrmCriterios::value() const
{
    return cpValor->text();
}
