#include "setup/frmnovaavaliacao.h"

#include "core/format.h"
#include "graphs/frmconfgrafico.h"
#include "output/templates.h"
#include "setup/evaluationchoices.h"
#include "setup/frmfcrepouso.h"
#include "setup/headerchecks.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "store/settings.h"
#include "ui/centeronmain.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QCheckBox>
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

const QString AerionCaption = QStringLiteral("Aerion");

QLineEdit* MakeNumber(const char* objectName)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(objectName));
    field->setFixedWidth(70);
    ui::MakeNumberField(field);
    return field;
}

// A caption above its control, in a grid whose rows go in pairs; `plus` goes right of the control.
void Place(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control,
           QWidget* plus = nullptr)
{
    grid->addWidget(MakeLabel(caption, control), row, column);
    if (!plus) {
        grid->addWidget(control, row + 1, column);
        return;
    }
    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(control, 1);
    pair->addWidget(plus);
    grid->addLayout(pair, row + 1, column);
}

QGroupBox* Group(const QString& title, QGridLayout* grid)
{
    auto* box = new QGroupBox(title);
    box->setLayout(grid);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    return box;
}

} // namespace

TfrmNovaAvaliacao::TfrmNovaAvaliacao(TfrmDM& dm, InterfaceLink& link, QWidget* parent,
                                     const std::optional<QString>& spreadsheetVersion)
    : QDialog(parent), m_dm(dm), m_link(link), m_choices(new TEvaluationChoices(dm, this))
{
    setObjectName(QStringLiteral("frmNovaAvaliacao"));
    setWindowTitle(QStringLiteral("Nova Avaliação"));
    buildWindow();

    const QString warning = SpreadsheetWarning(spreadsheetVersion);
    if (!warning.isEmpty()) {
        for (QWidget* control :
             {static_cast<QWidget*>(cpExportarAutoExcel), static_cast<QWidget*>(lbPlanilhaModelo),
              static_cast<QWidget*>(cpPlanilhaModelo)}) {
            control->setEnabled(false);
            control->setToolTip(warning);
        }
    }
    m_choices->FillLists();
    cpPlanilhaModelo->addItem(ui::Picture(QStringLiteral("imIconExcelNew")), BlankWorkbookItem);
    for (const QString& name : ListarModelos(Paths().templatesFolder))
        cpPlanilhaModelo->addItem(ui::Picture(QStringLiteral("imIconExcelModel")), name);
    cpPlanilhaModelo->setCurrentIndex(0);
}

void TfrmNovaAvaliacao::buildWindow()
{
    ui::ApplyWindowLook(this);
    TEvaluationChoices& c = *m_choices;

    cpAvaliacao = MakeShown("cpAvaliacao", 70);
    cpData = MakeShown("cpData", 90);
    c.cpAvaliador->setMinimumWidth(260);
    btNovoAvaliador = MakePictureButton(QStringLiteral("imBtnCadAvaliadores"),
                                        QStringLiteral("Novo Avaliador..."), "btNovoAvaliador");
    auto* top = new QGridLayout;
    Place(top, 0, 0, QStringLiteral("Avaliação"), cpAvaliacao);
    Place(top, 0, 1, QStringLiteral("Data"), cpData);
    Place(top, 0, 2, QStringLiteral("Avaliador"), c.cpAvaliador, btNovoAvaliador);
    top->setColumnStretch(2, 1);

    btNovoAvaliado = MakePictureButton(QStringLiteral("imBtnCadAvaliados"),
                                       QStringLiteral("Novo Avaliado..."), "btNovoAvaliado");
    c.cpAvaliado->setMinimumWidth(70);
    c.cpNome->setMinimumWidth(300);
    c.cpApelido->setMinimumWidth(150);
    c.cpSexo->setFixedWidth(100);
    c.cpIdade->setFixedWidth(50);
    c.cpAltura->setFixedWidth(60);
    cpPeso = MakeNumber("cpPeso");
    cpFCRepouso = new QSpinBox;
    cpFCRepouso->setObjectName(QStringLiteral("cpFCRepouso"));
    cpFCRepouso->setRange(0, 200);
    btFCRepouso = MakePictureButton(QStringLiteral("imBtnFCRepouso"),
                                    QStringLiteral("Obter FC de Repouso..."), "btFCRepouso");
    cpGordura = MakeNumber("cpGordura");
    c.cpIndividuo->setMinimumWidth(150);
    auto* person = new QGridLayout;
    Place(person, 0, 0, QStringLiteral("Avaliado"), c.cpAvaliado, btNovoAvaliado);
    Place(person, 0, 1, QStringLiteral("Nome"), c.cpNome);
    Place(person, 0, 2, QStringLiteral("Apelido"), c.cpApelido);
    auto* details = new QGridLayout;
    Place(details, 0, 0, QStringLiteral("Sexo"), c.cpSexo);
    Place(details, 0, 1, QStringLiteral("Idade"), c.cpIdade);
    Place(details, 0, 2, QStringLiteral("Altura (m)"), c.cpAltura);
    Place(details, 0, 3, QStringLiteral("Peso (Kg)"), cpPeso);
    Place(details, 0, 4, QStringLiteral("FC de Repouso"), cpFCRepouso, btFCRepouso);
    Place(details, 0, 5, QStringLiteral("% Gordura"), cpGordura);
    Place(details, 0, 6, QStringLiteral("Nível de Aptidão"), c.cpIndividuo);
    details->setHorizontalSpacing(10);
    details->setColumnStretch(7, 1);
    person->addLayout(details, 2, 0, 1, 3);
    person->setColumnStretch(1, 1);

    btNovoGrupo =
        MakePictureButton(QStringLiteral("imBtnCadGrupos"), QStringLiteral("Novo Grupo..."), "btNovoGrupo");
    c.cpGrupo->setMinimumWidth(70);
    c.cpGrupoNome->setMinimumWidth(250);
    c.cpTemporada->setMinimumWidth(120);
    auto* group = new QGridLayout;
    Place(group, 0, 0, QStringLiteral("Grupo"), c.cpGrupo, btNovoGrupo);
    Place(group, 0, 1, QStringLiteral("Nome"), c.cpGrupoNome);
    Place(group, 0, 2, QStringLiteral("Temporada"), c.cpTemporada);
    group->setColumnStretch(1, 1);

    btNovoProtocolo = MakePictureButton(QStringLiteral("imBtnCadProtocolos"),
                                        QStringLiteral("Novo Protocolo..."), "btNovoProtocolo");
    c.cpProtocolo->setMinimumWidth(70);
    auto* protocol = new QGridLayout;
    Place(protocol, 0, 0, QStringLiteral("Protocolo"), c.cpProtocolo, btNovoProtocolo);
    Place(protocol, 0, 1, QStringLiteral("Nome"), c.cpProtocoloNome);
    protocol->setColumnStretch(1, 1);

    cpObs = new QPlainTextEdit;
    cpObs->setObjectName(QStringLiteral("cpObs"));
    cpObs->setTabChangesFocus(true);
    cpObs->setFixedHeight(3 * cpObs->fontMetrics().lineSpacing() + 12);
    auto* notes = new QVBoxLayout;
    notes->setSpacing(2);
    notes->addWidget(MakeLabel(QStringLiteral("Observações"), cpObs));
    notes->addWidget(cpObs);

    cpManterDados = new QCheckBox(QStringLiteral("Manter dados"));
    cpManterDados->setObjectName(QStringLiteral("cpManterDados"));
    cpExportarAutoExcel =
        new QCheckBox(QStringLiteral("Exportar automaticamente para Excel após coleta de dados"));
    cpExportarAutoExcel->setObjectName(QStringLiteral("cpExportarAutoExcel"));
    cpPlanilhaModelo = new QComboBox;
    cpPlanilhaModelo->setObjectName(QStringLiteral("cpPlanilhaModelo"));
    cpPlanilhaModelo->setMinimumWidth(260);
    lbPlanilhaModelo = MakeLabel(QStringLiteral("Modelo"), cpPlanilhaModelo, "lbPlanilhaModelo");
    auto* options = new QGridLayout;
    options->addWidget(cpManterDados, 0, 0);
    options->addWidget(cpExportarAutoExcel, 1, 0);
    options->addWidget(lbPlanilhaModelo, 0, 1);
    options->addWidget(cpPlanilhaModelo, 1, 1);
    options->setColumnStretch(0, 1);

    auto* panel = new ui::PicturePanel(QStringLiteral("imNovaAvaliacao"));
    auto* body = new QVBoxLayout(panel);
    body->setContentsMargins(12, 8, 12, 8);
    body->addLayout(top);
    body->addWidget(Group(QStringLiteral("Avaliado"), person));
    body->addWidget(Group(QStringLiteral("Grupo"), group));
    body->addWidget(Group(QStringLiteral("Protocolo"), protocol));
    body->addLayout(notes);
    body->addLayout(options);

    btParametros = MakeButton(QStringLiteral("&Parâmetros"), "btParametros");
    btParametros->setIcon(ui::Picture(QStringLiteral("imParametrosMenu")));
    btParametros->setToolTip(QStringLiteral("Parâmetros do Sistema"));
    btParametros->setEnabled(false);
    btGrafico = MakeButton(QStringLiteral("&Gráfico"), "btGrafico");
    btGrafico->setIcon(ui::Picture(QStringLiteral("imConfigGraficoMenu")));
    btGrafico->setToolTip(QStringLiteral("Configuração do Gráfico"));
    btIniciar = MakeButton(QStringLiteral("&Iniciar Avaliação"), "btIniciar");
    btIniciar->setIcon(ui::Picture(QStringLiteral("imSystemRun")));
    btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    buttons->addWidget(btParametros);
    buttons->addWidget(btGrafico);
    buttons->addStretch();
    buttons->addWidget(btIniciar);
    buttons->addWidget(btCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Nova Avaliação")));
    layout->addLayout(ui::Framed(panel));
    layout->addLayout(buttons);
    ui::InstallEnterMovesOn(this);
    adjustSize();
    ui::CenterOnMain(this);

    m_exits = new FieldExits(this);
    m_exits->watch(cpPeso, [this] { return CheckNumberField(cpPeso, PesoExit, this); });
    m_exits->watch(cpGordura, [this] { return CheckNumberField(cpGordura, GorduraExit, this); });

    // The small buttons beside the lists keep the rows as low as the lists.
    for (QPushButton* button : {btNovoAvaliador, btNovoAvaliado, btNovoGrupo, btNovoProtocolo, btFCRepouso})
        button->setIconSize(QSize(20, 20));

    connect(btNovoAvaliador, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoAvaliador);
    connect(btNovoAvaliado, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoAvaliado);
    connect(btNovoGrupo, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoGrupo);
    connect(btNovoProtocolo, &QPushButton::clicked, m_choices, &TEvaluationChoices::NovoProtocolo);
    connect(btFCRepouso, &QPushButton::clicked, this, &TfrmNovaAvaliacao::readRestHeartRate);
    connect(btParametros, &QPushButton::clicked, this, &TfrmNovaAvaliacao::openParameters);
    connect(btGrafico, &QPushButton::clicked, this, [this] { TfrmConfGrafico(this).exec(); });
    connect(btIniciar, &QPushButton::clicked, this, &TfrmNovaAvaliacao::Iniciar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNovaAvaliacao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_choices->cpAvaliador->setFocus();
}

void TfrmNovaAvaliacao::Prepare(int avaliacao, const QDateTime& data, bool heartRateAutomatic)
{
    cpManterDados->setChecked(StationSettings::current().manterDados());
    cpAvaliacao->setText(QString::number(avaliacao));
    cpData->setText(DateText(data.date()));
    btFCRepouso->setEnabled(heartRateAutomatic);
    if (cpManterDados->isChecked())
        restoreKeptEntries();
}

void TfrmNovaAvaliacao::restoreKeptEntries()
{
    const StationSettings kept = StationSettings::current();
    m_choices->SelectAvaliador(kept.avaliador());
    m_choices->SelectAvaliado(kept.avaliado());
    m_choices->SelectGrupo(kept.grupo());
    cpFCRepouso->setValue(ParseInteger(kept.fcRepouso()).value_or(0));
    cpPeso->setText(kept.peso());
    cpGordura->setText(kept.gordura());
    m_choices->SelectProtocolo(QString::number(kept.protocolo()));
    m_choices->SelectIndividuo(kept.individuo());
    cpObs->setPlainText(kept.obs());
    cpExportarAutoExcel->setChecked(kept.exportarAutoExcel());
    const int position = kept.planilhaModelo();
    if (position >= 0 && position < cpPlanilhaModelo->count())
        cpPlanilhaModelo->setCurrentIndex(position);
}

void TfrmNovaAvaliacao::keepEntries() const
{
    StationSettings kept = StationSettings::current();
    kept.setManterDados(cpManterDados->isChecked());
    if (!cpManterDados->isChecked())
        return;
    kept.setAvaliador(m_choices->cpAvaliador->currentText());
    kept.setAvaliado(m_choices->cpAvaliado->currentText());
    kept.setGrupo(QString::number(m_choices->grupo()));
    kept.setPeso(cpPeso->text());
    kept.setFCRepouso(QString::number(cpFCRepouso->value()));
    kept.setGordura(cpGordura->text());
    kept.setIndividuo(m_choices->cpIndividuo->currentText());
    kept.setProtocolo(m_choices->protocolo());
    kept.setObs(cpObs->toPlainText());
    kept.setExportarAutoExcel(cpExportarAutoExcel->isChecked());
    kept.setPlanilhaModelo(cpPlanilhaModelo->currentIndex());
}

void TfrmNovaAvaliacao::setParametersOpener(ParametersOpener opener)
{
    m_openParameters = std::move(opener);
    btParametros->setEnabled(bool(m_openParameters));
}

void TfrmNovaAvaliacao::readRestHeartRate()
{
    TfrmFCRepouso reader(m_link, this);
    reader.StartReading();
    if (reader.exec() != QDialog::Accepted)
        return;
    if (const std::optional<int> rate = reader.restHeartRate())
        cpFCRepouso->setValue(*rate);
}

void TfrmNovaAvaliacao::openParameters()
{
    m_openParameters(this);
    m_choices->ResetNiveis();
    btFCRepouso->setEnabled(StationSettings::current().aquisicaoFC());
}

void TfrmNovaAvaliacao::Iniciar()
{
    const std::optional<TProtocolo> protocolo =
        CheckHeader(m_dm, *m_choices, {cpPeso, cpFCRepouso, cpGordura}, *m_exits, this);
    if (!protocolo)
        return;

    const int position = cpPlanilhaModelo->currentIndex();
    switch (CheckTemplate(cpExportarAutoExcel->isChecked(), position,
                          Paths().templatesFolder + cpPlanilhaModelo->currentText())) {
    case TemplateVerdict::NoTemplate:
        ui::ShowMessage({AerionCaption, ui::MessageIcon::Warning, ui::MessageButton::Ok, NoTemplateText},
                        this);
        return;
    case TemplateVerdict::NoDataSheet:
        ui::ShowMessage({AerionCaption, ui::MessageIcon::Error, ui::MessageButton::Ok, NoDataSheetText},
                        this);
        return;
    case TemplateVerdict::Pass:
        break;
    }

    m_protocolo = *protocolo;
    keepEntries();
    accept();
}

NewEvaluation TfrmNovaAvaliacao::evaluation() const
{
    const TEvaluationChoices& c = *m_choices;
    NewEvaluation r;
    r.avaliador = c.avaliadorKey();
    r.avaliado = c.cpAvaliado->currentText().toInt();
    r.nomeAvaliado = c.nomeAvaliado();
    r.idade = qint16(c.cpIdade->text().toInt());
    r.sexo = c.cpSexo->text().isEmpty() ? QChar(u' ') : c.cpSexo->text().front();
    r.peso = ParseNumber(cpPeso->text()).value_or(0);
    r.altura = ParseNumber(c.cpAltura->text()).value_or(0);
    r.fcRepouso = qint16(cpFCRepouso->value());
    r.gordura = ParseNumber(cpGordura->text()).value_or(0);
    r.individuo = c.cpIndividuo->currentText();
    r.observacao = cpObs->toPlainText();
    r.grupo = c.grupo();
    r.exportarAutoExcel = cpExportarAutoExcel->isChecked();
    r.planilhaModelo = cpPlanilhaModelo->currentText();
    return r;
}
