/*
 * Implements the calibration dialog. A volume editor and a pulse editor each pair a number display
 * with an overlaid edit box and arrows, and each confirmed value recomputes the Litro x Pulso
 * index through CalibrationIndexText. Ler Pulsos hands the Interface to this dialog's PulseReader,
 * whose readings add up in m_pulses. For a flow, a 10 ms timer counts down the seconds and the
 * first pass past FlowSeconds ends the reading. Confirming the pulses also ends a reading. The
 * dialog's confirm button accepts only a positive index.
 */
#include "calibration/frmcalibracao.h"

#include "calibration/calibrationparts.h"
#include "link/stationlink.h"
#include "ui/dialogbuttons.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int NumberPixels = 32;
// Each arrow takes half this height; the edit box sits EditTop inside it at top and bottom, 44 - 2
// * 2 = 40 pixels tall.
constexpr int ValueHeight = 44;
constexpr int EditTop = 2;
// The label only changes on whole seconds; a short interval keeps that change close to the clock.
constexpr int TickMs = 10;

const QString VolumeRefused =
    QStringLiteral("O valor de Litros informado não é válido! Informe de 0 a 9999,9.");
const QString PulsesRefused = QStringLiteral("O número de Pulsos informado não é válido!");

QString RemainingText(int seconds)
{
    return QStringLiteral("Tempo Restante: %1s").arg(seconds);
}

// A 36 by 28 icon button with a tooltip; auto-default is off so it does not become the dialog's
// default button.
QPushButton* PictureButton(const QString& picture, const QString& hint, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(ui::Picture(picture));
    button->setIconSize({16, 16});
    button->setFixedSize(36, 28);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// A number display with its edit box laid over it (hidden until a click or an arrow opens
// editing) and a pair of arrows beside it. The box is placed where placement says whenever
// editing opens or its text changes.
class ValueEditor : public QWidget
{
    Q_OBJECT
public:
    // The name suffixes the object names of the display, edit and arrow box; valueWidth fixes the
    // area both share, and placement is asked afresh each time the edit is placed.
    ValueEditor(const QString& name, const QString& text, int valueWidth,
                std::function<EditPlacement()> placement, QWidget* parent)
        : QWidget(parent), m_placement(std::move(placement)), m_area(new QWidget(this)),
          m_display(new NumberDisplay(text, NumberPixels, CalibrationNumberColour, m_area)),
          m_edit(new QLineEdit(m_area))
    {
        m_area->setFixedSize(valueWidth, ValueHeight);
        m_display->setObjectName(QStringLiteral("inst") + name);
        m_display->setGeometry(0, 0, valueWidth, ValueHeight);
        m_edit->setObjectName(QStringLiteral("cp") + name);
        m_edit->setFont(NumberFont(NumberPixels));
        m_edit->setAlignment(Qt::AlignCenter);
        m_edit->hide();
        ui::MakeNumberField(m_edit);

        auto* arrows = new QWidget(this);
        arrows->setObjectName(QStringLiteral("sp") + name);
        auto* up = new QToolButton(arrows);
        up->setObjectName(QStringLiteral("up"));
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(arrows);
        down->setObjectName(QStringLiteral("down"));
        down->setArrowType(Qt::DownArrow);
        auto* arrowLayout = new QVBoxLayout(arrows);
        arrowLayout->setContentsMargins(0, 0, 0, 0);
        arrowLayout->setSpacing(0);
        for (QToolButton* button : {up, down}) {
            // The arrows take no focus, so a click leaves the focus in the edit box the step
            // opened; auto-repeat sends clicked repeatedly while held.
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRepeat(true);
            button->setFixedSize(18, ValueHeight / 2);
            arrowLayout->addWidget(button);
        }

        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(m_area);
        layout->addWidget(arrows);

        connect(m_display, &NumberDisplay::clicked, this, &ValueEditor::openEditing);
        connect(up, &QToolButton::clicked, this, &ValueEditor::up);
        connect(down, &QToolButton::clicked, this, &ValueEditor::down);
        connect(m_edit, &QLineEdit::returnPressed, this, &ValueEditor::enterPressed);
        // The box is re-placed on every change, including the owner's setText, because the owner's
        // placement follows its current value, which a step changes just before setting the text.
        connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            place();
            emit textChanged(text);
        });
    }

    NumberDisplay* display() const { return m_display; }
    QLineEdit* edit() const { return m_edit; }
    bool editing() const { return m_edit->isVisible(); }

    // The edit box takes the display's text, shows itself and takes the focus.
    void openEditing()
    {
        place();
        m_edit->setText(m_display->text());
        m_edit->show();
        m_edit->setFocus();
        // Selecting all lets typing replace the shown value outright.
        m_edit->selectAll();
    }

    // Shows the value in the display and closes editing.
    void showValue(const QString& text)
    {
        m_display->setText(text);
        m_edit->hide();
    }

signals:
    void up();
    void down();
    void enterPressed();
    void textChanged(const QString& text);

private:
    void place()
    {
        const EditPlacement placement = m_placement();
        m_edit->setGeometry(placement.left, EditTop, placement.width, ValueHeight - 2 * EditTop);
    }

    std::function<EditPlacement()> m_placement;
    QWidget* m_area;
    NumberDisplay* m_display;
    QLineEdit* m_edit;
};

TfrmCalibracao::TfrmCalibracao(StationLink& station, QWidget* parent)
    : QDialog(parent), m_station(station), m_clock(station.clock()), m_reader(*station.link())
{
    setObjectName(QStringLiteral("frmCalibracao"));
    setWindowTitle(QStringLiteral("Calibração Litro x Pulso"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::ApplyWindowLook(this);

    auto* typePanel = new HeadedPanel(QStringLiteral("Tipo de Calibração"), this);
    m_seringa = new QRadioButton(QStringLiteral("Seringa"), typePanel->body());
    m_seringa->setObjectName(QStringLiteral("rbMangueira"));
    m_seringa->setChecked(true);
    m_fluxo = new QRadioButton(QStringLiteral("Fluxo Contínuo"), typePanel->body());
    m_fluxo->setObjectName(QStringLiteral("RadioButton2"));
    auto* types = new QHBoxLayout;
    types->addStretch();
    types->addWidget(m_seringa);
    types->addSpacing(24);
    types->addWidget(m_fluxo);
    types->addStretch();
    typePanel->bodyLayout()->addLayout(types);

    m_litrosPanel = new HeadedPanel(QStringLiteral("Litros"), this);
    // The placement reads m_volume, not the edit's text; a 4-character text such as that of 0
    // takes the first placement.
    m_litro = new ValueEditor(
        QStringLiteral("Litro"), VolumeText(0), 205,
        [this] { return VolumeEditPlacement(int(VolumeText(m_volume).size())); }, m_litrosPanel->body());
    m_litroOK = PictureButton(QStringLiteral("imDialogOkApply"), QStringLiteral("Confirmar"), "btLitroOK",
                              m_litrosPanel->body());
    // OK stays off until the edit box holds text, through the textChanged connection below.
    m_litroOK->setEnabled(false);
    auto* litroButtons = new QHBoxLayout;
    litroButtons->addStretch();
    litroButtons->addWidget(m_litroOK);
    m_litrosPanel->bodyLayout()->addWidget(m_litro);
    m_litrosPanel->bodyLayout()->addLayout(litroButtons);

    auto* pulsosPanel = new HeadedPanel(QStringLiteral("Pulsos"), this);
    m_pulso = new ValueEditor(
        QStringLiteral("Pulso"), PulsesText(0), 230,
        [this] { return PulsesEditPlacement(int(PulsesText(m_pulses).size())); }, pulsosPanel->body());
    m_lerPulsos = PictureButton(QStringLiteral("imSystemRun"), QStringLiteral("Ler Pulsos..."), "btLerPulsos",
                                pulsosPanel->body());
    m_pulsoOK = PictureButton(QStringLiteral("imDialogOkApply"), QStringLiteral("Confirmar"), "btPulsoOK",
                              pulsosPanel->body());
    m_pulsoOK->setEnabled(false);
    m_fluxoTempo = new QLabel(QStringLiteral("Tempo Restante: "), pulsosPanel->body());
    m_fluxoTempo->setObjectName(QStringLiteral("lbFluxoTempo"));
    m_fluxoTempo->hide();
    auto* pulsoButtons = new QHBoxLayout;
    pulsoButtons->addWidget(m_fluxoTempo);
    pulsoButtons->addStretch();
    pulsoButtons->addWidget(m_lerPulsos);
    pulsoButtons->addWidget(m_pulsoOK);
    pulsosPanel->bodyLayout()->addWidget(m_pulso);
    pulsosPanel->bodyLayout()->addLayout(pulsoButtons);

    auto* indexPanel = new HeadedPanel(QStringLiteral("Litro x Pulso"), this);
    m_ic = new NumberDisplay(IndexText(0), NumberPixels, CalibrationNumberColour, indexPanel->body());
    m_ic->setObjectName(QStringLiteral("cpIC"));
    indexPanel->bodyLayout()->addWidget(m_ic);

    const ui::ConfirmCancel buttons = ui::MakeConfirmCancel(this);

    auto* layout = new QGridLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint and stops the user resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(typePanel, 0, 0, 1, 2);
    layout->addWidget(m_litrosPanel, 1, 0);
    layout->addWidget(pulsosPanel, 1, 1);
    layout->addWidget(indexPanel, 2, 0, 1, 2);
    layout->addLayout(buttons.row, 3, 0, 1, 2);

    m_tick.setObjectName(QStringLiteral("tmMiniSensor"));
    m_tick.setInterval(TickMs);

    connect(m_seringa, &QRadioButton::clicked, this, [this] { chooseType(CalibrationType::Seringa); });
    connect(m_fluxo, &QRadioButton::clicked, this, [this] { chooseType(CalibrationType::FluxoContinuo); });
    connect(m_litro, &ValueEditor::up, this, [this] { volumeStep(true); });
    connect(m_litro, &ValueEditor::down, this, [this] { volumeStep(false); });
    connect(m_litro, &ValueEditor::enterPressed, this, &TfrmCalibracao::confirmVolume);
    // An empty box cannot be confirmed by the button, though Enter still reaches confirmVolume and
    // is refused there.
    connect(m_litro, &ValueEditor::textChanged, this,
            [this](const QString& text) { m_litroOK->setEnabled(!text.isEmpty()); });
    connect(m_litroOK, &QPushButton::clicked, this, &TfrmCalibracao::confirmVolume);
    connect(m_pulso, &ValueEditor::up, this, [this] { pulsesStep(true); });
    connect(m_pulso, &ValueEditor::down, this, [this] { pulsesStep(false); });
    connect(m_pulso, &ValueEditor::enterPressed, this, &TfrmCalibracao::confirmPulses);
    // During a reading, pulse OK stays on even with an empty box, since confirming is what ends
    // the reading.
    connect(m_pulso, &ValueEditor::textChanged, this,
            [this](const QString& text) { m_pulsoOK->setEnabled(!text.isEmpty() || m_reading); });
    connect(m_pulsoOK, &QPushButton::clicked, this, &TfrmCalibracao::confirmPulses);
    connect(m_lerPulsos, &QPushButton::clicked, this, &TfrmCalibracao::lerPulsos);
    connect(&m_tick, &QTimer::timeout, this, &TfrmCalibracao::tick);
    connect(&m_reader, &PulseReader::pulsesRead, this, &TfrmCalibracao::addReading);
    // A pass with no reading can still end a flow, so a silent sensor cannot hold the reading open
    // past its seconds.
    connect(&m_reader, &PulseReader::readingMissed, this, &TfrmCalibracao::flowOver);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmCalibracao::confirmar);
}

QString TfrmCalibracao::indexText() const
{
    return m_ic->text();
}

// Only the heading changes here; the index takes the new type at the next recompute, and a running
// reading keeps its m_readingType.
void TfrmCalibracao::chooseType(CalibrationType type)
{
    m_type = type;
    m_litrosPanel->heading()->setCaption(type == CalibrationType::Seringa ? QStringLiteral("Litros")
                                                                          : QStringLiteral("Litros/min"));
}

void TfrmCalibracao::volumeStep(bool up)
{
    // The step starts from m_volume, the last confirmed or stepped value, not from text typed into
    // the box; at a bound the box still opens.
    m_litro->openEditing();
    const double stepped = up ? VolumeUp(m_volume) : VolumeDown(m_volume);
    if (stepped == m_volume)
        return;
    m_volume = stepped;
    // Setting the text re-places the box and enables OK; the index changes only once the value is
    // confirmed.
    m_litro->edit()->setText(VolumeText(m_volume));
}

void TfrmCalibracao::confirmVolume()
{
    // Example: typing 12,5 gives 12.5 litres; a negative text, one beyond 9999,9 or one that is
    // not a number shows the error and reopens the box, leaving m_volume unchanged.
    const std::optional<double> volume = ParseVolume(m_litro->edit()->text());
    if (!volume) {
        ui::ShowTitledError(VolumeRefused, this);
        m_litro->openEditing();
        return;
    }
    m_volume = *volume;
    m_litro->showValue(VolumeText(m_volume));
    m_litroOK->setEnabled(false);
    recomputeIndex();
}

void TfrmCalibracao::pulsesStep(bool up)
{
    m_pulso->openEditing();
    // Steps start from m_pulses, which during a reading is the running count.
    const int stepped = up ? PulsesUp(m_pulses) : PulsesDown(m_pulses);
    if (stepped == m_pulses)
        return;
    m_pulses = stepped;
    m_pulso->edit()->setText(PulsesText(m_pulses));
}

void TfrmCalibracao::confirmPulses()
{
    // A valid count, typed or left by showCount, ends any running reading through finishReading; a
    // refused one leaves the reading running.
    const std::optional<int> pulses = ParsePulses(m_pulso->edit()->text());
    if (!pulses) {
        ui::ShowTitledError(PulsesRefused, this);
        m_pulso->openEditing();
        return;
    }
    finishReading(*pulses);
}

void TfrmCalibracao::lerPulsos()
{
    if (m_station.GetSensorIcon(SensorInterface) == SensorRed) {
        ui::ShowError(
            QStringLiteral("Equipamento não encontrado ou com problemas.\rVerifique a porta de comunicação!"),
            this);
        return;
    }
    // OK turns on at once as the way to end a syringe reading; Ler Pulsos stays off until
    // finishReading.
    m_pulsoOK->setEnabled(true);
    m_lerPulsos->setEnabled(false);
    // Only this dialog reads the Interface while it counts.
    m_station.EnableSensorPolling(false);
    m_reading = true;
    // The type is fixed for the reading, so switching the radio buttons mid-reading does not
    // change how passes are judged.
    m_readingType = m_type;
    m_pulses = 0;
    showCount();
    if (m_readingType == CalibrationType::FluxoContinuo) {
        // The countdown and flowOver measure elapsed time from this moment.
        m_readingStartMs = m_clock.nowMs();
        m_fluxoTempo->setText(RemainingText(FlowSeconds));
        m_fluxoTempo->show();
        m_tick.start();
    }
    // The reader starts last, after the count and timer are set, and its first pass purges the
    // port.
    m_reader.start(m_station.status().hardwareCode);
}

void TfrmCalibracao::tick()
{
    if (m_readingType == CalibrationType::FluxoContinuo)
        m_fluxoTempo->setText(RemainingText(FlowSecondsLeft(m_clock.nowMs() - m_readingStartMs)));
}

bool TfrmCalibracao::flowOver(qint64 atMs)
{
    // The passes end a flow: a reading does not arrive before its time on the Interface, so the
    // first pass past the flow's seconds has counted everything in them.
    if (m_readingType != CalibrationType::FluxoContinuo || !FlowReadingOver(atMs - m_readingStartMs))
        return false;
    // The flow keeps the pulses counted so far; the pass that crossed the limit adds nothing.
    finishReading(m_pulses);
    return true;
}

void TfrmCalibracao::addReading(int pulses, qint64 atMs)
{
    // Example: with the start at 0, a reading stamped 10 000 ms is added, but one at 10 050 ms
    // ends the flow without its pulses.
    if (flowOver(atMs))
        return;
    m_pulses += pulses;
    showCount();
}

void TfrmCalibracao::showCount()
{
    m_pulso->display()->setText(PulsesText(m_pulses));
    // The edit gets the plain number, so confirming during a reading parses the current count.
    m_pulso->edit()->setText(QString::number(m_pulses));
}

void TfrmCalibracao::stopCounting()
{
    m_tick.stop();
    // The timer always stops, but the reader and polling are touched only when a reading ran, so a
    // close with no reading leaves polling as it was.
    if (!m_reading)
        return;
    m_reader.stop();
    m_reading = false;
    m_station.EnableSensorPolling(true);
}

void TfrmCalibracao::finishReading(int pulses)
{
    m_fluxoTempo->hide();
    stopCounting();
    m_pulses = pulses;
    // showValue hides the edit box, so the count appears in the display in PulsesText's format.
    m_pulso->showValue(PulsesText(m_pulses));
    m_lerPulsos->setEnabled(true);
    m_pulsoOK->setEnabled(false);
    // Example: a 3-litre syringe over 1 500 pulses gives an index of 0.002.
    recomputeIndex();
}

void TfrmCalibracao::recomputeIndex()
{
    // The index uses the type chosen now, not the one the reading started with.
    m_ic->setText(CalibrationIndexText(m_type, m_volume, m_pulses));
}

void TfrmCalibracao::confirmar()
{
    // The check reads the shown text, which is exactly what indexText returns; the zero index from
    // no pulses is refused.
    if (!IndexAcceptable(m_ic->text())) {
        ui::ShowTitledError(QStringLiteral("Índice de Calibração (Litro x Pulso) deve ser maior que 0!"),
                            this);
        return;
    }
    accept();
}

void TfrmCalibracao::done(int result)
{
    // Closed while counting: the reading ends without a result.
    stopCounting();
    QDialog::done(result);
}

#include "frmcalibracao.moc"
