/*
 * Builds the parameters dialog from one read of the current station settings and writes them back
 * only when confirmed. The constructor fills four panels, one each for the sampling period, the
 * countdown, heart-rate acquisition and the calibration index. It then wires the controls to a
 * little state that the dialog keeps itself: m_automatic, which chooseMode sets, and
 * m_thirtySecondMark, which the checkbox keeps. Two buttons open child dialogs. The
 * mean-heart-rate dialog saves its own options, and the calibration dialog can replace the index
 * text. confirmar first checks the index, then writes each value in turn, and closes the dialog
 * only when every write has succeeded.
 */
#include "setup/frmparametros.h"

#include "calibration/calibrationparts.h"
#include "calibration/calibrationrules.h"
#include "calibration/frmcalibracao.h"
#include "setup/frmparametrosfcmed.h"
#include "setup/frmparametrosrules.h"
#include "store/settings.h"
#include "ui/centeronmain.h"
#include "ui/dialogbuttons.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windowparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A caption over its control, as the sections show them.
void AddCaptioned(QVBoxLayout* layout, const QString& caption, QWidget* control)
{
    // The caption is added before the control, so in a vertical layout it sits above it.
    layout->addWidget(MakeLabel(caption, control));
    layout->addWidget(control);
}

} // namespace

TfrmParametros::TfrmParametros(StationLink& station, QWidget* parent) : QDialog(parent), m_station(station)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::ApplyWindowLook(this);
    // The controls start from this snapshot; confirmar takes the settings again from current()
    // before it writes.
    const StationSettings settings = StationSettings::current();

    auto* sampling = new HeadedPanel(QStringLiteral("Tempo de Amostragem"), this);
    m_tempoAmostragem = new QComboBox(sampling->body());
    m_tempoAmostragem->setObjectName(QStringLiteral("cpTempoAmostragem"));
    m_tempoAmostragem->addItems(SamplingPeriodTexts());
    // SamplingPeriodRow gives -1 for a stored text that is not offered (for example "20"). The
    // combo then has no selection, and currentText() at confirm is empty.
    m_tempoAmostragem->setCurrentIndex(SamplingPeriodRow(settings.tempoAmostragemText()));
    AddCaptioned(sampling->bodyLayout(), QStringLiteral("Tempo das Amostras em segundos"), m_tempoAmostragem);
    sampling->bodyLayout()->addStretch();

    auto* countdown = new HeadedPanel(QStringLiteral("Tempo Regressivo"), this);
    m_tempoRegressivo = new QSpinBox(countdown->body());
    m_tempoRegressivo->setObjectName(QStringLiteral("cpTempoRegressivo"));
    // QSpinBox clamps the value to 0..MaxCountdownSeconds (300), so a stored 400 is shown as 300.
    m_tempoRegressivo->setRange(0, MaxCountdownSeconds);
    m_tempoRegressivo->setValue(settings.tempoRegressivo());
    AddCaptioned(countdown->bodyLayout(), QStringLiteral("Tempo Regressivo para Início do Teste em segundos"),
                 m_tempoRegressivo);
    countdown->bodyLayout()->addStretch();

    auto* acquisition = new HeadedPanel(QStringLiteral("Aquisição de FC"), this);
    m_automatica = new QRadioButton(QStringLiteral("Automática"), acquisition->body());
    m_automatica->setObjectName(QStringLiteral("cpAutomatica"));
    m_manual = new QRadioButton(QStringLiteral("Manual"), acquisition->body());
    m_manual->setObjectName(QStringLiteral("cpManual"));
    m_exibirFC30s =
        new QCheckBox(QStringLiteral("Exibir marcação fixa da FC a cada 30 seg."), acquisition->body());
    m_exibirFC30s->setObjectName(QStringLiteral("cpExibirFC30s"));
    QPushButton* fcModa = MakeButton(QStringLiteral("&H FCModa"), "btFCModa");
    auto* modes = new QGridLayout;
    modes->addWidget(m_automatica, 0, 0);
    modes->addWidget(m_manual, 0, 1);
    modes->addWidget(fcModa, 0, 2, Qt::AlignRight);
    // The mark belongs to automatic acquisition: it sits under it, indented.
    auto* mark = new QHBoxLayout;
    mark->addSpacing(20);
    mark->addWidget(m_exibirFC30s);
    modes->addLayout(mark, 1, 0, 1, 3);
    // Column 1 takes the spare width, so the radio buttons stay left and the FCModa button is
    // pushed to the right edge.
    modes->setColumnStretch(1, 1);
    acquisition->bodyLayout()->addLayout(modes);

    auto* calibration = new HeadedPanel(QStringLiteral("Calibração"), this);
    m_ic = new QLineEdit(settings.icText(), calibration->body());
    m_ic->setObjectName(QStringLiteral("cpIC"));
    ui::MakeNumberField(m_ic);
    QPushButton* calibrate = MakePictureButton(QStringLiteral("imSystemRun"), {}, "btCalPulsoMM");
    auto* index = new QHBoxLayout;
    index->addWidget(MakeLabel(QStringLiteral("Índice de Calibração (Litro x Pulso)"), m_ic));
    index->addWidget(m_ic, 1);
    index->addWidget(calibrate);
    calibration->bodyLayout()->addLayout(index);

    const ui::ConfirmCancel buttons = ui::MakeConfirmCancel(this);

    auto* layout = new QGridLayout(this);
    // SetFixedSize fixes the dialog at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(sampling, 0, 0);
    layout->addWidget(countdown, 0, 1);
    layout->addWidget(acquisition, 1, 0, 1, 2);
    layout->addWidget(calibration, 2, 0, 1, 2);
    layout->addLayout(buttons.row, 3, 0, 1, 2);
    ui::InstallEnterMovesOn(this);

    // The state is set before the signal connections below, so these initial setChecked calls
    // reach no handlers.
    m_thirtySecondMark = settings.exibirFC30s();
    m_exibirFC30s->setChecked(m_thirtySecondMark);
    (settings.aquisicaoFC() ? m_automatica : m_manual)->setChecked(true);
    // setChecked does not emit clicked, so the mode is applied here directly. This also enables or
    // disables the 30-second mark to match the stored mode.
    chooseMode(settings.aquisicaoFC());

    // clicked fires only on user action, and each button passes its own mode.
    connect(m_automatica, &QRadioButton::clicked, this, [this] { chooseMode(true); });
    connect(m_manual, &QRadioButton::clicked, this, [this] { chooseMode(false); });
    // The choice is kept even while the box is disabled in manual mode, so switching back to
    // automatic restores it. It is also saved as it stands.
    connect(m_exibirFC30s, &QCheckBox::toggled, this, [this](bool on) { m_thirtySecondMark = on; });
    m_ic->installEventFilter(this);
    connect(fcModa, &QPushButton::clicked, this, &TfrmParametros::openMeanHeartRate);
    connect(calibrate, &QPushButton::clicked, this, &TfrmParametros::openCalibration);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmParametros::confirmar);
}

void TfrmParametros::chooseMode(bool automatic)
{
    m_automatic = automatic;
    // ThirtySecondMarkEnabled returns the mode itself, so the mark can be changed in automatic
    // acquisition only.
    m_exibirFC30s->setEnabled(ThirtySecondMarkEnabled(automatic));
}

bool TfrmParametros::eventFilter(QObject* watched, QEvent* event)
{
    // The index is shown with six decimals once the field is left.
    if (watched == m_ic && event->type() == QEvent::FocusOut)
        m_ic->setText(RewrittenIndexText(m_ic->text()));
    // The base filter still receives the focus-out, so the field handles it normally after the
    // rewrite.
    return QDialog::eventFilter(watched, event);
}

void TfrmParametros::openMeanHeartRate()
{
    // The child dialog saves its own options on its own confirm; nothing is read back from it
    // here.
    TfrmParametrosFCMed dialog(this);
    ui::CenterOnMain(&dialog);
    dialog.exec();
}

void TfrmParametros::openCalibration()
{
    TfrmCalibracao dialog(m_station, this);
    ui::CenterOnMain(&dialog);
    // The index changes only when the calibration is accepted, and it is saved only if this dialog
    // is confirmed afterwards.
    if (dialog.exec() == QDialog::Accepted)
        m_ic->setText(dialog.indexText());
}

void TfrmParametros::confirmar()
{
    // The index is checked before any write, so a refused index leaves the file untouched and
    // focus returns to the field to correct it.
    if (!IndexAcceptable(m_ic->text())) {
        ui::ShowError(IndexRefusedText, this);
        m_ic->setFocus();
        return;
    }
    StationSettings settings = StationSettings::current();
    // The && chain stops at the first failing write. Writes before it (in the order sampling,
    // countdown, acquisition, mark, index) have already happened.
    const bool written = settings.setTempoAmostragem(m_tempoAmostragem->currentText()) &&
                         settings.setTempoRegressivo(m_tempoRegressivo->value()) &&
                         settings.setAquisicaoFC(m_automatic) &&
                         settings.setExibirFC30s(m_thirtySecondMark) && settings.setIC(m_ic->text());
    if (!written) {
        // Nothing is taken as saved that was not.
        ui::ShowNotWritten(settings.path(), this);
        // The dialog stays open after a failed write, so the user can retry or cancel.
        return;
    }
    accept();
}
