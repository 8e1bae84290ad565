/*
 * Corrects the header of a stored evaluation through a dialog built on the shared
 * EvaluationHeaderForm, which owns the choice lists and the header checks. The dialog adds two
 * controls of its own: a rest heart-rate spin box and a VE correction index field.
 * EditStoredHeader runs the whole round: LoadStoredEvaluation fills the buffer and Preencher shows
 * it. Salvar then checks it and keeps the protocol the form returns, Aplicar writes the edits
 * back, the loads are recalculated and StoreEvaluation stores the result.
 */
#include "review/frmeditaravaliacao.h"

#include "core/format.h"
#include "endoftest/storedevaluation.h"
#include "evaluationform/evaluationchoices.h"
#include "evaluationform/evaluationrules.h"
#include "evaluationform/headerform.h"
#include "review/editingrules.h"
#include "store/datamodule.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The evaluator's name for the key stored with the evaluation; empty when there is none.
QString AvaliadorNome(const TableModel& avaliadores, const QString& key)
{
    // Only a key that reads as a whole number after trimming is looked up, e.g. " 12 " finds the
    // row whose Avaliador is 12; any other key, or a number with no row, gives an empty name.
    bool ok = false;
    const qint64 number = key.trimmed().toLongLong(&ok);
    const int row = ok ? avaliadores.findRow(QStringLiteral("Avaliador"), number) : -1;
    return row < 0 ? QString() : avaliadores.value(row, QStringLiteral("Nome")).toString();
}

} // namespace

TfrmEditarAvaliacao::TfrmEditarAvaliacao(TfrmDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmEditarAvaliacao"));
    setWindowTitle(QStringLiteral("Editar Avaliação"));
    // buildWindow must come first: choices() goes through m_form, which is only created there.
    buildWindow();
    choices().FillLists();
}

void TfrmEditarAvaliacao::buildWindow()
{
    ui::ApplyWindowLook(this);

    auto* fcRepouso = new ui::NumberSpinBox;
    fcRepouso->setToolTip(QStringLiteral("FC Repouso"));
    cpICVE = new QLineEdit;
    cpICVE->setObjectName(QStringLiteral("cpICVE"));
    cpICVE->setFixedWidth(90);
    ui::MakeNumberField(cpICVE);
    HeaderExtras extras;
    extras.novoAvaliadorHint = QStringLiteral("Novo Avaliador");
    extras.novoAvaliadoHint = QStringLiteral("Novo Avaliado");
    extras.novoGrupoHint = QStringLiteral("Novo Grupo");
    extras.novoProtocoloHint = QStringLiteral("Novo Protocolo...");
    extras.fcRepouso = fcRepouso;
    extras.fcRepousoCaption = QStringLiteral("FC Rep.");
    extras.fcRepousoBeforePeso = true;
    extras.individuoCaption = QStringLiteral("Indivíduo");
    extras.protocolField = cpICVE;
    extras.protocolFieldCaption = QStringLiteral("I.C. VE");
    extras.topHorizontalSpacing = 10;
    extras.topVerticalSpacing = 2;
    extras.detailsVerticalSpacing = 2;
    m_form = new EvaluationHeaderForm(m_dm, this, extras);

    btSalvar = MakeButton(QStringLiteral("&Salvar"), "btSalvar");
    btSalvar->setIcon(ui::Picture(QStringLiteral("imBtnDocumentSave")));
    btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    m_form->placeIn(this, QStringLiteral("Editar Avaliação"), nullptr, {}, {btSalvar, btCancelar});

    m_form->wire();
    // Leaving the field rewrites its text through ICVEText.
    m_form->exits().watch(cpICVE, [this] {
        cpICVE->setText(ICVEText(cpICVE->text()));
        return true;
    });

    connect(btSalvar, &QPushButton::clicked, this, &TfrmEditarAvaliacao::Salvar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditarAvaliacao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Called after the base handler, so the focus lands on the evaluator once the window is shown.
    choices().cpAvaliador->setFocus();
}

TEvaluationChoices& TfrmEditarAvaliacao::choices() const
{
    return m_form->choices();
}

void TfrmEditarAvaliacao::Preencher(const TDados& dados, const TProtocolo& protocolo)
{
    TEvaluationChoices& c = choices();
    m_form->showNumber(dados.Avaliacao, dados.Data);
    // The evaluation stores the evaluator's key, but the choice is selected by name.
    c.SelectAvaliador(AvaliadorNome(*m_dm.qAvaliadores(), dados.Avaliador));
    c.SelectAvaliado(QString::number(dados.Avaliado));
    m_form->cpFCRepouso->setValue(dados.FCRepouso);
    // Weight and body fat are shown in the text PesoExit and GorduraExit give for them.
    m_form->cpPeso->setText(PesoExit(FloatToStr(dados.Peso)).text);
    m_form->cpGordura->setText(GorduraExit(FloatToStr(dados.Gordura)).text);
    c.SelectGrupo(QString::number(dados.Grupo));
    // The protocol before the fitness level: "CICLISTA" is offered only once a cycle protocol is
    // chosen, and a stored "CICLISTA" must not be lost.
    c.SelectProtocolo(QString::number(protocolo.Protocolo));
    c.SelectIndividuo(dados.Individuo);
    // The VE correction index is not read from the buffer: it starts at 1,000000 on every edit.
    cpICVE->setText(QStringLiteral("1,000000"));
    m_form->cpObs->setPlainText(dados.Observacao);
}

void TfrmEditarAvaliacao::Salvar()
{
    const std::optional<TProtocolo> protocolo = m_form->check();
    // No protocol means the header failed the form's checks, and the dialog stays open.
    if (!protocolo)
        return;
    // An index that does not parse counts as 0 and is refused like 0 or any negative value; only a
    // positive number lets the dialog close.
    if (ParseNumber(cpICVE->text()).value_or(0) <= 0) {
        ui::ShowWarning(ICVEInvalidoText, this);
        cpICVE->setFocus();
        return;
    }
    // Kept for Aplicar, which runs after exec() returns.
    m_protocolo = *protocolo;
    accept();
}

void TfrmEditarAvaliacao::Aplicar(TDados& dados, TProtocolo& protocolo, StoreSettings& settings) const
{
    m_form->entries().fill(dados);
    protocolo = m_protocolo;
    // After a successful Salvar the text parses to a positive number; 1 is only the fallback for
    // when it does not.
    settings.veCorrection = ParseNumber(cpICVE->text()).value_or(1);
}

StoreResult EditStoredHeader(int avaliacao, int configuredPeriod, TDados& dados, TProtocolo& protocolo,
                             StoreServices& services)
{
    StoreSettings settings;
    // When the stored evaluation cannot be loaded, the dialog is never shown.
    if (!LoadStoredEvaluation(*services.dm, avaliacao, configuredPeriod, dados, protocolo, settings))
        return StoreResult::NoSamples;
    TfrmEditarAvaliacao dialog(*services.dm, services.parent);
    dialog.Preencher(dados, protocolo);
    // A cancelled dialog leaves the buffer as it was loaded and stores nothing.
    if (dialog.exec() != QDialog::Accepted)
        return StoreResult::Cancelled;
    dialog.Aplicar(dados, protocolo, settings);
    // A true result reports a division by zero, but the evaluation is still stored afterwards.
    if (RecalcularCargas(dados, protocolo))
        ui::ShowError(DivisaoPorZeroText, services.parent);
    return StoreEvaluation(dados, protocolo, settings, services);
}
