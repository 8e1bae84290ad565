/*
 * Edits one protocol and its stages in a dialog that works on an in-memory TProtocolo,
 * m_protocolo, shown one stage at a time. showStage copies stage m_atual into the widgets under
 * m_loading. detectChange compares the widgets with that stage to set m_unchanged, and Aplicar
 * writes them back after the field checks. updateControls derives every enabled and visible state
 * from the stage count, the stage type, the ergometer, m_unchanged and m_saveAllowed. Changing the
 * count, the regular or irregular type or the ergometer rewrites m_protocolo through helper
 * functions. Salvar checks the name, the total duration and the load conversions, then stores the
 * whole protocol under a progress display.
 */
#include "registries/frmnovoprotocolo.h"

#include "core/format.h"
#include "registries/registryrules.h"
#include "store/datamodule.h"
#include "store/progress.h"
#include "ui/centeronmain.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windowparts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString NomeDuplicadoText = QStringLiteral(
    "Já existe um Protocolo com este nome!\rO nome do Protocolo deve ser único. Tente outro nome.");

// A right-aligned number field for the load and incline values; they stay text until their exit
// checks and Aplicar read them.
QLineEdit* NumberEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(80);
    edit->setAlignment(Qt::AlignRight);
    ui::MakeNumberField(edit);
    return edit;
}

// Builds a ui::NumberSpinBox but returns it as a QSpinBox; step sets the arrow increment, for
// example DuracaoPasso for the duration.
QSpinBox* Spinner(const char* name, int minimum, int maximum, int step = 1)
{
    auto* spin = new ui::NumberSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setFixedWidth(80);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

// Selects the spinner's whole text when it takes the focus.
class SelectAllOnEntry : public QObject
{
public:
    using QObject::QObject;

protected:
    // The selection is posted through a zero-delay timer because the spin box places its own
    // cursor while it handles the focus event, which would undo an immediate selectAll. Returning
    // false lets the spin box still handle the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* spin = static_cast<QSpinBox*>(watched);
            QTimer::singleShot(0, spin, &QSpinBox::selectAll);
        }
        return false;
    }
};

} // namespace

TfrmNovoProtocolo::TfrmNovoProtocolo(TfrmDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmNovoProtocolo"));
    ui::ApplyWindowLook(this);
    buildWindow();
    ui::InstallEnterMovesOn(this);

    m_exits = new FieldExits(this);
    // Each watched field is checked when left; the number fields pass their own exit rule to
    // CheckNumberField.
    m_exits->watch(cpDuracao, [this] { return checkDuracao(); });
    m_exits->watch(cpCarga, [this] { return CheckNumberField(cpCarga, CargaExit, this); });
    m_exits->watch(cpCargaIncr, [this] { return CheckNumberField(cpCargaIncr, CargaIncrExit, this); });
    m_exits->watch(cpInclinacao, [this] { return CheckNumberField(cpInclinacao, InclinacaoExit, this); });
    m_exits->watch(cpInclinacaoIncr,
                   [this] { return CheckNumberField(cpInclinacaoIncr, InclinacaoIncrExit, this); });
    // Leaving the count spinner with a new count still pending confirms it as the button would;
    // the exit itself always passes.
    m_exits->watch(cpNumEstagios, [this] {
        if (btConfirmarNumEstagios->isEnabled())
            ConfirmarNumEstagios();
        return true;
    });
    // The filter is parented to the spinner, so it is deleted along with it.
    cpNumEstagios->installEventFilter(new SelectAllOnEntry(cpNumEstagios));

    // textChanged rather than textEdited, so the blank-name rule for saving also follows the
    // setText calls in OpenNew and OpenChange.
    connect(cpNome, &QLineEdit::textChanged, this, &TfrmNovoProtocolo::updateControls);
    connect(cpTipoErgometro, &QComboBox::currentIndexChanged, this, [this] {
        // showStage sets this index from m_protocolo under m_loading; only a change by the user
        // reaches the handler.
        if (m_loading)
            return;
        ergometerChange();
        // The shown stage now belongs to another ergometer: it must be applied before saving.
        detectChange();
    });
    // The count is only shown here; it reaches m_protocolo only through ConfirmarNumEstagios.
    connect(cpNumEstagios, &QSpinBox::valueChanged, this, &TfrmNovoProtocolo::updateControls);
    // Every stage field reports to detectChange, which ignores the signals while m_loading is set.
    connect(cpDuracao, &QSpinBox::textChanged, this, &TfrmNovoProtocolo::detectChange);
    connect(cpUnidCarga, &QComboBox::currentIndexChanged, this, &TfrmNovoProtocolo::detectChange);
    for (QLineEdit* edit : {cpCarga, cpCargaIncr, cpInclinacao, cpInclinacaoIncr})
        connect(edit, &QLineEdit::textChanged, this, &TfrmNovoProtocolo::detectChange);
    connect(cpRPM, &QSpinBox::textChanged, this, &TfrmNovoProtocolo::detectChange);

    connect(btConfirmarNumEstagios, &QPushButton::clicked, this, &TfrmNovoProtocolo::ConfirmarNumEstagios);
    connect(cpRegulares, &QRadioButton::clicked, this, &TfrmNovoProtocolo::EscolherRegulares);
    connect(cpIrregulares, &QRadioButton::clicked, this, &TfrmNovoProtocolo::EscolherIrregulares);
    // Moving between stages reloads the neighbouring stage from m_protocolo; updateControls
    // enables these buttons only while the shown stage has no unapplied edits, so no edit is lost.
    connect(btAnterior, &QPushButton::clicked, this, [this] { showStage(m_atual - 1); });
    connect(btProximo, &QPushButton::clicked, this, [this] { showStage(m_atual + 1); });
    connect(btAplicar, &QPushButton::clicked, this, &TfrmNovoProtocolo::Aplicar);
    connect(btCancel, &QPushButton::clicked, this, &TfrmNovoProtocolo::CancelarEstagio);
    // The Inserir or Alterar button stores the whole protocol.
    connect(btInserir, &QPushButton::clicked, this, &TfrmNovoProtocolo::Salvar);

    // Starts in the new-protocol state, so every field and flag is set before any OpenChange.
    OpenNew();
    adjustSize();
    ui::CenterOnMain(this);
}

void TfrmNovoProtocolo::buildWindow()
{
    cpProtocolo = new QLineEdit;
    cpProtocolo->setObjectName(QStringLiteral("cpProtocolo"));
    // The number comes from NextKey or from the stored protocol and cannot be typed.
    cpProtocolo->setReadOnly(true);
    cpProtocolo->setFocusPolicy(Qt::NoFocus);
    cpProtocolo->setFixedWidth(80);
    cpNome = new QLineEdit;
    cpNome->setObjectName(QStringLiteral("cpNome"));
    cpNome->setMinimumWidth(300);
    ui::MakeUpperCase(cpNome);
    cpTipoErgometro = new QComboBox;
    cpTipoErgometro->setObjectName(QStringLiteral("cpTipoErgometro"));
    // Index 0 is "Ciclo" and 1 is "Esteira"; showStage and ergometerChange map them to 'C' and
    // 'E'.
    cpTipoErgometro->addItems({QStringLiteral("Ciclo"), QStringLiteral("Esteira")});
    cpNumEstagios = Spinner("cpNumEstagios", 1, MaxEditorEstagios);
    btConfirmarNumEstagios =
        MakePictureButton(QStringLiteral("imDialogOkApply"), QStringLiteral("Confirmar Número de Estágios"),
                          "btConfirmarNumEstagios");
    btConfirmarNumEstagios->setIconSize({16, 16});
    cpRegulares = new QRadioButton(QStringLiteral("Estágios Regulares"));
    cpRegulares->setObjectName(QStringLiteral("cpRegulares"));
    cpIrregulares = new QRadioButton(QStringLiteral("Estágios Irregulares"));
    cpIrregulares->setObjectName(QStringLiteral("cpIrregulares"));

    cpEstagioAtual = new QLabel;
    cpEstagioAtual->setObjectName(QStringLiteral("cpEstagioAtual"));
    QFont big = cpEstagioAtual->font();
    big.setBold(true);
    big.setPixelSize(18);
    cpEstagioAtual->setFont(big);
    // The duration moves in steps of DuracaoPasso seconds, from DuracaoPasso up to 7200.
    cpDuracao = Spinner("cpDuracao", DuracaoPasso, 7200, DuracaoPasso);
    cpUnidCarga = new QComboBox;
    cpUnidCarga->setObjectName(QStringLiteral("cpUnidCarga"));
    cpUnidCarga->setFixedWidth(80);
    cpCarga = NumberEdit("cpCarga");
    cpCargaIncr = NumberEdit("cpCargaIncr");
    cpRPM = Spinner("cpRPM", 0, 200);
    cpInclinacao = NumberEdit("cpInclinacao");
    cpInclinacaoIncr = NumberEdit("cpInclinacaoIncr");
    // These labels are members because showStage renames the load and incline labels for stage 1,
    // and updateControls hides the RPM and incline rows by ergometer.
    lbCarga = MakeLabel(QStringLiteral("Carga Inicial:"), cpCarga, "lbCarga");
    lbRPM = MakeLabel(QStringLiteral("R.P.M.:"), cpRPM, "lbRPM");
    lbInclinacao = MakeLabel(QStringLiteral("Inclinação Inicial (%):"), cpInclinacao, "lbInclinacao");
    lbInclinacaoIncr =
        MakeLabel(QStringLiteral("Increm. de  Inclinação (%):"), cpInclinacaoIncr, "lbInclinacaoIncr");

    btAnterior =
        MakePictureButton(QStringLiteral("imGoPreviousView"), QStringLiteral("Anterior"), "btAnterior");
    btProximo = MakePictureButton(QStringLiteral("imGoNextView"), QStringLiteral("Próximo"), "btProximo");
    btAplicar = MakePictureButton(QStringLiteral("imDialogOkApply"), QStringLiteral("Aplicar"), "btAplicar");
    btCancel = MakePictureButton(QStringLiteral("imDialogCancel"), QStringLiteral("Cancelar"), "btCancel");
    btInserir = MakeButton(QStringLiteral("&Inserir"), "btInserir");
    // This Cancelar only rejects the dialog; none of the stage logic touches it.
    auto* btCancelar = MakeButton(QStringLiteral("C&ancelar"), "btCancelar");
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // With a fixed size, hiding the rows of the other ergometer shrinks the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Protocolo")));
    auto* topPanel = new ui::PicturePanel(QStringLiteral("imNovoProtocolo"));
    auto* top = new QGridLayout(topPanel);
    top->setContentsMargins(12, 10, 12, 10);
    top->addWidget(MakeLabel(QStringLiteral("Número:"), cpProtocolo), 0, 0, Qt::AlignRight);
    top->addWidget(cpProtocolo, 0, 1);
    top->addWidget(MakeLabel(QStringLiteral("Nome:"), cpNome), 0, 2, Qt::AlignRight);
    top->addWidget(cpNome, 0, 3, 1, 3);
    top->addWidget(MakeLabel(QStringLiteral("Ergômetro:"), cpTipoErgometro), 1, 0, Qt::AlignRight);
    top->addWidget(cpTipoErgometro, 1, 1);
    top->addWidget(MakeLabel(QStringLiteral("Estágios:"), cpNumEstagios), 1, 2, Qt::AlignRight);
    auto* count = new QHBoxLayout;
    count->addWidget(cpNumEstagios);
    count->addWidget(btConfirmarNumEstagios);
    count->addSpacing(16);
    count->addWidget(cpRegulares);
    count->addWidget(cpIrregulares);
    count->addStretch();
    top->addLayout(count, 1, 3, 1, 3);
    layout->addLayout(ui::Framed(topPanel));

    layout->addWidget(new ui::HeadingStrip(QStringLiteral("Estágio")));
    auto* stagePanel = new ui::PicturePanel(QStringLiteral("imEstagiosMoldura"));
    auto* stageLayout = new QVBoxLayout(stagePanel);
    stageLayout->setContentsMargins(12, 10, 12, 10);
    auto* stage = new QGridLayout;
    stage->setHorizontalSpacing(8);
    stage->addWidget(MakeLabel(QStringLiteral("Estágio:"), nullptr), 0, 0, Qt::AlignRight);
    stage->addWidget(cpEstagioAtual, 0, 1);
    stage->addWidget(MakeLabel(QStringLiteral("Duração do Estágio (seg):"), cpDuracao), 1, 0, Qt::AlignRight);
    stage->addWidget(cpDuracao, 1, 1);
    stage->addWidget(MakeLabel(QStringLiteral("Unidade da Carga:"), cpUnidCarga), 1, 2, Qt::AlignRight);
    stage->addWidget(cpUnidCarga, 1, 3);
    stage->addWidget(lbCarga, 2, 0, Qt::AlignRight);
    stage->addWidget(cpCarga, 2, 1);
    stage->addWidget(MakeLabel(QStringLiteral("Incremento de Carga:"), cpCargaIncr), 2, 2, Qt::AlignRight);
    stage->addWidget(cpCargaIncr, 2, 3);
    stage->addWidget(lbRPM, 3, 0, Qt::AlignRight);
    stage->addWidget(cpRPM, 3, 1);
    stage->addWidget(lbInclinacao, 4, 0, Qt::AlignRight);
    stage->addWidget(cpInclinacao, 4, 1);
    stage->addWidget(lbInclinacaoIncr, 4, 2, Qt::AlignRight);
    stage->addWidget(cpInclinacaoIncr, 4, 3);
    stage->setColumnStretch(4, 1);
    stageLayout->addLayout(stage);
    auto* stageButtons = new QHBoxLayout;
    stageButtons->addStretch();
    for (QPushButton* button : {btAnterior, btAplicar, btCancel, btProximo})
        stageButtons->addWidget(button);
    stageButtons->addStretch();
    stageLayout->addLayout(stageButtons);
    layout->addLayout(ui::Framed(stagePanel));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch();
    buttons->addWidget(btInserir);
    buttons->addWidget(btCancelar);
    layout->addLayout(buttons);
}

void TfrmNovoProtocolo::OpenNew()
{
    setWindowTitle(QStringLiteral("Novo Protocolo"));
    btInserir->setText(QStringLiteral("&Inserir"));
    m_protocolo = TProtocolo{};
    // The number shown is what NextKey returns now; nothing is stored until Salvar.
    m_protocolo.Protocolo = static_cast<qint32>(m_dm.NextKey(Table::Protocolos));
    // A new protocol starts as one regular ('R') stage on the cycle ('C'), with UnidKgfm as its
    // unit.
    m_protocolo.TipoErgometro = u'C';
    m_protocolo.TipoEstagio = u'R';
    m_protocolo.NumEstagios = 1;
    m_protocolo.UnidCarga = UnidKgfm;
    m_isNew = true;
    // The duplicate-name check in Salvar always runs for a new protocol, so no opening name is
    // kept.
    m_nomeAbertura.clear();
    // Saving stays blocked until a stage is applied or detectChange finds the shown stage equal to
    // the stored one.
    m_saveAllowed = false;
    cpProtocolo->setText(QString::number(m_protocolo.Protocolo));
    cpNome->clear();
    showStage(1);
    cpNome->setFocus();
}

bool TfrmNovoProtocolo::OpenChange(int protocolo)
{
    TProtocolo stored;
    stored.Protocolo = protocolo;
    // A protocol that cannot be loaded leaves the dialog as it was and reports false, so the
    // caller does not run it.
    if (!m_dm.LoadProtocolo(stored))
        return false;
    setWindowTitle(QStringLiteral("Alterar Protocolo"));
    btInserir->setText(QStringLiteral("&Alterar"));
    m_protocolo = stored;
    m_isNew = false;
    // With the opening name kept, Salvar skips the duplicate check when the name is unchanged.
    m_nomeAbertura = stored.Nome;
    // A stored protocol may be saved again at once, without edits.
    m_saveAllowed = true;
    cpProtocolo->setText(QString::number(stored.Protocolo));
    cpNome->setText(stored.Nome);
    showStage(1);
    cpNome->setFocus();
    return true;
}

void TfrmNovoProtocolo::showStage(int s)
{
    // m_loading keeps the setters below from reaching detectChange and the ergometer handler.
    m_loading = true;
    m_atual = s;
    cpEstagioAtual->setText(QString::number(s));
    cpNumEstagios->setValue(m_protocolo.NumEstagios);
    cpRegulares->setChecked(m_protocolo.TipoEstagio == u'R');
    cpIrregulares->setChecked(m_protocolo.TipoEstagio != u'R');
    cpTipoErgometro->setCurrentIndex(m_protocolo.TipoErgometro == u'E' ? 1 : 0);
    // Rebuilds the unit list for this ergometer and zeroes the fields it does not use, before the
    // stage's own values are written over them.
    ergometerChange();

    // Stages are looked up by their number, starting at 1.
    const TEstagio& e = m_protocolo.Estagios[s];
    cpDuracao->setValue(e.Duracao);
    // The load is shown converted to the protocol's unit by CargaNaUnidade.
    cpCarga->setText(ValorText(CargaNaUnidade(e, m_protocolo.UnidCarga)));
    cpCargaIncr->setText(ValorText(e.CargaIncr));
    cpRPM->setValue(e.RPM);
    cpInclinacao->setText(ValorText(e.Inclinacao));
    cpInclinacaoIncr->setText(ValorText(e.InclinacaoIncr));
    lbCarga->setText(s == 1 ? QStringLiteral("Carga Inicial:") : QStringLiteral("Carga:"));
    lbInclinacao->setText(s == 1 ? QStringLiteral("Inclinação Inicial (%):")
                                 : QStringLiteral("Inclinação (%):"));
    // A stage just shown equals its stored values, which enables moving between stages and
    // disables Aplicar.
    m_unchanged = true;
    m_loading = false;
    updateControls();
}

void TfrmNovoProtocolo::ergometerChange()
{
    // The caller's m_loading is restored at the end, so a call from inside showStage is still
    // loading when it returns.
    const bool loading = m_loading;
    m_loading = true;
    // The current unit is kept if the new ergometer offers it; otherwise findText gives -1 and
    // std::max turns it into 0, the first unit.
    const QString unidade = m_protocolo.UnidCarga;
    const bool esteira = cpTipoErgometro->currentIndex() == 1;
    m_protocolo.TipoErgometro = esteira ? u'E' : u'C';
    cpUnidCarga->clear();
    cpUnidCarga->addItems(UnidadesDe(m_protocolo.TipoErgometro));
    // The fields the chosen ergometer does not use are zeroed: RPM for the treadmill, incline for
    // the cycle.
    if (esteira) {
        cpRPM->setValue(0);
    } else {
        cpInclinacao->setText(ValorText(0));
        cpInclinacaoIncr->setText(ValorText(0));
    }
    cpUnidCarga->setCurrentIndex(std::max(cpUnidCarga->findText(unidade), 0));
    m_protocolo.UnidCarga = cpUnidCarga->currentText();
    m_loading = loading;
    updateControls();
}

EstagioShown TfrmNovoProtocolo::shownStage() const
{
    EstagioShown shown;
    // An unreadable duration or RPM becomes -1 for the comparison and for storing.
    shown.Duracao = ParseInteger(cpDuracao->text()).value_or(-1);
    shown.UnidCarga = cpUnidCarga->currentText();
    shown.Carga = ShownNumber(cpCarga->text());
    shown.CargaIncr = ShownNumber(cpCargaIncr->text());
    shown.RPM = ParseInteger(cpRPM->text()).value_or(-1);
    shown.Inclinacao = ShownNumber(cpInclinacao->text());
    shown.InclinacaoIncr = ShownNumber(cpInclinacaoIncr->text());
    return shown;
}

void TfrmNovoProtocolo::detectChange()
{
    if (m_loading)
        return;
    // Compares the widgets with stage m_atual; bringing the values back to the stored ones counts
    // as unchanged again.
    m_unchanged = SameAsStored(shownStage(), m_protocolo, m_atual);
    // Reaching an unchanged state, even by undoing edits, allows saving.
    if (m_unchanged)
        m_saveAllowed = true;
    updateControls();
}

void TfrmNovoProtocolo::updateControls()
{
    const int n = m_protocolo.NumEstagios;
    const int s = m_atual;
    // While the spinner shows another number of stages, only confirming it makes sense.
    const bool countPending = cpNumEstagios->value() != n;
    const bool open = !countPending;
    // With regular stages only stage 1 can be edited and the others follow from it; with 4 regular
    // stages and stage 3 shown, the duration, load and RPM or incline are all disabled.
    const bool editable = m_protocolo.TipoEstagio != u'R' || s == 1;
    const bool ciclo = m_protocolo.TipoErgometro != u'E';

    cpDuracao->setEnabled(open && editable);
    // The unit is chosen on stage 1 only, for the whole protocol.
    cpUnidCarga->setEnabled(open && s == 1);
    cpCarga->setEnabled(open && editable);
    // The last stage has no increment to a following stage: with n = 3, stage 3 disables it.
    cpCargaIncr->setEnabled(open && editable && s < n);
    lbRPM->setVisible(ciclo);
    cpRPM->setVisible(ciclo);
    cpRPM->setEnabled(open && ciclo && editable);
    for (QWidget* w : {static_cast<QWidget*>(lbInclinacao), static_cast<QWidget*>(cpInclinacao),
                       static_cast<QWidget*>(lbInclinacaoIncr), static_cast<QWidget*>(cpInclinacaoIncr)})
        w->setVisible(!ciclo);
    cpInclinacao->setEnabled(open && !ciclo && editable);
    cpInclinacaoIncr->setEnabled(cpInclinacao->isEnabled() && s < n);

    // The count can change only while the shown stage has no unapplied edits.
    cpNumEstagios->setEnabled(m_unchanged);
    btConfirmarNumEstagios->setEnabled(countPending);
    cpRegulares->setEnabled(open && m_unchanged && n >= 2);
    cpIrregulares->setEnabled(open && m_unchanged && n >= 2);
    // Applying and cancelling need unapplied edits; moving and saving need none pending.
    btAplicar->setEnabled(open && !m_unchanged);
    btCancel->setEnabled(open && !m_unchanged);
    btAnterior->setEnabled(open && m_unchanged && s > 1);
    btProximo->setEnabled(open && m_unchanged && s < n);
    // Saving also needs m_saveAllowed and a name that is not blank after trimming.
    btInserir->setEnabled(open && m_unchanged && m_saveAllowed && !Trim(cpNome->text()).isEmpty());
}

bool TfrmNovoProtocolo::checkDuracao()
{
    const FieldExit exit = DuracaoExit(cpDuracao->text());
    if (!exit.ok()) {
        ui::ShowError(exit.error, this);
        cpDuracao->setFocus();
        return false;
    }
    // When DuracaoExit returns a different text, that text becomes the spinner's value.
    if (exit.text != cpDuracao->text())
        cpDuracao->setValue(exit.text.toInt());
    // The protocol's total, counting this stage with its shown duration, must not exceed
    // MaxDuracaoTotal.
    if (DuracaoTotal(m_protocolo, m_atual, cpDuracao->value()) > MaxDuracaoTotal) {
        ui::ShowError(DuracaoTotalText, this);
        cpDuracao->setFocus();
        return false;
    }
    return true;
}

bool TfrmNovoProtocolo::stageFieldsPass()
{
    // Every field that can be typed in is checked as if it had just been left, so no value that
    // its own check refuses is ever stored.
    m_exits->discard();
    // Disabled fields are skipped, and the && chain stops at the first failure, so one error shows
    // at a time.
    return m_exits->run([this] {
        return (!cpDuracao->isEnabled() || checkDuracao()) &&
               (!cpCarga->isEnabled() || CheckNumberField(cpCarga, CargaExit, this)) &&
               (!cpCargaIncr->isEnabled() || CheckNumberField(cpCargaIncr, CargaIncrExit, this)) &&
               (!cpInclinacao->isEnabled() || CheckNumberField(cpInclinacao, InclinacaoExit, this)) &&
               (!cpInclinacaoIncr->isEnabled() ||
                CheckNumberField(cpInclinacaoIncr, InclinacaoIncrExit, this));
    });
}

void TfrmNovoProtocolo::Aplicar()
{
    if (!stageFieldsPass())
        return;
    // EstagioAceitavel gets the raw texts together with which fields are enabled, so it judges
    // only the values the user can set.
    EstagioForm form;
    form.Carga = cpCarga->text();
    form.CargaIncr = cpCargaIncr->text();
    form.Inclinacao = cpInclinacao->text();
    form.InclinacaoIncr = cpInclinacaoIncr->text();
    form.RPM = cpRPM->value();
    form.CargaIncrEnabled = cpCargaIncr->isEnabled();
    form.InclinacaoEnabled = cpInclinacao->isEnabled();
    form.InclinacaoIncrEnabled = cpInclinacaoIncr->isEnabled();
    form.RPMEnabled = cpRPM->isEnabled();
    if (!EstagioAceitavel(form, m_protocolo.NumEstagios)) {
        // Focus is set before the message box, so it comes back to the load field when the box
        // closes.
        cpCarga->setFocus();
        ui::ShowTitledError(EstagioIncorretoText, this);
        return;
    }
    // Stage m_atual now matches the widgets, so moving between stages and saving open up again.
    StoreEstagio(m_protocolo, m_atual, shownStage());
    m_unchanged = true;
    m_saveAllowed = true;
    updateControls();
}

void TfrmNovoProtocolo::CancelarEstagio()
{
    // Yes reloads the stage from m_protocolo and drops the edits; no keeps them.
    if (ui::AskYesNo(QStringLiteral("Cancelar Alterações no Estágio?"), ui::MessageIcon::Question, this))
        showStage(m_atual);
}

void TfrmNovoProtocolo::ConfirmarNumEstagios()
{
    const int before = m_protocolo.NumEstagios;
    // std::max guards against a value below 1, the spinner's own minimum.
    const int after = std::max(cpNumEstagios->value(), 1);
    bool deriveAdded = false;
    // Only irregular protocols are asked whether added stages copy the last one; with yes, going
    // from 3 to 5 stages builds stages 4 and 5 from stage 3. Regular ones pass false.
    if (after > before && m_protocolo.TipoEstagio != u'R')
        deriveAdded = ui::AskYesNo(QStringLiteral("Acrescentar Estágio(s) com base no último Estágio?"),
                                   ui::MessageIcon::Question, this);
    SetNumEstagios(m_protocolo, after, deriveAdded);
    // Always returns to stage 1; showStage also sets the spinner to the protocol's count.
    showStage(1);
    if (after > 1)
        cpRegulares->setFocus();
    // Checks the shown duration against the total for the new count of stages.
    m_exits->run([this] { return checkDuracao(); });
    updateControls();
}

void TfrmNovoProtocolo::EscolherRegulares()
{
    // With a single stage, or with a no, the type is kept; showStage then sets the radio buttons
    // back from m_protocolo, undoing the click.
    if (m_protocolo.NumEstagios > 1 &&
        ui::AskYesNo(QStringLiteral("Tornar os Estágios Regulares com base no Estágio 1?"),
                     ui::MessageIcon::Question, this)) {
        // All stages are rebuilt from stage 1 before the type becomes regular.
        DeriveEstagios(m_protocolo, 1);
        m_protocolo.TipoEstagio = u'R';
    }
    showStage(1);
}

void TfrmNovoProtocolo::EscolherIrregulares()
{
    // Switching to irregular changes no stage, so nothing is asked.
    m_protocolo.TipoEstagio = u'I';
    showStage(1);
}

void TfrmNovoProtocolo::Salvar()
{
    const QString nome = cpNome->text();
    if (Trim(nome).isEmpty()) {
        cpNome->setFocus();
        ui::ShowTitledError(NomeObrigatorioText, this);
        return;
    }
    // The protocol list is refreshed so that the check sees the stored names; a name kept from
    // opening skips the check.
    if (m_isNew || nome != m_nomeAbertura) {
        m_dm.refresh(Table::Protocolos);
        if (NomeProtocoloExiste(*m_dm.qProtocolos(), nome)) {
            ui::ShowError(NomeDuplicadoText, this);
            cpNome->setFocus();
            return;
        }
    }
    // Saving needs no pending edit, so the shown duration here equals the stored one for stage
    // m_atual.
    if (DuracaoTotal(m_protocolo, m_atual, cpDuracao->value()) > MaxDuracaoTotal) {
        showStage(1);
        ui::ShowTitledError(DuracaoTotalText, this);
        return;
    }
    // EstagioSemConversao gives a stage number to fix, or 0 when there is none; that stage is
    // shown with focus on its load.
    if (const int s = EstagioSemConversao(m_protocolo)) {
        showStage(s);
        cpCarga->setFocus();
        ui::ShowTitledError(EstagioIncorretoText, this);
        return;
    }

    m_protocolo.Nome = nome;
    CompleteForSaving(m_protocolo);
    // One progress step per stage plus 20: 25 steps for 5 stages.
    const Outcome saved =
        WithProgress(m_dm.progress(), QStringLiteral("Salvando..."), m_protocolo.NumEstagios + 20,
                     [this] { return m_dm.SaveProtocolo(m_protocolo, m_isNew); });
    // On failure the dialog stays open with m_protocolo intact, so saving can be tried again.
    if (!saved) {
        ui::ShowError(saved.error, this);
        return;
    }
    accept();
}
