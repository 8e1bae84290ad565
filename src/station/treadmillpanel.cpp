/*
 * Builds the treadmill row of the live window, and a key filter that ends in the same stop
 * callback as the button. The panel keeps the last commanded speed and grade and a text of the
 * last measured values. Each link signal updates its own part, and showValues rewrites the single
 * label from all of them, so set and measured values always appear together. Warnings go to their
 * own label and to the log.
 */
#include "station/treadmillpanel.h"

#include "board/treadmilllink.h"
#include "core/loadunits.h"
#include "link/sensorstatus.h"

#include <QHBoxLayout>
#include <QKeyEvent>

TreadmillPanel::TreadmillPanel(TreadmillLink& link, std::function<void()> stop, QWidget* parent)
    : QWidget(parent), m_stop(new QPushButton(QStringLiteral("PARAR ESTEIRA"), this)),
      m_values(new QLabel(this)), m_warning(new QLabel(this))
{
    setObjectName(QStringLiteral("pnEsteira"));
    m_stop->setObjectName(QStringLiteral("btPararEsteira"));
    m_stop->setToolTip(QStringLiteral("Para a esteira (F12 ou Pause)"));
    m_stop->setMinimumSize(220, 56);
    // Without focus the button never takes the keyboard from the control in use, and clicking it
    // does not move the focus away from that control.
    m_stop->setFocusPolicy(Qt::NoFocus);
    m_stop->setStyleSheet(
        QStringLiteral("QPushButton { background: #c00000; color: white; font: bold 20px 'Arial'; }"));
    m_values->setObjectName(QStringLiteral("lbEsteira"));
    m_values->setStyleSheet(QStringLiteral("font: bold 16px 'Arial';"));
    m_warning->setObjectName(QStringLiteral("lbAvisoEsteira"));
    m_warning->setStyleSheet(QStringLiteral("color: red; font: bold 16px 'Arial';"));
    m_warning->setWordWrap(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(12);
    layout->addWidget(m_stop);
    layout->addWidget(m_values);
    layout->addWidget(m_warning, 1);

    connect(m_stop, &QPushButton::clicked, this, std::move(stop));
    connect(&link, &TreadmillLink::commanded, this, [this](double kmh, double grade) {
        m_kmh = kmh;
        m_grade = grade;
        showValues();
    });
    // Only speed and grade are shown; the signal's third value is ignored here.
    connect(&link, &TreadmillLink::measured, this, [this](double kmh, double grade, int) {
        m_measured = QStringLiteral("%1 km/h, %2 %").arg(ValorText(kmh), ValorText(grade));
        showValues();
    });
    // Values of a board that no longer reads are not shown as measured.
    connect(&link, &TreadmillLink::stateChanged, this, [this](int code) {
        // Any state other than SensorGreen resets the measured text to "--". Green leaves the last
        // reading in place until the next measured signal replaces it.
        if (code == SensorGreen)
            return;
        m_measured = QStringLiteral("--");
        showValues();
    });
    connect(&link, &TreadmillLink::warning, this, [this](const QString& text) {
        m_warning->setText(text);
        qInfo("Esteira: %s", qPrintable(text));
    });
    // Fills the label at once with the initial zeros and "--", before the link has signalled
    // anything.
    showValues();
}

void TreadmillPanel::showValues()
{
    m_values->setText(QStringLiteral("Esteira ajustada: %1 km/h, %2 %  |  medida: %3")
                          .arg(ValorText(m_kmh), ValorText(m_grade), m_measured));
}

bool TreadmillStopKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key, so no widget also receives F12 or Pause. Every other
        // event goes on to the default handling.
        if (key == Qt::Key_F12 || key == Qt::Key_Pause) {
            m_stop();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
