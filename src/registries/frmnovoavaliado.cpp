/*
 * Extends the generic record editor for persons with date-of-birth, sex and height widgets that
 * the base class does not bind. ShowRow and EditedRow convert between these widgets and the row's
 * Nascimento, Sexo and Altura values. A FieldExits watcher checks the date when its field is left,
 * and ConfirmChecks runs every check again before a row is accepted.
 */
#include "registries/frmnovoavaliado.h"

#include "core/format.h"
#include "registries/registryrules.h"
#include "ui/inputfilters.h"
#include "ui/messages.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString DataInvalidaText = QStringLiteral("A data informada não é válida!");

} // namespace

TfrmNovoAvaliado::TfrmNovoAvaliado(QWidget* parent)
    : TRecordEditor("frmNovoAvaliado", {QStringLiteral("Novo Avaliado"), QStringLiteral("Alterar Avaliado")},
                    QStringLiteral("Avaliado"), QStringLiteral("imNovoAvaliado"), QStringLiteral("Avaliado"),
                    "cpAvaliado", parent)
{
    addTextField("cpNome", QStringLiteral("Nome"), QStringLiteral("Nome"));
    addTextField("cpApelido", QStringLiteral("Apelido"), QStringLiteral("Apelido"));

    m_nascimento = new QLineEdit;
    m_nascimento->setObjectName(QStringLiteral("cpNascimento"));
    // Underscores mark the unfilled places, so blankness is judged by DateBlank rather than by an
    // empty text.
    m_nascimento->setInputMask(QStringLiteral("99/99/9999;_"));
    m_nascimento->setFixedWidth(100);
    addRow(QStringLiteral("Nascimento"), m_nascimento);

    m_sexo = new QComboBox;
    m_sexo->setObjectName(QStringLiteral("cpSexo"));
    // Two entries only; SexoChoice and SexoCode translate between them and the stored value.
    m_sexo->addItems({QStringLiteral("FEMININO"), QStringLiteral("MASCULINO")});
    m_sexo->setFixedWidth(140);
    addRow(QStringLiteral("Sexo"), m_sexo);

    m_altura = new QLineEdit;
    m_altura->setObjectName(QStringLiteral("cpAltura"));
    m_altura->setFixedWidth(80);
    ui::MakeNumberField(m_altura);
    addRow(QStringLiteral("Altura (m)"), m_altura);

    addTextField("cpModalidade", QStringLiteral("Modalidade"), QStringLiteral("Modalidade"));
    addTextField("cpPosicao", QStringLiteral("Posição"), QStringLiteral("Posicao"));
    addTextField("cpObservacao", QStringLiteral("Observação"), QStringLiteral("Observacao"));
    finish();

    m_exits = new FieldExits(this);
    // Leaving the date field runs checkNascimento, which refuses a date that is filled in but not
    // valid.
    m_exits->watch(m_nascimento, [this] { return checkNascimento(); });
}

bool TfrmNovoAvaliado::checkNascimento()
{
    // A blank date passes here; ConfirmChecks refuses it separately, so the field may stay blank
    // until the editor is confirmed.
    if (DateBlank(m_nascimento->text()) || ParseDate(m_nascimento->text()))
        return true;
    ui::ShowError(DataInvalidaText, this);
    m_nascimento->setFocus();
    return false;
}

void TfrmNovoAvaliado::ShowRow(const QVariantMap& row, bool isNew)
{
    TRecordEditor::ShowRow(row, isNew);
    if (isNew) {
        m_nascimento->clear();
        // Index -1 shows no sex, so a new person needs an explicit choice, which ConfirmChecks
        // requires.
        m_sexo->setCurrentIndex(-1);
        m_altura->clear();
        return;
    }
    m_nascimento->setText(DateText(row.value(QStringLiteral("Nascimento")).toDateTime().date()));
    m_sexo->setCurrentText(SexoChoice(row.value(QStringLiteral("Sexo")).toString()));
    const QVariant altura = row.value(QStringLiteral("Altura"));
    // A null height shows as an empty field rather than 0.
    m_altura->setText(altura.isNull() ? QString() : FloatToStr(altura.toDouble()));
}

QVariantMap TfrmNovoAvaliado::EditedRow() const
{
    QVariantMap row = TRecordEditor::EditedRow();
    const std::optional<QDate> nascimento = ParseDate(m_nascimento->text());
    // Blank or invalid text is stored as a null value rather than as some default date.
    row.insert(QStringLiteral("Nascimento"), nascimento ? QVariant(*nascimento) : QVariant());
    row.insert(QStringLiteral("Sexo"), SexoCode(m_sexo->currentText()));
    const std::optional<double> altura = ParseNumber(m_altura->text());
    row.insert(QStringLiteral("Altura"), altura ? QVariant(*altura) : QVariant());
    return row;
}

bool TfrmNovoAvaliado::ConfirmChecks()
{
    m_exits->discard();
    if (!TRecordEditor::ConfirmChecks())
        return false;
    // A blank date gets the "must be informed" warning first; only a date that is filled in
    // reaches the error in checkNascimento.
    if (DateBlank(m_nascimento->text())) {
        ui::ShowWarning(QStringLiteral("A Data de Nascimento deve ser informada!"), this);
        m_nascimento->setFocus();
        return false;
    }
    // Normally refused already when the field was left; a date that is not one is never stored.
    if (!m_exits->run([this] { return checkNascimento(); }))
        return false;
    if (m_sexo->currentIndex() < 0) {
        ui::ShowWarning(QStringLiteral("O Sexo deve ser informado!"), this);
        m_sexo->setFocus();
        return false;
    }
    // AlturaValue refuses both an empty height and an unacceptable one; the message tells them
    // apart by whether the text is empty.
    if (!AlturaValue(m_altura->text())) {
        if (m_altura->text().isEmpty())
            ui::ShowWarning(QStringLiteral("A Altura deve ser informada!"), this);
        else
            ui::ShowError(QStringLiteral("A Altura informada não é válida!"), this);
        m_altura->setFocus();
        return false;
    }
    return true;
}
