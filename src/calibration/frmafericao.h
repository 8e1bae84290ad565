#pragma once

#include "calibration/pulsereader.h"
#include "calibration/pulsetally.h"

#include <QDialog>

class QLabel;
class QPushButton;
class StationLink;

// "Teste do Sensor": counts the ventilation sensor's pulses live, for instance while the
// evaluator blows through it, until Escape is pressed. The readings are taken on the link thread;
// the Interface poller must be off while the dialog is open.
class TfrmAfericao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAfericao(StationLink& station, QWidget* parent = nullptr);

    bool testing() const { return m_testing; }
    const PulseTally& tally() const { return m_tally; }

public slots:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void testar();
    void zerar();
    void stopTesting();
    void addReading(int pulses);

    StationLink& m_station;
    PulseReader m_reader;
    PulseTally m_tally{0};
    bool m_testing = false;

    QLabel* m_pulsos;
    QLabel* m_obs;
    QPushButton* m_testar;
    QPushButton* m_zerar;
};
