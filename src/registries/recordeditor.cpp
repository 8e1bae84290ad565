/*
 * Builds the dialog the registry editors share: the constructor lays out the heading, a form on a
 * picture panel and the read-only key row, subclasses add their bound text fields, and finish()
 * adds the buttons last. ShowRow fills the key and every bound field from a row, EditedRow reads
 * them back under the same column names, and the confirm button accepts only when ConfirmChecks
 * passes.
 */
#include "registries/recordeditor.h"

#include "core/format.h"
#include "registries/registryrules.h"
#include "ui/centeronmain.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windowparts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRecordEditor::TRecordEditor(const char* objectName, Captions captions, const QString& heading,
                             const QString& panel, const QString& keyColumn, const char* keyField,
                             QWidget* parent)
    : QDialog(parent), m_captions(std::move(captions)), m_keyColumn(keyColumn)
{
    setObjectName(QLatin1String(objectName));
    ui::ApplyWindowLook(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // The fixed-size constraint keeps the dialog at the size its rows ask for, since the fields
    // are added after the constructor.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(heading));
    auto* body = new ui::PicturePanel(panel);
    m_form = new QFormLayout(body);
    m_form->setContentsMargins(16, 12, 16, 12);
    m_form->setLabelAlignment(Qt::AlignRight);
    layout->addLayout(ui::Framed(body));

    m_key = new QLineEdit;
    m_key->setObjectName(QLatin1String(keyField));
    // The key is only shown; EditedRow returns the value kept from the row, not this text.
    m_key->setReadOnly(true);
    m_key->setFocusPolicy(Qt::NoFocus);
    m_key->setFixedWidth(80);
    addRow(keyColumn, m_key);

    // Created here so ShowRow can relabel it, but laid out only in finish(), after the subclass's
    // fields.
    m_confirmar = MakeButton(QStringLiteral("&Inserir"), "btInserir");
    m_confirmar->setDefault(true);
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        if (ConfirmChecks())
            accept();
    });
}

QLineEdit* TRecordEditor::addTextField(const char* objectName, const QString& label, const QString& column)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(objectName));
    edit->setMinimumWidth(320);
    ui::MakeUpperCase(edit);
    addRow(label, edit);
    // The binding order is the order in which ShowRow fills the fields, and the first binding is
    // the one that gets the focus.
    m_bound.append({column, edit});
    return edit;
}

void TRecordEditor::addRow(const QString& label, QWidget* field)
{
    m_form->addRow(MakeLabel(label, field), field);
}

void TRecordEditor::finish()
{
    auto* cancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    buttons->addStretch();
    buttons->addWidget(m_confirmar);
    buttons->addWidget(cancelar);
    // This is the constructor's vertical layout; the buttons go below the framed form.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    ui::InstallEnterMovesOn(this);
    adjustSize();
    ui::CenterOnMain(this);
}

QLineEdit* TRecordEditor::field(const QString& column) const
{
    // The first binding of the column wins; a column that was never bound gives nullptr.
    for (const auto& [name, edit] : m_bound)
        if (name == column)
            return edit;
    return nullptr;
}

void TRecordEditor::ShowRow(const QVariantMap& row, bool isNew)
{
    setWindowTitle(isNew ? m_captions.novo : m_captions.alterar);
    m_confirmar->setText(isNew ? QStringLiteral("&Inserir") : QStringLiteral("&Alterar"));
    // Kept as the row's own value so EditedRow hands the key back with its type, not as the shown
    // text.
    m_keyValue = row.value(m_keyColumn);
    m_key->setText(m_keyValue.toString());
    for (const auto& [column, edit] : m_bound)
        edit->setText(row.value(column).toString());
    if (!m_bound.isEmpty())
        m_bound.front().second->setFocus();
}

QVariantMap TRecordEditor::EditedRow() const
{
    QVariantMap row{{m_keyColumn, m_keyValue}};
    for (const auto& [column, edit] : m_bound)
        row.insert(column, edit->text().isEmpty() ? QVariant() : QVariant(edit->text()));
    return row;
}

bool TRecordEditor::ConfirmChecks()
{
    QLineEdit* nome = field(QStringLiteral("Nome"));
    // The name is trimmed, so a name of only blanks is refused as well, and the focus goes back to
    // the name field.
    if (Trim(nome->text()).isEmpty()) {
        ui::ShowWarning(NomeObrigatorioText, this);
        nome->setFocus();
        return false;
    }
    return true;
}
