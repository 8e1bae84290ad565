#include "review/frmeditaravaliacao.h"

#include "core/format.h"
#include "endoftest/storedevaluation.h"
#include "review/editingrules.h"
#include "setup/evaluationchoices.h"
#include "setup/evaluationrules.h"
#include "setup/headerchecks.h"
#include "store/datamodule.h"
#include "ui/centeronmain.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLineEdit* MakeNumber(const char* objectName, int width)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(objectName));
    field->setFixedWidth(width);
    ui::MakeNumberField(field);
    return field;
}

// A caption above its control; `plus` goes right of the control.
void Place(QGridLayout* grid, int column, const QString& caption, QWidget* control, QWidget* plus = nullptr)
{
    grid->addWidget(MakeLabel(caption, control), 0, column);
    if (!plus) {
        grid->addWidget(control, 1, column);
        return;
    }
    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(control, 1);
    pair->addWidget(plus);
    grid->addLayout(pair, 1, column);
}

QGridLayout* Row()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    return grid;
}

QGroupBox* Group(const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

// The evaluator's name for the key stored with the evaluation; empty when there is none.
QString AvaliadorNome(const TableModel& avaliadores, const QString& key)
{
    bool ok = false;
    const qint64 number = key.trimmed().toLongLong(&ok);
    const int row = ok ? avaliadores.findRow(QStringLiteral("Avaliador"), number) : -1;
    return row < 0 ? QString() : avaliadores.value(row, QStringLiteral("Nome")).toString();
}

} // namespace

TfrmEditarAvaliacao::TfrmEditarAvaliacao(TfrmDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_choices(new TEvaluationChoices(dm, this))
{
    setObjectName(QStringLiteral("frmEditarAvaliacao"));
    setWindowTitle(QStringLiteral("Editar Avaliação"));
    buildWindow();
    m_choices->FillLists();
}

void TfrmEditarAvaliacao::buildWindow()
{
    ui::ApplyWindowLook(this);
    TEvaluationChoices& c = *m_choices;

    cpAvaliacao = MakeShown("cpAvaliacao", 70);
    cpData = MakeShown("cpData", 90);
    c.cpAvaliador->setMinimumWidth(260);
    btNovoAvaliador = MakePictureButton(QStringLiteral("imBtnCadAvaliadores"),
                                        QStringLiteral("Novo Avaliador"), "btNovoAvaliador");
    auto* top = Row();
    Place(top, 0, QStringLiteral("Avaliação"), cpAvaliacao);
    Place(top, 1, QStringLiteral("Data"), cpData);
    Place(top, 2, QStringLiteral("Avaliador"), c.cpAvaliador, btNovoAvaliador);
    top->setColumnStretch(2, 1);

    btNovoAvaliado = MakePictureButton(QStringLiteral("imBtnCadAvaliados"), QStringLiteral("Novo Avaliado"),
                                       "btNovoAvaliado");
    c.cpAvaliado->setMinimumWidth(70);
    c.cpNome->setMinimumWidth(300);
    c.cpApelido->setMinimumWidth(150);
    auto* names = Row();
    Place(names, 0, QStringLiteral("Avaliado"), c.cpAvaliado, btNovoAvaliado);
    Place(names, 1, QStringLiteral("Nome"), c.cpNome);
    Place(names, 2, QStringLiteral("Apelido"), c.cpApelido);
    names->setColumnStretch(1, 1);

    c.cpSexo->setFixedWidth(100);
    c.cpIdade->setFixedWidth(50);
    c.cpAltura->setFixedWidth(60);
    cpFCRepouso = new ui::NumberSpinBox;
    cpFCRepouso->setObjectName(QStringLiteral("cpFCRepouso"));
    cpFCRepouso->setRange(0, 200);
    cpFCRepouso->setToolTip(QStringLiteral("FC Repouso"));
    cpPeso = MakeNumber("cpPeso", 70);
    cpGordura = MakeNumber("cpGordura", 70);
    c.cpIndividuo->setMinimumWidth(150);
    auto* details = Row();
    Place(details, 0, QStringLiteral("Sexo"), c.cpSexo);
    Place(details, 1, QStringLiteral("Idade"), c.cpIdade);
    Place(details, 2, QStringLiteral("Altura (m)"), c.cpAltura);
    Place(details, 3, QStringLiteral("FC Rep."), cpFCRepouso);
    Place(details, 4, QStringLiteral("Peso (Kg)"), cpPeso);
    Place(details, 5, QStringLiteral("% Gordura"), cpGordura);
    Place(details, 6, QStringLiteral("Indivíduo"), c.cpIndividuo);
    details->setColumnStretch(7, 1);
    auto* person = new QVBoxLayout;
    person->addLayout(names);
    person->addLayout(details);

    btNovoGrupo =
        MakePictureButton(QStringLiteral("imBtnCadGrupos"), QStringLiteral("Novo Grupo"), "btNovoGrupo");
    c.cpGrupo->setMinimumWidth(70);
    c.cpGrupoNome->setMinimumWidth(250);
    c.cpTemporada->setMinimumWidth(120);
    auto* group = Row();
    Place(group, 0, QStringLiteral("Grupo"), c.cpGrupo, btNovoGrupo);
    Place(group, 1, QStringLiteral("Nome"), c.cpGrupoNome);
    Place(group, 2, QStringLiteral("Temporada"), c.cpTemporada);
    group->setColumnStretch(1, 1);

    btNovoProtocolo = MakePictureButton(QStringLiteral("imBtnCadProtocolos"),
                                        QStringLiteral("Novo Protocolo..."), "btNovoProtocolo");
    c.cpProtocolo->setMinimumWidth(70);
    cpICVE = MakeNumber("cpICVE", 90);
    auto* protocol = Row();
    Place(protocol, 0, QStringLiteral("Protocolo"), c.cpProtocolo, btNovoProtocolo);
    Place(protocol, 1, QStringLiteral("Nome"), c.cpProtocoloNome);
    Place(protocol, 2, QStringLiteral("I.C. VE"), cpICVE);
    protocol->setColumnStretch(1, 1);

    cpObs = new QPlainTextEdit;
    cpObs->setObjectName(QStringLiteral("cpObs"));
    cpObs->setTabChangesFocus(true);
    cpObs->setFixedHeight(3 * cpObs->fontMetrics().lineSpacing() + 12);
    auto* notes = new QVBoxLayout;
    notes->setSpacing(2);
    notes->addWidget(MakeLabel(QStringLiteral("Observações"), cpObs));
    notes->addWidget(cpObs);

    auto* panel = new ui::PicturePanel(QStringLiteral("imNovaAvaliacao"));
    auto* body = new QVBoxLayout(panel);
    body->setContentsMargins(12, 8, 12, 8);
    body->addLayout(top);
    body->addWidget(Group(QStringLiteral("Avaliado"), person));
    body->addWidget(Group(QStringLiteral("Grupo"), group));
    body->addWidget(Group(QStringLiteral("Protocolo"), protocol));
    body->addLayout(notes);

    btSalvar = MakeButton(QStringLiteral("&Salvar"), "btSalvar");
    btSalvar->setIcon(ui::Picture(QStringLiteral("imBtnDocumentSave")));
    btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    buttons->addStretch();
    buttons->addWidget(btSalvar);
    buttons->addWidget(btCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Editar Avaliação")));
    layout->addLayout(ui::Framed(panel));
    layout->addLayout(buttons);
    ui::InstallEnterMovesOn(this);
    adjustSize();
    ui::CenterOnMain(this);

    m_exits = new FieldExits(this);
    m_exits->watch(cpPeso, [this] { return CheckNumberField(cpPeso, PesoExit, this); });
    m_exits->watch(cpGordura, [this] { return CheckNumberField(cpGordura, GorduraExit, this); });
    m_exits->watch(cpICVE, [this] {
        cpICVE->setText(ICVEText(cpICVE->text()));
        return true;
    });

    // The small buttons beside the lists keep the rows as low as the lists.
    for (QPushButton* button : {btNovoAvaliador, btNovoAvaliado, btNovoGrupo, btNovoProtocolo})
        button->setIconSize(QSize(20, 20));
    connect(btNovoAvaliador, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoAvaliador);
    connect(btNovoAvaliado, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoAvaliado);
    connect(btNovoGrupo, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoGrupo);
    connect(btNovoProtocolo, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoProtocolo);
    connect(btSalvar, &QPushButton::clicked, this, &TfrmEditarAvaliacao::Salvar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditarAvaliacao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_choices->cpAvaliador->setFocus();
}

void TfrmEditarAvaliacao::Preencher(const TDados& dados, const TProtocolo& protocolo)
{
    TEvaluationChoices& c = *m_choices;
    cpAvaliacao->setText(QString::number(dados.Avaliacao));
    cpData->setText(DateText(dados.Data.date()));
    c.SelectAvaliador(AvaliadorNome(*m_dm.qAvaliadores(), dados.Avaliador));
    c.SelectAvaliado(QString::number(dados.Avaliado));
    cpFCRepouso->setValue(dados.FCRepouso);
    cpPeso->setText(PesoExit(FloatToStr(dados.Peso)).text);
    cpGordura->setText(GorduraExit(FloatToStr(dados.Gordura)).text);
    c.SelectGrupo(QString::number(dados.Grupo));
    // The protocol before the fitness level: "CICLISTA" is offered only once a cycle protocol is
    // chosen, and a stored "CICLISTA" must not be lost.
    c.SelectProtocolo(QString::number(protocolo.Protocolo));
    c.SelectIndividuo(dados.Individuo);
    cpICVE->setText(QStringLiteral("1,000000"));
    cpObs->setPlainText(dados.Observacao);
}

void TfrmEditarAvaliacao::Salvar()
{
    const std::optional<TProtocolo> protocolo =
        CheckHeader(m_dm, *m_choices, {cpPeso, cpFCRepouso, cpGordura}, *m_exits, this);
    if (!protocolo)
        return;
    if (ParseNumber(cpICVE->text()).value_or(0) <= 0) {
        ui::ShowWarning(ICVEInvalidoText, this);
        cpICVE->setFocus();
        return;
    }
    m_protocolo = *protocolo;
    accept();
}

void TfrmEditarAvaliacao::Aplicar(TDados& dados, TProtocolo& protocolo, StoreSettings& settings) const
{
    const TEvaluationChoices& c = *m_choices;
    dados.Avaliador = c.avaliadorKey();
    dados.Avaliado = c.cpAvaliado->currentText().toInt();
    dados.Idade = static_cast<qint16>(c.cpIdade->text().toInt());
    dados.Sexo = c.cpSexo->text().isEmpty() ? QChar(u' ') : c.cpSexo->text().front();
    dados.Peso = ParseNumber(cpPeso->text()).value_or(0);
    dados.Altura = ParseNumber(c.cpAltura->text()).value_or(0);
    dados.FCRepouso = static_cast<qint16>(cpFCRepouso->value());
    dados.Gordura = ParseNumber(cpGordura->text()).value_or(0);
    dados.Individuo = c.cpIndividuo->currentText();
    dados.Observacao = cpObs->toPlainText();
    dados.Grupo = c.grupo();
    protocolo = m_protocolo;
    settings.veCorrection = ParseNumber(cpICVE->text()).value_or(1);
}

StoreResult EditStoredHeader(int avaliacao, int configuredPeriod, TDados& dados, TProtocolo& protocolo,
                             StoreServices& services)
{
    StoreSettings settings;
    if (!LoadStoredEvaluation(*services.dm, avaliacao, configuredPeriod, dados, protocolo, settings))
        return StoreResult::NoSamples;
    TfrmEditarAvaliacao dialog(*services.dm, services.parent);
    dialog.Preencher(dados, protocolo);
    if (dialog.exec() != QDialog::Accepted)
        return StoreResult::Cancelled;
    dialog.Aplicar(dados, protocolo, settings);
    if (RecalcularCargas(dados, protocolo))
        ui::ShowError(DivisaoPorZeroText, services.parent);
    return StoreEvaluation(dados, protocolo, settings, services);
}
