/*
 * Collects the header of a new evaluation and runs the start checks. The constructor builds the
 * window and, when SpreadsheetWarning reports a problem, disables the spreadsheet controls with
 * the warning as tooltip. It then fills the choice lists and the template list: the blank workbook
 * at index 0, then the templates found in the templates folder. Prepare shows the number and date
 * and may restore kept entries. Iniciar runs the header check, the optional protocol check and the
 * template check in turn; only when all pass does it store the protocol, record the kept entries
 * and accept. evaluation() reads the widgets as they stand.
 */
#include "setup/frmnovaavaliacao.h"

#include "core/format.h"
#include "evaluationform/evaluationchoices.h"
#include "evaluationform/headerform.h"
#include "graphs/frmconfgrafico.h"
#include "output/templates.h"
#include "setup/frmfcrepouso.h"
#include "setup/templatecheck.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "store/settings.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString AerionCaption = QStringLiteral("Aerion");

} // namespace

TfrmNovaAvaliacao::TfrmNovaAvaliacao(TfrmDM& dm, InterfaceLink& link, QWidget* parent,
                                     const std::optional<QString>& spreadsheetVersion)
    : QDialog(parent), m_dm(dm), m_link(link)
{
    setObjectName(QStringLiteral("frmNovaAvaliacao"));
    setWindowTitle(QStringLiteral("Nova Avaliação"));
    buildWindow();

    // An empty warning means the spreadsheet controls stay usable.
    const QString warning = SpreadsheetWarning(spreadsheetVersion);
    if (!warning.isEmpty()) {
        for (QWidget* control :
             {static_cast<QWidget*>(cpExportarAutoExcel), static_cast<QWidget*>(lbPlanilhaModelo),
              static_cast<QWidget*>(cpPlanilhaModelo)}) {
            control->setEnabled(false);
            control->setToolTip(warning);
        }
    }
    choices().FillLists();
    // Index 0 is always the blank workbook; saved positions (planilhaModelo) and CheckTemplate's
    // position refer to this order.
    cpPlanilhaModelo->addItem(ui::Picture(QStringLiteral("imIconExcelNew")), BlankWorkbookItem);
    for (const QString& name : ListarModelos(Paths().templatesFolder))
        cpPlanilhaModelo->addItem(ui::Picture(QStringLiteral("imIconExcelModel")), name);
    cpPlanilhaModelo->setCurrentIndex(0);
}

void TfrmNovaAvaliacao::buildWindow()
{
    ui::ApplyWindowLook(this);

    btFCRepouso = MakePictureButton(QStringLiteral("imBtnFCRepouso"),
                                    QStringLiteral("Obter FC de Repouso..."), "btFCRepouso");
    HeaderExtras extras;
    extras.novoAvaliadorHint = QStringLiteral("Novo Avaliador...");
    extras.novoAvaliadoHint = QStringLiteral("Novo Avaliado...");
    extras.novoGrupoHint = QStringLiteral("Novo Grupo...");
    extras.novoProtocoloHint = QStringLiteral("Novo Protocolo...");
    extras.fcRepouso = new QSpinBox;
    extras.fcRepousoCaption = QStringLiteral("FC de Repouso");
    extras.fcRepousoButton = btFCRepouso;
    extras.individuoCaption = QStringLiteral("Nível de Aptidão");
    extras.namesToDetails = 2;
    extras.detailsVerticalSpacing = 0;
    m_form = new EvaluationHeaderForm(m_dm, this, extras);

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

    btParametros = MakeButton(QStringLiteral("&Parâmetros"), "btParametros");
    btParametros->setIcon(ui::Picture(QStringLiteral("imParametrosMenu")));
    btParametros->setToolTip(QStringLiteral("Parâmetros do Sistema"));
    // Stays disabled until setParametersOpener supplies an opener.
    btParametros->setEnabled(false);
    btGrafico = MakeButton(QStringLiteral("&Gráfico"), "btGrafico");
    btGrafico->setIcon(ui::Picture(QStringLiteral("imConfigGraficoMenu")));
    btGrafico->setToolTip(QStringLiteral("Configuração do Gráfico"));
    btIniciar = MakeButton(QStringLiteral("&Iniciar Avaliação"), "btIniciar");
    btIniciar->setIcon(ui::Picture(QStringLiteral("imSystemRun")));
    btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    btCancelar->setIcon(ui::Picture(QStringLiteral("imDialogCancel")));
    m_form->placeIn(this, QStringLiteral("Nova Avaliação"), options, {btParametros, btGrafico},
                    {btIniciar, btCancelar});

    m_form->wire();
    // Kept as low as the lists, as the form's own small buttons.
    btFCRepouso->setIconSize(QSize(20, 20));

    connect(btFCRepouso, &QPushButton::clicked, this, &TfrmNovaAvaliacao::readRestHeartRate);
    connect(btParametros, &QPushButton::clicked, this, &TfrmNovaAvaliacao::openParameters);
    // A fresh graph configuration dialog is run modally on each click.
    connect(btGrafico, &QPushButton::clicked, this, [this] { TfrmConfGrafico(this).exec(); });
    connect(btIniciar, &QPushButton::clicked, this, &TfrmNovaAvaliacao::Iniciar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNovaAvaliacao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The evaluator list gets the focus each time the dialog is shown.
    choices().cpAvaliador->setFocus();
}

TEvaluationChoices& TfrmNovaAvaliacao::choices() const
{
    return m_form->choices();
}

void TfrmNovaAvaliacao::Prepare(int avaliacao, const QDateTime& data, bool heartRateAutomatic)
{
    // "Manter dados" starts from the stored setting, and the kept entries are restored only when
    // it is set.
    cpManterDados->setChecked(StationSettings::current().manterDados());
    m_form->showNumber(avaliacao, data);
    btFCRepouso->setEnabled(heartRateAutomatic);
    if (cpManterDados->isChecked())
        restoreKeptEntries();
}

void TfrmNovaAvaliacao::restoreKeptEntries()
{
    const StationSettings kept = StationSettings::current();
    TEvaluationChoices& c = choices();
    c.SelectAvaliador(kept.avaliador());
    c.SelectAvaliado(kept.avaliado());
    c.SelectGrupo(kept.grupo());
    // A kept rate that does not parse as an integer sets the spin box to 0.
    m_form->cpFCRepouso->setValue(ParseInteger(kept.fcRepouso()).value_or(0));
    m_form->cpPeso->setText(kept.peso());
    m_form->cpGordura->setText(kept.gordura());
    // The protocol is kept as a number and selected by its text.
    c.SelectProtocolo(QString::number(kept.protocolo()));
    c.SelectIndividuo(kept.individuo());
    m_form->cpObs->setPlainText(kept.obs());
    cpExportarAutoExcel->setChecked(kept.exportarAutoExcel());
    const int position = kept.planilhaModelo();
    // A kept position outside the list, for example after templates were removed, leaves index 0,
    // the blank workbook.
    if (position >= 0 && position < cpPlanilhaModelo->count())
        cpPlanilhaModelo->setCurrentIndex(position);
}

void TfrmNovaAvaliacao::keepEntries() const
{
    StationSettings kept = StationSettings::current();
    // The checkbox state is recorded either way, but the other entries only when it is checked.
    // Turning it off therefore leaves the previously kept values as they were.
    kept.setManterDados(cpManterDados->isChecked());
    if (!cpManterDados->isChecked())
        return;
    const TEvaluationChoices& c = choices();
    kept.setAvaliador(c.cpAvaliador->currentText());
    kept.setAvaliado(c.cpAvaliado->currentText());
    // The group is kept as the number from grupo(), not as the shown text.
    kept.setGrupo(QString::number(c.grupo()));
    kept.setPeso(m_form->cpPeso->text());
    kept.setFCRepouso(QString::number(m_form->cpFCRepouso->value()));
    kept.setGordura(m_form->cpGordura->text());
    kept.setIndividuo(c.cpIndividuo->currentText());
    kept.setProtocolo(c.protocolo());
    kept.setObs(m_form->cpObs->toPlainText());
    kept.setExportarAutoExcel(cpExportarAutoExcel->isChecked());
    kept.setPlanilhaModelo(cpPlanilhaModelo->currentIndex());
}

void TfrmNovaAvaliacao::setParametersOpener(ParametersOpener opener)
{
    m_openParameters = std::move(opener);
    // An empty opener disables the button again.
    btParametros->setEnabled(bool(m_openParameters));
}

void TfrmNovaAvaliacao::readRestHeartRate()
{
    // A new reader is made for each click. On cancel, or when no numeric rate was shown, the spin
    // box keeps its value.
    TfrmFCRepouso reader(m_link, this);
    reader.StartReading();
    if (reader.exec() != QDialog::Accepted)
        return;
    if (const std::optional<int> rate = reader.restHeartRate())
        m_form->cpFCRepouso->setValue(*rate);
}

void TfrmNovaAvaliacao::openParameters()
{
    // After the parameters change, the fitness levels are reloaded and the heart-rate button
    // follows the stored "AquisicaoFC", which may now differ from what Prepare received.
    m_openParameters(this);
    choices().ResetNiveis();
    btFCRepouso->setEnabled(StationSettings::current().aquisicaoFC());
}

void TfrmNovaAvaliacao::Iniciar()
{
    // When the header check yields no protocol, the dialog stays open.
    const std::optional<TProtocolo> protocolo = m_form->check();
    if (!protocolo)
        return;
    // The protocol check runs only when one was set; a non-empty refusal is shown and the dialog
    // stays open.
    if (m_checkProtocol)
        if (const QString refusal = m_checkProtocol(*protocolo); !refusal.isEmpty()) {
            ui::ShowError(refusal, this);
            return;
        }

    const int position = cpPlanilhaModelo->currentIndex();
    // The template path is the folder plus the shown item text. For position 0 that text is the
    // blank-workbook item, and CheckTemplate gets the position and the export flag to decide.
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

    // Stored before the entries are recorded and the dialog accepted, so protocolo() is valid once
    // exec returns Accepted.
    m_protocolo = *protocolo;
    keepEntries();
    accept();
}

NewEvaluation TfrmNovaAvaliacao::evaluation() const
{
    // Read from the widgets at call time, so this is meaningful after exec returns Accepted.
    return {m_form->entries(), cpExportarAutoExcel->isChecked(), cpPlanilhaModelo->currentText()};
}
