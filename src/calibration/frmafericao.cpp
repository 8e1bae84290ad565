/*
 * Runs the sensor test dialog. Testar starts a fresh tally for the station's hardware code and,
 * where SensorCheckReads allows, a pulse reader whose pulsesRead feeds addReading, which adds to
 * the tally and shows its sum. During a test both buttons are disabled, and only Escape or closing
 * the dialog calls stopTesting. stopTesting stops the reader and re-enables Zerar, which clears
 * the shown count and re-enables Testar.
 */
#include "calibration/frmafericao.h"

#include "calibration/calibrationparts.h"
#include "link/stationlink.h"
#include "ui/look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAfericao::TfrmAfericao(StationLink& station, QWidget* parent)
    : QDialog(parent), m_station(station), m_reader(*station.link())
{
    setObjectName(QStringLiteral("frmAfericao"));
    setWindowTitle(QStringLiteral("Teste do Sensor"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::ApplyWindowLook(this);

    auto* panel = new HeadedPanel(QStringLiteral("Pulsos"), this);
    panel->heading()->setCaptionPixelSize(19);
    m_pulsos = new NumberDisplay(QStringLiteral("0"), 51, SensorCheckNumberColour, panel->body());
    m_pulsos->setObjectName(QStringLiteral("cpPulsos"));
    m_pulsos->setMinimumWidth(220);
    m_obs = new QLabel(panel->body());
    m_obs->setObjectName(QStringLiteral("cpObs"));
    // Room for the two lines of the notice, so the dialog does not grow when it appears.
    m_obs->setMinimumHeight(2 * m_obs->fontMetrics().lineSpacing() + 4);
    panel->bodyLayout()->addWidget(m_pulsos);
    panel->bodyLayout()->addWidget(m_obs);

    m_testar = new QPushButton(QStringLiteral("&Testar"), this);
    m_testar->setObjectName(QStringLiteral("btTestar"));
    m_zerar = new QPushButton(QStringLiteral("&Zerar"), this);
    m_zerar->setObjectName(QStringLiteral("btZerar"));
    for (QPushButton* button : {m_testar, m_zerar})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_testar);
    buttons->addWidget(m_zerar);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    connect(m_testar, &QPushButton::clicked, this, &TfrmAfericao::testar);
    connect(m_zerar, &QPushButton::clicked, this, &TfrmAfericao::zerar);
    connect(&m_reader, &PulseReader::pulsesRead, this, &TfrmAfericao::addReading);
}

void TfrmAfericao::testar()
{
    if (m_station.GetSensorIcon(SensorInterface) == SensorRed)
        return;
    const int hardwareCode = m_station.status().hardwareCode;
    m_testing = true;
    m_testar->setEnabled(false);
    // Only Escape ends the test.
    m_zerar->setEnabled(false);
    // The dialog takes the focus from the now disabled Testar, so key presses, Escape among them,
    // reach keyPressEvent.
    setFocus();
    m_obs->setText(QStringLiteral(" Coletando...\n (Pressione ESC para encerrar)"));
    m_tally = PulseTally(hardwareCode);
    m_pulsos->setText(QString::number(m_tally.sum()));
    // Without SensorCheckReads no reader runs, and the display keeps the fresh tally's sum until
    // Escape.
    if (SensorCheckReads(hardwareCode))
        m_reader.start(hardwareCode);
}

void TfrmAfericao::addReading(int pulses)
{
    m_tally.add(pulses);
    m_pulsos->setText(QString::number(m_tally.sum()));
}

void TfrmAfericao::stopTesting()
{
    m_reader.stop();
    m_testing = false;
    m_zerar->setEnabled(true);
    // Clearing the notice keeps its reserved height, so the dialog keeps its size.
    m_obs->clear();
}

void TfrmAfericao::zerar()
{
    // Only the display is reset; the tally keeps its count until the next Testar replaces it.
    m_pulsos->setText(QStringLiteral("0"));
    m_testar->setEnabled(true);
    m_zerar->setEnabled(false);
}

void TfrmAfericao::keyPressEvent(QKeyEvent* event)
{
    // Escape ends a test and nothing else: pressed once too often, it must not close the dialog
    // and take the count with it.
    if (event->key() == Qt::Key_Escape) {
        if (m_testing)
            stopTesting();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAfericao::done(int result)
{
    // Any close stops a running test first, so passDone posts no further passes.
    if (m_testing)
        stopTesting();
    QDialog::done(result);
}
