#pragma once

#include "calibration/calibrationrules.h"
#include "calibration/pulsereader.h"

#include <QDialog>
#include <QTimer>

class Clock;
class HeadedPanel;
class NumberDisplay;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StationLink;
class ValueEditor;

// "Calibração Litro x Pulso": measures the litres-per-pulse index of the ventilation sensor from a
// known volume (a syringe stroke) or a known flow held for ten seconds, counting the sensor's
// pulses from the Interface's readings, which are taken on the link thread. Closed with OK, its
// index (indexText) is for the caller to keep.
class TfrmCalibracao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCalibracao(StationLink& station, QWidget* parent = nullptr);

    QString indexText() const;
    CalibrationType type() const { return m_type; }
    double volume() const { return m_volume; }
    int pulses() const { return m_pulses; }
    bool reading() const { return m_reading; }

public slots:
    void done(int result) override;

private:
    void chooseType(CalibrationType type);
    void volumeStep(bool up);
    void confirmVolume();
    void pulsesStep(bool up);
    void confirmPulses();
    void lerPulsos();
    // Counts down the flow's seconds.
    void tick();
    // Ends a flow reading when a pass at atMs comes past its seconds; true when it did.
    bool flowOver(qint64 atMs);
    void addReading(int pulses, qint64 atMs);
    void showCount();
    // Stops the passes and the tick and gives the Interface back to the poller.
    void stopCounting();
    void finishReading(int pulses);
    void recomputeIndex();
    void confirmar();

    StationLink& m_station;
    Clock& m_clock;
    PulseReader m_reader;
    QTimer m_tick;

    CalibrationType m_type = CalibrationType::Seringa;
    double m_volume = 0;
    int m_pulses = 0;
    bool m_reading = false;
    CalibrationType m_readingType = CalibrationType::Seringa;
    qint64 m_readingStartMs = 0;

    QRadioButton* m_seringa;
    QRadioButton* m_fluxo;
    HeadedPanel* m_litrosPanel;
    ValueEditor* m_litro;
    QPushButton* m_litroOK;
    ValueEditor* m_pulso;
    QPushButton* m_lerPulsos;
    QPushButton* m_pulsoOK;
    QLabel* m_fluxoTempo;
    NumberDisplay* m_ic;
};
